// SPDX-License-Identifier: MIT
// The judge interfaces: thin adapters that run the check of one output
// against the judge's answer file and tell the outcome in each judging
// system's own convention.

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fstream>
#include <map>
#include <ostream>

#include "cli/CheckPrinter.h"
#include "cli/Command.h"
#include "compare/FileSource.h"
#include "run/Failure.h"
#include "run/Verification.h"

namespace {

/// How one output fared against the answer.
struct TJudgement {
    // Accepted and Wrong speak about the output; JudgeError means that no verdict on it could be
    // reached, and each runner turns it into its own system's failure status.
    enum TVerdict { Accepted, Wrong, JudgeError };
    // A judgement that nobody filled in counts as the judge's failure, not as a verdict on the
    // contestant.
    TVerdict Verdict = JudgeError;
    std::string Message;  ///< one line: the reason, or what matched
};

/// Checks Output ("-" for standard input) against the answer file, split and
/// compared as check does with the options.
TJudgement Judge(const TCheckSettings& settings, const std::string& output,
                 const std::string& answer) {
    int error = 0;
    // The answer is tried before the output is opened, so an unreadable answer is reported as the
    // judge's problem whatever state the output is in.
    if (!OpenRegularFile(answer, &error))
        return {TJudgement::JudgeError,
                "cannot read the answer " + answer + ": " + OsErrorText(error)};

    // The answer is the only reference, which is why its outcome is taken from at(0) below.
    const std::vector<TRunReference> refs = {{nullptr, answer, PathText(answer)}};
    // Never a progress line: a judge reads what goes to stderr.
    const TRunReport report = CheckSourceFile(settings, OpenTested(output, nullptr), refs);
    // Sorts the ways a run can break off by whose fault they are: trouble with the answer is a
    // JudgeError, trouble with the output is Wrong. The ends not listed here, OpenFailed among
    // them, are handled after the switch.
    switch (report.End) {
        case TRunEnd::ReferenceFailed:
            return {TJudgement::JudgeError, "cannot read the answer " + answer + ": " +
                                                WithReason(FailureTextOf(report), report.Error)};
        case TRunEnd::Overflow:
            // A number beyond the extended range, in the output or the answer.
            return {TJudgement::Wrong,
                    (ExplainText(report.References.back().Outcome, report.Words))};
        case TRunEnd::ReadFailed:
            return {TJudgement::Wrong,
                    "cannot read the output: " + WithReason(FailureTextOf(report), report.Error)};
        // Running out of memory says nothing about the output, so it must not cost the contestant
        // a verdict.
        case TRunEnd::OutOfMemory:
            return {TJudgement::JudgeError, FailureTextOf(report)};
        default:
            break;
    }
    // The code comes from Error when the output could not be opened and from CutShort otherwise.
    // It can be 0 only after a failed open, and the message then ends without a reason.
    const int code = report.End == TRunEnd::OpenFailed ? report.Error : report.CutShort;
    // Has to come before the outcome is looked at: an output that was cut short is Wrong even if
    // the words read up to there all matched.
    if (report.End == TRunEnd::OpenFailed || report.CutShort != 0)
        return {TJudgement::Wrong,
                "cannot read the output" + (code != 0 ? ": " + OsErrorText(code) : std::string())};
    // Tested before the match, so an output without words is Wrong whatever the answer holds.
    if (report.Words < 1) return {TJudgement::Wrong, "the output holds no word"};
    const TCompareOutcome& r = report.References.at(0).Outcome;
    if (r.Stop == TStopKind::Match)
        return {TJudgement::Accepted, std::to_string(report.Words) +
                                          (report.Words == 1 ? " word matches" : " words match")};
    return {TJudgement::Wrong, (ExplainText(r, report.Words))};
}

/// A judge's flag with its value, or a judge-side error.
TExtended FlagValue(const std::vector<std::string>& flags, std::size_t& i) {
    // On entry i stands on the flag, on return on its value, so the caller's own ++i moves on to
    // the next flag. With {"float_tolerance", "1e-6", "case_sensitive"} i goes from 0 to 1 here
    // and the loop continues at 2. A flag in last place has no value and throws.
    if (i + 1 >= flags.size()) throw TUsageError{flags[i] + " needs a value"};
    const std::string& v = flags[++i];
    const TWordNumber n = WordToNumber(v);
    // Negative zero passes, since only a negative value other than zero is refused.
    if (n.Kind != TWordNumber::Number || (n.Value.Negative() && !n.Value.IsZero()))
        throw TUsageError{flags[i - 1] + " takes a number that is not negative, not '" + v + "'"};
    return n.Value;
}

/// The default output validator's flags that mean something here.
void ApplyValidatorFlags(TCheckSettings& o, const std::vector<std::string>& flags) {
    // Left empty unless a flag sets them, so that a tolerance given as 0 can be told from one not
    // given.
    std::optional<TExtended> abs, rel;
    // Flags apply from left to right and a later one wins: float_tolerance 1e-6 followed by
    // float_absolute_tolerance 1e-3 ends with abs 1e-3 and rel 1e-6.
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string& f = flags[i];
        if (f == "case_sensitive") {
            o.CaseInsensitive = false;
        } else if (f == "float_tolerance") {
            abs = rel = FlagValue(flags, i);
        } else if (f == "float_absolute_tolerance") {
            abs = FlagValue(flags, i);
        } else if (f == "float_relative_tolerance") {
            rel = FlagValue(flags, i);
        } else if (f == "space_change_sensitive") {
            throw TUsageError{
                "space_change_sensitive is not supported: Shodovač splits words "
                "by its delimiter options and never compares the spaces between them"};
        } else {
            throw TUsageError{"unknown flag '" + f + "'"};
        }
    }
    if (abs || rel) {
        if (!o.Numeric) throw TUsageError{"a float tolerance cannot go with --no-numeric"};
        // Starts from the tolerance set by the command's options, if there is one, and replaces
        // just the bounds that the flags name. With Abs 0.01 and Rel 0.001 set before,
        // float_relative_tolerance 0.1 gives Abs 0.01 and Rel 0.1.
        TTolerance t = o.Tolerance.value_or(TTolerance{});
        if (abs) t.Abs = *abs;
        if (rel) t.Rel = *rel;
        o.Tolerance = t;
    }
}

