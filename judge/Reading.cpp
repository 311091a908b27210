// SPDX-License-Identifier: MIT
#include "judge/Reading.h"

#include <memory>
#include <vector>

#include "compare/check/Explain.h"
#include "compare/check/StreamCompare.h"
#include "compare/files/FileSource.h"
#include "compare/text/Utf8.h"
#include "run/Presentation.h"
#include "run/Reasons.h"
#include "run/Verification.h"

namespace {

/// A path as the messages name it: no byte of it drives a terminal.
std::string Named(const std::string& path) {
    return EscapedText(path, TEscape::Name);
}

std::string OutputName(const std::string& path) {
    return path == "-" ? std::string("the output (standard input)") : "the output " + Named(path);
}

/// The window's reading: the check's run, the answer as its one reference.
TJudgement WindowJudge(const TCheckSettings& settings, std::unique_ptr<TByteSource> output,
                       const std::string& outputPath, std::unique_ptr<TByteSource> answer,
                       const std::string& answerPath) {
    const TRunReport report =
        // An output may never end: read only until the comparison has ended.
        CheckSourceFile(settings, TTestedFile{{outputPath, outputPath}, std::move(output), 0, true},
                        {OpenedReference(std::move(answer), answerPath, answerPath)});
    switch (RunVerdict(report)) {
        case TRunVerdict::ReferenceFailed:
            return {TFinding::JudgeError,
                    "cannot read the answer " + Named(answerPath) + ": " + RunFailureLine(report)};
        case TRunVerdict::TestedFailed:
            return {TFinding::OutputFailed,
                    "cannot read " + OutputName(outputPath) + ": " + RunFailureLine(report)};
        case TRunVerdict::CannotLoad:
            // The output is a stream opened already: only a read inside a line fails.
            return {TFinding::OutputFailed, "cannot read " + OutputName(outputPath) + ": " +
                                                OsErrorText(report.Warnings.CutShortError)};
        case TRunVerdict::OutOfMemory:
            return {TFinding::JudgeError, RunFailureText(report)};
        case TRunVerdict::Overflow: {
            // A number beyond the extended range: the answer's is the judge's
            // fault, the output's alone the contestant's.
            const TCompareOutcome& o = report.References.back().Outcome;
            if (o.ReferenceOverflow)
                return {TFinding::JudgeError,
                        "the answer " + Named(answerPath) +
                            " holds a number beyond the window's range "
                            "(about 1.2e4932): reference word " +
                            std::to_string(o.ReferencePos + 1) + " \"" +
                            EscapeWord(o.ReferenceWord.Bytes) + '"' +
                            (o.ReferenceWord.Length > o.ReferenceWord.Bytes.size() ? "..." : "")};
            return {TFinding::Wrong,
                    ReasonText(o, report.Words, TTextLanguage::English, TEscape::Bytes)};
        }
        case TRunVerdict::Matches:
        case TRunVerdict::NoMatch:
            break;
    }
    if (report.Words < 1) return {TFinding::Wrong, "the output holds no word"};
    const TCompareOutcome& o = report.References.at(0).Outcome;
    if (o.Stop == TStopKind::Match)
        return {TFinding::Accepted, std::to_string(report.Words) +
                                        (report.Words == 1 ? " word matches" : " words match")};
    return {TFinding::Wrong, ReasonText(o, report.Words, TTextLanguage::English, TEscape::Bytes)};
}

/// The judge's own comparison's outcome as a finding.
TJudgement Judged(const TJudgeOutcome& o, const std::string& OutputPath,
                  const std::string& AnswerPath, bool tolerance) {
    switch (o.Stop) {
        case TJudgeStop::Match:
            return {TFinding::Accepted, JudgeMessage(o)};
        case TJudgeStop::OutputFailed:
            return {TFinding::OutputFailed,
                    "cannot read " + OutputName(OutputPath) + ": " + OsErrorText(o.Error)};
        case TJudgeStop::AnswerFailed:
            return {TFinding::JudgeError,
                    "cannot read the answer " + Named(AnswerPath) + ": " + OsErrorText(o.Error)};
        case TJudgeStop::NotNumber:
        case TJudgeStop::OutputEnded:
        case TJudgeStop::OutputLonger:
            // testlib's real-number checkers read these as a bad format.
            if (tolerance) return {TFinding::Malformed, JudgeMessage(o)};
            return {TFinding::Wrong, JudgeMessage(o)};
        default:
            return {TFinding::Wrong, JudgeMessage(o)};
    }
}

}  // namespace

TJudgement JudgeOutput(const TJudgeCall& Call, const std::string& OutputPath,
                       const std::string& AnswerPath) {
    int error = 0;
    std::unique_ptr<TByteSource> answer = OpenRegularFile(AnswerPath, &error);
    if (!answer)
        return {TFinding::JudgeError,
                "cannot read the answer " + Named(AnswerPath) + ": " + OsErrorText(error)};
    std::unique_ptr<TByteSource> output =
        OutputPath == "-" ? OpenStandardInput() : OpenRegularFile(OutputPath, &error);
    if (!output)
        return {TFinding::NoOutput,
                "cannot open " + OutputName(OutputPath) + ": " + OsErrorText(error)};
    if (Call.Window)
        return WindowJudge(Call.WindowReading, std::move(output), OutputPath, std::move(answer),
                           AnswerPath);

    const TJudgeOutcome o = JudgeCompare(*output, *answer, Call.Options);
    TJudgement j = Judged(o, OutputPath, AnswerPath, Call.Options.Tolerance.has_value());
    if (j.Finding == TFinding::Wrong || j.Finding == TFinding::Malformed)
        j.Position = {o.Answer.Offset, o.Output.Offset};
    return j;
}
