// SPDX-License-Identifier: MIT
#include "judge/Reading.h"

#include <memory>
#include <vector>

#include "compare/Explain.h"
#include "compare/FileSource.h"
#include "compare/StreamCompare.h"

namespace {

std::string OutputName(const std::string& path) {
    return path == "-" ? std::string("the output (standard input)") : "the output " + path;
}

/// The window's reading: today's check, the answer as its one reference.
TJudgement WindowJudge(const TWindowReading& w, TByteSource& output, const std::string& outputPath,
                       const std::string& answerPath) {
    std::vector<TStreamReference> refs(1);
    refs[0].Open = [&answerPath](int* error) { return OpenRegularFile(answerPath, error); };
    refs[0].IgnoreEmpty = w.IgnoreEmpty;
    TStreamOptions options;
    options.Mode = ChooseCompareMode(w.Numeric, w.CaseInsensitive);
    options.Tolerance = w.Tolerance;
    TStreamResult r;
    try {
        r = CompareStream(output, {w.SingleDelims, w.MultiDelims, w.Control}, refs, options);
    } catch (const EReferenceFailure& e) {
        return {TFinding::JudgeError, "cannot read the answer " + answerPath + ": " + e.what()};
    } catch (const EInOutError& e) {
        return {TFinding::OutputFailed, "cannot read " + OutputName(outputPath) + ": " + e.what()};
    }
    if (!r.Loaded)
        return {TFinding::OutputFailed,
                "cannot read " + OutputName(outputPath) + ": " + OsErrorText(r.ReadError)};
    if (r.Count < 1) return {TFinding::Wrong, "the output holds no word"};
    const TCompareOutcome& o = r.Outcomes.at(0);
    if (o.Stop == TStopKind::Match)
        return {TFinding::Accepted,
                std::to_string(r.Count) + (r.Count == 1 ? " word matches" : " words match")};
    return {TFinding::Wrong, ExplainText(o, r.Count)};
}

}  // namespace

TJudgement JudgeOutput(const TJudgeCall& Call, const std::string& OutputPath,
                       const std::string& AnswerPath) {
    int error = 0;
    std::unique_ptr<TByteSource> answer = OpenRegularFile(AnswerPath, &error);
    if (!answer)
        return {TFinding::JudgeError,
                "cannot read the answer " + AnswerPath + ": " + OsErrorText(error)};
    std::unique_ptr<TByteSource> output =
        OutputPath == "-" ? OpenStandardInput() : OpenRegularFile(OutputPath, &error);
    if (!output)
        return {TFinding::NoOutput,
                "cannot open " + OutputName(OutputPath) + ": " + OsErrorText(error)};
    if (Call.Window) {
        answer.reset();
        return WindowJudge(Call.WindowReading, *output, OutputPath, AnswerPath);
    }

    const TJudgeOutcome o = JudgeCompare(*output, *answer, Call.Options);
    switch (o.Stop) {
        case TJudgeStop::Match:
            return {TFinding::Accepted, JudgeMessage(o)};
        case TJudgeStop::OutputFailed:
            return {TFinding::OutputFailed,
                    "cannot read " + OutputName(OutputPath) + ": " + OsErrorText(o.Error)};
        case TJudgeStop::AnswerFailed:
            return {TFinding::JudgeError,
                    "cannot read the answer " + AnswerPath + ": " + OsErrorText(o.Error)};
        case TJudgeStop::NotNumber:
        case TJudgeStop::OutputEnded:
        case TJudgeStop::OutputLonger:
            // testlib's real-number checkers read these as a bad format.
            if (Call.Options.Tolerance) return {TFinding::Malformed, JudgeMessage(o)};
            return {TFinding::Wrong, JudgeMessage(o)};
        default:
            return {TFinding::Wrong, JudgeMessage(o)};
    }
}