// Takes the settings by value because the flags change them. The flags and the feedback folder are
// checked before Judge starts on standard input, and whatever is thrown on the way ends as
// kJudgeError, so no exception is mistaken for a verdict.
int RunValidate(TCheckSettings o, const std::vector<std::string>& files, std::ostream& err) {
    constexpr int kAccepted = 42, kWrong = 43, kJudgeError = 2;
    try {
        if (files.size() < 3)
            throw TUsageError{"validate takes INPUT ANSWER FEEDBACK_DIR [FLAGS...]"};
        // The size test above makes begin() + 3 valid; with exactly three operands the list of
        // flags is empty.
        ApplyValidatorFlags(o, {files.begin() + 3, files.end()});
        const std::string& answer = files[1];
        const QString feedback = QString::fromStdString(PathText(files[2]));
        // The folder is not created here: a Wrong verdict has to leave its message in it, so its
        // absence is the judge's problem.
        if (!QFileInfo(feedback).isDir()) {
            err << "shodovac-cli validate: the feedback folder " << files[2] << " does not exist\n";
            return kJudgeError;
        }
        const TJudgement j = Judge(o, "-", answer);
        if (j.Verdict == TJudgement::JudgeError) {
            err << "shodovac-cli validate: " << j.Message << '\n';
            return kJudgeError;
        }
        if (j.Verdict == TJudgement::Accepted) return kAccepted;
        // Opened for appending, so text already in judgemessage.txt is kept.
        std::ofstream message(
            QDir(feedback).filePath(QStringLiteral("judgemessage.txt")).toStdString(),
            std::ios::binary | std::ios::app);
        message << j.Message << '\n';
        // Writes are buffered, so a full disk may show only at the flush; the stream is tested
        // after it. A reason that could not be stored turns the Wrong verdict into kJudgeError.
        message.flush();
        if (!message) {
            err << "shodovac-cli validate: cannot write judgemessage.txt in " << files[2] << '\n';
            return kJudgeError;
        }
        return kWrong;
    } catch (const TUsageError& e) {
        err << "shodovac-cli validate: " << e.Message << '\n';
    } catch (...) {
        err << "shodovac-cli validate: " << FailureText(std::current_exception()) << '\n';
    }
    return kJudgeError;
}

int RunTestlib(const TCheckSettings& o, const std::vector<std::string>& files, std::ostream& err) {
    constexpr int kOk = 0, kWrong = 1, kFail = 3;
    std::string line;
    // Stays kFail unless a verdict replaces it; the default case below relies on that.
    int status = kFail;
    try {
        // The output comes before the answer in this command's operands. A missing operand makes
        // at() throw, which ends in the FAIL line below.
        const TJudgement j = Judge(o, files.at(1), files.at(2));
        switch (j.Verdict) {
            case TJudgement::Accepted:
                line = "ok " + j.Message;
                status = kOk;
                break;
            case TJudgement::Wrong:
                line = "wrong answer " + j.Message;
                status = kWrong;
                break;
            default:
                line = "FAIL " + j.Message;
                break;
        }
    } catch (...) {
        line = "FAIL " + FailureText(std::current_exception());
        status = kFail;
    }
    // The line goes to stderr before the result file is tried, so it is seen even if that file
    // cannot be written.
    err << line << '\n';
    if (files.size() > 3) {
        std::ofstream result(files[3], std::ios::binary | std::ios::trunc);
        result << line << '\n';
        result.flush();
        // A result file that cannot be written overrides the verdict: after "ok ..." a second line
        // with FAIL follows and the status is 3.
        if (!result) {
            err << "FAIL cannot write the result file " << files[3] << '\n';
            return kFail;
        }
    }
    return status;
}

