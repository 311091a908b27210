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

int Validate(const TJudgeCall& call, std::ostream& err, const std::string& who) {
    constexpr int kAccepted = 42, kWrong = 43, kJudgeError = 2;
    const std::string& answer = call.Operands[1];
    const std::string& feedback = call.Operands[2];
    if (const TPathKind kind = PathKindOf(feedback); kind != TPathKind::Folder) {
        err << who << ": the feedback folder " << Named(feedback)
            << (kind == TPathKind::Missing ? " does not exist\n" : " is not a folder\n");
        return kJudgeError;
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
            return kJudgeError;
        }
    }
    const TJudgement j = JudgeOutput(call, "-", answer);
    int status = kJudgeError;
    std::string texts[2];
    switch (j.Finding) {
        case TFinding::Accepted:
            status = kAccepted;
            break;
        case TFinding::Wrong:
        case TFinding::Malformed:
            status = kWrong;
            texts[0] = j.Message + '\n';
            if (j.Position)
                texts[1] =
                    std::to_string(j.Position->first) + ' ' + std::to_string(j.Position->second);
            break;
        default:
            err << who << ": " << j.Message << '\n';
            return kJudgeError;
    }
    for (int k = 0; k < 2; ++k) {
        error = texts[k].empty() ? 0 : files[k]->Write(texts[k]);
        if (const int closed = files[k]->Close(); error == 0) error = closed;
        if (error != 0) {
            err << who << ": cannot write " << Named(paths[k]) << ": " << OsErrorText(error)
                << '\n';
            return kJudgeError;
        }
    }
    return status;
}

// ------------------------------------------------------------ testlib

/// One of testlib's results: its verdict's words, its XML outcome, its exit status.
struct TTestlibResult {
    const char* Prefix;
    const char* Outcome;
    int Exit;
};
constexpr TTestlibResult kOk{"ok ", "accepted", 0};
constexpr TTestlibResult kWa{"wrong answer ", "wrong-answer", 1};
constexpr TTestlibResult kPe{"wrong output format ", "presentation-error", 2};
constexpr TTestlibResult kFail{"FAIL ", "fail", 3};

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

/// Ends as testlib does: without a result file the verdict goes to stderr;
/// with one, the file holds the message (or the XML result) and stderr says so.
int Quit(const TTestlibResult& r, const std::string& message, const TJudgeCall& call,
         std::ostream& err) {
    if (call.Operands.size() < 4) {
        err << r.Prefix << message << '\n';
        return r.Exit;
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
        return kFail.Exit;
    }
    err << "\nSee file to check exit message\n";
    return r.Exit;
}

int Testlib(const TJudgeCall& call, std::ostream& err) {
    const TJudgement j = JudgeOutput(call, call.Operands[1], call.Operands[2]);
    switch (j.Finding) {
        case TFinding::Accepted:
            return Quit(kOk, j.Message, call, err);
        case TFinding::Wrong:
            return Quit(kWa, j.Message, call, err);
        case TFinding::Malformed:
        case TFinding::NoOutput:
            return Quit(kPe, j.Message, call, err);
        default:
            return Quit(kFail, j.Message, call, err);
    }
}

// ------------------------------------------------------------ CMS

int Cms(const TJudgeCall& call, std::ostream& out, std::ostream& err, const std::string& who) {
    constexpr int kJudged = 0, kJudgeError = 2;
    const TJudgement j = JudgeOutput(call, call.Operands[2], call.Operands[1]);
    if (j.Finding == TFinding::OutputFailed || j.Finding == TFinding::JudgeError) {
        err << who << ": " << j.Message << '\n';
        return kJudgeError;
    }
    const bool ok = j.Finding == TFinding::Accepted;
    out << (ok ? "1.0\n" : "0.0\n");
    out.flush();
    if (!out) {
        err << who << ": cannot write the score\n";
        return kJudgeError;
    }
    // CMS shows the first line to the contestant and takes the later lines
    // that carry its admin prefix as feedback for the organisers only.
    err << (ok ? "translate:success\n" : "translate:wrong\n");
    if (!ok) err << "ADMIN_MESSAGE: " << j.Message << '\n';
    return kJudged;
}

/// A judge error's exit status in each convention.
int JudgeErrorExit(TJudgeKind kind) {
    return kind == TJudgeKind::Testlib ? kFail.Exit : 2;
}

}  // namespace

std::vector<std::string_view> JudgeCommands() {
    std::vector<std::string_view> names;
    for (const TJudgeKind kind : kJudgeKinds) names.push_back(JudgeName(kind));
    return names;
}

bool IsJudgeCommand(std::string_view Name) noexcept {
    return JudgeKindOf(Name).has_value();
}

std::string JudgeSummary(std::string_view Name) {
    return Summary(JudgeKindOf(Name).value());
}

std::string JudgeHelp(std::string_view Name, std::string_view Program) {
    return HelpPage(JudgeKindOf(Name).value(), Program);
}

int RunJudge(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
             std::string_view Program) {
    const TJudgeKind kind = JudgeKindOf(Args.at(0)).value();
    const std::string who = std::string(Program) + ' ' + Args[0];
    TJudgeCall call;
    try {
        call = ParseJudgeCall(Args);
    } catch (const EJudgeUsage& e) {
        Err << who << ": " << e.Message << "\nRun '" << who << " --help' for more information.\n";
        return JudgeErrorExit(kind);
    }
    if (call.Help) {
        Out << HelpPage(kind, Program);
        Out.flush();
        return Out ? 0 : JudgeErrorExit(kind);
    }
    std::string failure;
    try {
        switch (kind) {
            case TJudgeKind::Validate:
                return Validate(call, Err, who);
            case TJudgeKind::Testlib:
                return Testlib(call, Err);
            case TJudgeKind::Cms:
                return Cms(call, Out, Err, who);
        }
    } catch (const std::bad_alloc&) {
        failure = kOutOfMemoryText;
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (kind == TJudgeKind::Testlib) return Quit(kFail, failure, call, Err);
    Err << who << ": " << failure << '\n';
    return JudgeErrorExit(kind);
}
