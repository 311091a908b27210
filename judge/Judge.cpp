// SPDX-License-Identifier: MIT
// The three conventions: each calls JudgeOutput and tells its finding as its
// judging system reads it.

#include "judge/Judge.h"

#include <new>
#include <ostream>

#include "compare/files/FileSource.h"
#include "compare/text/Utf8.h"
#include "judge/Arguments.h"
#include "judge/Platform.h"
#include "judge/Reading.h"
#include "judge/ResultFile.h"
#include "run/Failure.h"

namespace {

/// Writes Text to the file at Path, which must be a regular file or none:
/// empty on success, else the reason.
std::string WriteResult(const std::string& path, std::string_view text) {
    int error = 0;
    const std::unique_ptr<TResultFile> file = TResultFile::Open(path, error);
    if (!file) return OsErrorText(error);
    error = file->Write(text);
    const int closed = file->Close();
    return error != 0 || closed != 0 ? OsErrorText(error != 0 ? error : closed) : std::string();
}

/// A path as the messages name it: no byte of it drives a terminal.
std::string Named(const std::string& path) {
    return EscapedText(path, TEscape::Name);
}

// ------------------------------------------------------------ problem packages

/// A judge-side failure as most conventions tell it: on stderr.
int FailOnStderr(const TJudgeCall& call, const std::string& message, std::ostream& err,
                 const std::string& who) {
    err << who << ": " << message << '\n';
    return call.Convention->Exits.JudgeError;
}

int Validate(const TJudgeCall& call, std::ostream& /*out*/, std::ostream& err,
             const std::string& who) {
    const int judgeError = call.Convention->Exits.JudgeError;
    const std::string& answer = call.Operands[1];
    const std::string& feedback = call.Operands[2];
    if (const TPathKind kind = PathKindOf(feedback); kind != TPathKind::Folder) {
        err << who << ": the feedback folder " << Named(feedback)
            << (kind == TPathKind::Missing ? " does not exist\n" : " is not a folder\n");
        return judgeError;
    }
    // Opened before the output is read, as the default validator does: a
    // feedback folder that cannot take them fails at once. diffposition.txt
    // holds the byte offsets of the difference, the answer's first.
    const std::string paths[] = {feedback + "/judgemessage.txt", feedback + "/diffposition.txt"};
    std::unique_ptr<TResultFile> files[2];
    int error = 0;
    for (int k = 0; k < 2; ++k) {
        files[k] = TResultFile::Open(paths[k], error);
        if (!files[k]) {
            err << who << ": cannot write " << Named(paths[k]) << ": " << OsErrorText(error)
                << '\n';
            return judgeError;
        }
    }
    const TJudgement j = JudgeOutput(call, "-", answer);
    std::string texts[2];
    switch (j.Finding) {
        case TFinding::Accepted:
            break;
        case TFinding::Wrong:
        case TFinding::Malformed:
            texts[0] = j.Message + '\n';
            if (j.Position)
                texts[1] =
                    std::to_string(j.Position->first) + ' ' + std::to_string(j.Position->second);
            break;
        default:
            return FailOnStderr(call, j.Message, err, who);
    }
    for (int k = 0; k < 2; ++k) {
        error = texts[k].empty() ? 0 : files[k]->Write(texts[k]);
        if (const int closed = files[k]->Close(); error == 0) error = closed;
        if (error != 0) {
            err << who << ": cannot write " << Named(paths[k]) << ": " << OsErrorText(error)
                << '\n';
            return judgeError;
        }
    }
    return call.Convention->Exits.Of(j.Finding);
}

// ------------------------------------------------------------ testlib

/// One of testlib's results: its verdict's words and its XML outcome.
struct TTestlibResult {
    const char* Prefix;
    const char* Outcome;
};
constexpr TTestlibResult kOk{"ok ", "accepted"};
constexpr TTestlibResult kWa{"wrong answer ", "wrong-answer"};
constexpr TTestlibResult kPe{"wrong output format ", "presentation-error"};
constexpr TTestlibResult kFail{"FAIL ", "fail"};

/// The message as testlib's XML result holds it.
std::string XmlSafe(std::string_view message) {
    std::string s;
    for (const char c : message) {
        if (c == '&') {
            s += "&amp;";
        } else if (c == '<') {
            s += "&lt;";
        } else if (c == '>') {
            s += "&gt;";
        } else if (c == '"') {
            s += "&quot;";
        } else if (static_cast<unsigned char>(c) < 32) {
            s += '.';
        } else {
            s += c;
        }
    }
    return s;
}

/// Ends as testlib does, with Status: without a result file the verdict goes
/// to stderr; with one, the file holds the message (or the XML result) and
/// stderr says so.
int Quit(const TTestlibResult& r, int status, const std::string& message, const TJudgeCall& call,
         std::ostream& err) {
    if (call.Operands.size() < 4) {
        err << r.Prefix << message << '\n';
        return status;
    }
    const std::string& path = call.Operands[3];
    const std::string text = call.Appes
                                 ? std::string(
                                       "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result "
                                       "outcome = \"") +
                                       r.Outcome + "\">" + XmlSafe(message) + "</result>\n"
                                 : message;
    if (const std::string failed = WriteResult(path, text); !failed.empty()) {
        err << kFail.Prefix << "cannot write the result file " << Named(path) << ": " << failed
            << '\n';
        return call.Convention->Exits.JudgeError;
    }
    err << "\nSee file to check exit message\n";
    return status;
}

int Testlib(const TJudgeCall& call, std::ostream& /*out*/, std::ostream& err,
            const std::string& /*who*/) {
    const TJudgement j = JudgeOutput(call, call.Operands[1], call.Operands[2]);
    const int status = call.Convention->Exits.Of(j.Finding);
    switch (j.Finding) {
        case TFinding::Accepted:
            return Quit(kOk, status, j.Message, call, err);
        case TFinding::Wrong:
            return Quit(kWa, status, j.Message, call, err);
        case TFinding::Malformed:
        case TFinding::NoOutput:
            return Quit(kPe, status, j.Message, call, err);
        default:
            return Quit(kFail, status, j.Message, call, err);
    }
}

/// A judge failure as testlib tells it: FAIL, in the result file where one is named.
int TestlibFail(const TJudgeCall& call, const std::string& message, std::ostream& err,
                const std::string& /*who*/) {
    return Quit(kFail, call.Convention->Exits.JudgeError, message, call, err);
}

// ------------------------------------------------------------ CMS

int Cms(const TJudgeCall& call, std::ostream& out, std::ostream& err, const std::string& who) {
    const TJudgement j = JudgeOutput(call, call.Operands[2], call.Operands[1]);
    if (j.Finding == TFinding::OutputFailed || j.Finding == TFinding::JudgeError)
        return FailOnStderr(call, j.Message, err, who);
    const bool ok = j.Finding == TFinding::Accepted;
    out << (ok ? "1.0\n" : "0.0\n");
    out.flush();
    if (!out) return FailOnStderr(call, "cannot write the score", err, who);
    // CMS shows the first line to the contestant and takes the later lines
    // that carry its admin prefix as feedback for the organisers only.
    err << (ok ? "translate:success\n" : "translate:wrong\n");
    if (!ok) err << "ADMIN_MESSAGE: " << j.Message << '\n';
    return call.Convention->Exits.Of(j.Finding);
}

// ------------------------------------------------------------ the table

/// The default validator's reading: letter case ignored.
TJudgeOptions CaseInsensitiveReading() {
    TJudgeOptions o;
    o.CaseInsensitive = true;
    return o;
}

/// testlib's reading: its four blanks, a byte-order mark opening the output passed over.
TJudgeOptions TestlibReading() {
    TJudgeOptions o;
    o.Blanks = TJudgeBlanks::Testlib4;
    o.SkipOutputBom = true;
    return o;
}

const std::vector<TJudgeConvention> kConventions = {
    {"validate",
     "an output validator for problem packages (Kattis problemtools, DOMjudge): validate INPUT "
     "ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT",
     "INPUT ANSWER FEEDBACK_DIR [FLAGS...]",
     "the judge's input (not read), the answer file, the feedback folder, then the default "
     "validator's flags: case_sensitive, space_change_sensitive, float_tolerance E, "
     "float_relative_tolerance E, float_absolute_tolerance E",
     "Tokens are the runs of bytes other than space, tab, LF, VT, FF and CR, compared as the\n"
     "default validator compares them: ignoring ASCII letter case (case_sensitive: byte for\n"
     "byte), the blanks between them too with space_change_sensitive, and with a float\n"
     "tolerance a number of the answer needs a number of the output within it.\n"
     "Exit status: 42 the output matches the answer, 43 it does not (the reason goes to\n"
     "FEEDBACK_DIR/judgemessage.txt, the offsets of the difference in the answer and the\n"
     "output to FEEDBACK_DIR/diffposition.txt), 2 a judge-side problem (the reason on stderr).",
     false,
     CaseInsensitiveReading(),
     TJudgeRule::DefaultValidator,
     {.Accepted = 42, .Wrong = 43, .Malformed = 43, .NoOutput = 2, .JudgeError = 2},
     ReadValidateOperands,
     Validate,
     FailOnStderr},
    {"testlib",
     "a testlib-style checker (Polygon, Codeforces, ejudge): testlib INPUT OUTPUT ANSWER "
     "[RESULT_FILE [-appes]]",
     "INPUT OUTPUT ANSWER [RESULT_FILE [-appes]]",
     "the judge's input (not read), the contestant's output, the answer, where to write the "
     "result, and -appes for testlib's XML result",
     "Tokens are the runs of bytes other than space, tab, LF and CR, compared byte for byte as\n"
     "testlib's wcmp compares them, and with a tolerance as its rcmp checkers do. A UTF-8\n"
     "byte-order mark opening the output is passed over. The verdict goes to stderr (\"ok ...\",\n"
     "\"wrong answer ...\", \"wrong output format ...\", \"FAIL ...\"), or to RESULT_FILE.\n"
     "Exit status: 0 ok, 1 wrong answer, 2 presentation error (the output is missing; with a\n"
     "tolerance, it lacks a number, ends early or goes on), 3 a judge failure.",
     true,
     TestlibReading(),
     TJudgeRule::Testlib,
     {.Accepted = 0, .Wrong = 1, .Malformed = 2, .NoOutput = 2, .JudgeError = 3},
     ReadTestlibOperands,
     Testlib,
     TestlibFail},
    {"cms",
     "a CMS checker: cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT",
     "INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT",
     "the judge's input (not read), the correct output, the contestant's output",
     "Tokens are the runs of bytes other than space, tab, LF, VT, FF and CR, compared byte for\n"
     "byte. stdout: the score, 1.0 or 0.0; stderr: translate:success or translate:wrong (what\n"
     "CMS shows), then the reason on a line that begins ADMIN_MESSAGE: (for the organisers).\n"
     "Exit status: 0 judged, 2 a judge-side problem (the reason on stderr).",
     false,
     TJudgeOptions{},
     // Takes no tolerance flag; our tolerance options read numbers as testlib does.
     TJudgeRule::Testlib,
     // Every verdict is judged and told by the score.
     {.Accepted = 0, .Wrong = 0, .Malformed = 0, .NoOutput = 0, .JudgeError = 2},
     ReadCmsOperands,
     Cms,
     FailOnStderr},
};

}  // namespace