int RunCms(const TCheckSettings& o, const std::vector<std::string>& files, std::ostream& out,
           std::ostream& err) {
    constexpr int kJudgeError = 2;
    try {
        // The operands are in the reverse order of testlib's: the answer is at 1 and the
        // contestant's output at 2.
        const TJudgement j = Judge(o, files.at(2), files.at(1));
        // Leaves before anything is written to out, so a judge-side problem never yields a score.
        if (j.Verdict == TJudgement::JudgeError) {
            err << "shodovac-cli cms: " << j.Message << '\n';
            return kJudgeError;
        }
        const bool ok = j.Verdict == TJudgement::Accepted;
        out << (ok ? "1.0" : "0.0") << '\n';
        out.flush();
        err << (ok ? "translate:success" : "translate:wrong") << '\n';
        // The status is 0 for a wrong output too; the score on out tells the two apart.
        return 0;
    } catch (...) {
        err << "shodovac-cli cms: " << FailureText(std::current_exception()) << '\n';
    }
    return kJudgeError;
}

/// One judge command: the options of check, its operands, and how it runs.
struct TJudgeOptions {
    TSettingsOptions Settings;
    TOperands Operands;
};

}  // namespace

int UsageStatus(const std::string& Command) {
    // A judge takes any other status for its own verdicts: bad usage is its failure.
    if (Command == "testlib") return 3;
    return static_cast<int>(TExitCode::Failure);
}

void SetupJudges(CLI::App& App, TCliContext& Context) {
    // CLI11 stores the parsed values into this object after SetupJudges has returned. The
    // callback's copy of the shared pointer keeps it alive until then; Context is captured by
    // reference and has to outlive the parse.
    auto validate = std::make_shared<TJudgeOptions>();
    // No files yet, at least 3 and no upper limit, since any number of flags may follow the folder
    // in the same list.
    validate->Operands = {{}, 3, SIZE_MAX, "INPUT ANSWER FEEDBACK_DIR [FLAGS...]"};
    CLI::App* cmd = App.add_subcommand(
        "validate",
        "an output validator for problem packages (Kattis problemtools, DOMjudge): "
        "validate INPUT ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT");
    validate->Settings.AddAll(*cmd);
    validate->Operands.Add(*cmd, "INPUT_ANSWER_FEEDBACK_DIR_FLAGS",
                           "INPUT ANSWER FEEDBACK_DIR [FLAGS...]",
                           "the judge's input (not read), the answer file, the feedback folder, "
                           "then the flags: case_sensitive, float_tolerance E, "
                           "float_relative_tolerance E, float_absolute_tolerance E");
    cmd->footer(
        "Exit status: 42 the output matches the answer, 43 it does not (the reason goes to\n"
        "FEEDBACK_DIR/judgemessage.txt), 2 a judge-side problem (the reason on stderr).");
    cmd->callback([validate, &Context] {
        // Checked in the callback because the files are known only after parsing; a wrong count
        // throws before Status is touched.
        validate->Operands.Check();
        Context.Status =
            RunValidate(validate->Settings.Settings(), validate->Operands.Files, Context.Err);
    });

    auto testlib = std::make_shared<TJudgeOptions>();
    // The fourth operand, the result file, is optional, hence 3 to 4.
    testlib->Operands = {{}, 3, 4, "INPUT OUTPUT ANSWER [RESULT_FILE]"};
    cmd = App.add_subcommand("testlib",
                             "a testlib-style checker (Polygon, Codeforces, ejudge): testlib INPUT "
                             "OUTPUT ANSWER [RESULT_FILE]");
    testlib->Settings.AddAll(*cmd);
    testlib->Operands.Add(*cmd, "INPUT_OUTPUT_ANSWER_RESULT_FILE",
                          "INPUT OUTPUT ANSWER [RESULT_FILE]",
                          "the judge's input (not read), the contestant's output, the answer, "
                          "and where to write the verdict line");
    cmd->footer(
        "One line on stderr (and in RESULT_FILE): \"ok ...\" or \"wrong answer ...\" with the\n"
        "first difference. Exit status: 0 ok, 1 wrong answer, 3 a judge failure.");
    cmd->callback([testlib, &Context] {
        testlib->Operands.Check();
        Context.Status =
            RunTestlib(testlib->Settings.Settings(), testlib->Operands.Files, Context.Err);
    });

    auto cms = std::make_shared<TJudgeOptions>();
    cms->Operands = {{}, 3, 3, "INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT"};
    cmd = App.add_subcommand("cms", "a CMS checker: cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT");
    cms->Settings.AddAll(*cmd);
    cms->Operands.Add(*cmd, "INPUT_CORRECT_OUTPUT_CONTESTANT_OUTPUT",
                      "INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT",
                      "the judge's input (not read), the correct output, the contestant's output");
    cmd->footer(
        "stdout: the score, 1.0 or 0.0; stderr: translate:success or translate:wrong.\n"
        "Exit status: 0 judged, 2 a judge-side problem (the reason on stderr).");
    cmd->callback([cms, &Context] {
        cms->Operands.Check();
        // The one judge that is handed Context.Out, because its score belongs on stdout.
        Context.Status =
            RunCms(cms->Settings.Settings(), cms->Operands.Files, Context.Out, Context.Err);
    });
}