int TJudgeExits::Of(TFinding Finding) const noexcept {
    switch (Finding) {
        case TFinding::Accepted:
            return Accepted;
        case TFinding::Wrong:
            return Wrong;
        case TFinding::Malformed:
            return Malformed;
        case TFinding::NoOutput:
            return NoOutput;
        case TFinding::OutputFailed:
        case TFinding::JudgeError:
            break;
    }
    return JudgeError;
}

const std::vector<TJudgeConvention>& JudgeConventions() {
    return kConventions;
}

const TJudgeConvention* FindJudgeConvention(std::string_view Name) {
    for (const TJudgeConvention& c : kConventions)
        if (c.Name == Name) return &c;
    return nullptr;
}

std::vector<std::string_view> JudgeCommands() {
    std::vector<std::string_view> names;
    for (const TJudgeConvention& c : kConventions) names.push_back(c.Name);
    return names;
}

bool IsJudgeCommand(std::string_view Name) noexcept {
    return FindJudgeConvention(Name) != nullptr;
}

std::string JudgeSummary(std::string_view Name) {
    return std::string(FindJudgeConvention(Name)->Summary);
}

int RunJudge(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
             std::string_view Program) {
    const TJudgeConvention& convention = *FindJudgeConvention(Args.at(0));
    const std::string who = std::string(Program) + ' ' + Args[0];
    TJudgeCall call;
    try {
        call = ParseJudgeCall(convention, Args);
    } catch (const EJudgeUsage& e) {
        Err << who << ": " << e.Message << "\nRun '" << who << " --help' for more information.\n";
        return convention.Exits.JudgeError;
    }
    if (call.Help) {
        Out << HelpPage(convention, Program);
        Out.flush();
        return Out ? 0 : convention.Exits.JudgeError;
    }
    std::string failure;
    try {
        return convention.Tell(call, Out, Err, who);
    } catch (const std::bad_alloc&) {
        failure = kOutOfMemoryText;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    return convention.Fail(call, failure, Err, who);
}
