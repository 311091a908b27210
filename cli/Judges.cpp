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

#include "cli/Commands.h"
#include "compare/FileSource.h"
#include "main/Failure.h"
#include "main/Verification.h"

namespace {

/// How one output fared against the answer.
struct TJudgement {
    enum TVerdict { Accepted, Wrong, JudgeError };
    // The cautious default: without an explicit verdict, the judge is at fault and not the output.
    TVerdict Verdict = JudgeError;
    std::string Message;  ///< one line: the reason, or what matched
};

std::string Text(const QString& s) {
    // Converts by way of UTF-8, so the bytes do not depend on the locale.
    return s.toUtf8().toStdString();
}

/// Checks Output ("-" for standard input) against the answer file, split and
/// compared as check does with the options.
TJudgement Judge(const TCliOptions& o, const std::string& output, const std::string& answer) {
    int error = 0;
    // Tried first, so that a missing answer is told as the judge's problem before the output is
    // touched.
    if (!OpenRegularFile(answer, &error))
        return {TJudgement::JudgeError,
                "cannot read the answer " + answer + ": " + OsErrorText(error)};

    const std::vector<TRunReference> refs = {{nullptr, answer, PathText(answer), o.IgnoreEmpty}};
    const TRunReport report = CheckSourceFile(RunSettingsFor(o, output), refs, RunServicesFor(o));

    // The run hands back its exception instead of throwing it. It is thrown again here only to be
    // sorted by type: a failure of the reference blames the judge, an overflow or a read error
    // counts against the output, and anything else is again a JudgeError.
    if (report.Failure) {
        try {
            std::rethrow_exception(report.Failure);
        } catch (const EReferenceFailure& e) {
            return {TJudgement::JudgeError,
                    "cannot read the answer " + answer + ": " + WithReason(e.what(), e.OsError)};
        } catch (const EOverflow&) {
            // A number beyond the extended range, in the output or the answer.
            const TReferenceReport& r = report.References.back();
            return {TJudgement::Wrong, Text(ExplainText(r.Outcome, report.Words))};
        } catch (const EInOutError& e) {
            return {TJudgement::Wrong,
                    "cannot read the output: " + WithReason(e.what(), e.OsError())};
        } catch (...) {
            return {TJudgement::JudgeError, Text(FailureText(report.Failure))};
        }
    }
    if (!report.Loaded) {
        // Which code applies depends on how far the reading got: ReadError once the output was
        // open, OpenError before that. A code of 0 leaves the message without a reason.
        const int code = report.Opened ? report.ReadError : report.OpenError;
        return {TJudgement::Wrong,
                "cannot read the output" + (code != 0 ? ": " + OsErrorText(code) : std::string())};
    }
    // Comes before the test for a match, so an output with no words is never Accepted, not even
    // against an answer without words.
    if (report.Words < 1) return {TJudgement::Wrong, "the output holds no word"};
    const TCompareOutcome& r = report.References.at(0).Outcome;
    if (r.Stop == TStopKind::Match)
        return {TJudgement::Accepted, std::to_string(report.Words) +
                                          (report.Words == 1 ? " word matches" : " words match")};
    return {TJudgement::Wrong, Text(ExplainText(r, report.Words))};
}

/// A judge's flag with its value, or a judge-side error.
TExtended FlagValue(const std::vector<std::string>& flags, std::size_t& i) {
    // Moves i from the flag to its value, which the caller's loop then steps over. For
    // {"float_relative_tolerance", "0.01"} i enters as 0 and leaves as 1; without the second entry
    // the call throws.
    if (i + 1 >= flags.size()) throw TUsageError{flags[i] + " needs a value"};
    const std::string& v = flags[++i];
    const TWordNumber n = WordToNumber(v);
    // The IsZero test lets a zero with a minus sign through.
    if (n.Kind != TWordNumber::Number || (n.Value.Negative() && !n.Value.IsZero()))
        throw TUsageError{flags[i - 1] + " takes a number that is not negative, not '" + v + "'"};
    return n.Value;
}

/// The default output validator's flags that mean something here.
void ApplyValidatorFlags(TCliOptions& o, const std::vector<std::string>& flags) {
    // Empty means that no flag named this bound, which differs from a bound of 0.
    std::optional<TExtended> abs, rel;
    for (std::size_t i = 0; i < flags.size(); ++i) {
        const std::string& f = flags[i];
        if (f == "case_sensitive") {
            o.CaseInsensitive = false;
        } else if (f == "float_tolerance") {
            // Sets both bounds at once; a flag further right can still replace either of them.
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
        // Refused only when a flag really gave a tolerance; the other flags go together with
        // --no-numeric.
        if (!o.Numeric) throw TUsageError{"a float tolerance cannot go with --no-numeric"};
        // Bounds that no flag names keep the value from the options: Abs 0.5 set there and
        // float_relative_tolerance 0.1 give Abs 0.5 and Rel 0.1.
        TTolerance t = o.Tolerance.value_or(TTolerance{});
        if (abs) t.Abs = *abs;
        if (rel) t.Rel = *rel;
        o.Tolerance = t;
    }
}

}  // namespace

int RunValidate(const TCliOptions& options, std::ostream& /*out*/, std::ostream& err) {
    constexpr int kAccepted = 42, kWrong = 43, kJudgeError = 2;
    try {
        if (options.Files.size() < 3)
            throw TUsageError{"validate takes INPUT ANSWER FEEDBACK_DIR [FLAGS...]"};
        // The caller's options are const, so the flags are applied to a copy, and the copy is what
        // Judge gets.
        TCliOptions o = options;
        // Done before Judge reads standard input, so an unknown flag ends the run with nothing
        // judged. Three files give an empty range.
        ApplyValidatorFlags(o, {options.Files.begin() + 3, options.Files.end()});
        const std::string& answer = options.Files[1];
        const QString feedback = PathText(options.Files[2]);
        // Tested before judging, since a Wrong verdict needs the folder for its message.
        if (!QFileInfo(feedback).isDir()) {
            err << "shodovac-cli validate: the feedback folder " << options.Files[2]
                << " does not exist\n";
            return kJudgeError;
        }
        const TJudgement j = Judge(o, "-", answer);
        if (j.Verdict == TJudgement::JudgeError) {
            err << "shodovac-cli validate: " << j.Message << '\n';
            return kJudgeError;
        }
        // An accepted output writes nothing, neither to err nor to the folder.
        if (j.Verdict == TJudgement::Accepted) return kAccepted;
        std::ofstream message(
            QDir(feedback).filePath(QStringLiteral("judgemessage.txt")).toStdString(),
            std::ios::binary | std::ios::app);
        message << j.Message << '\n';
        // Forces buffered text out so that the test below sees a failed write; the destructor
        // would swallow it. The status is then 2 and not 43.
        message.flush();
        if (!message) {
            err << "shodovac-cli validate: cannot write judgemessage.txt in " << options.Files[2]
                << '\n';
            return kJudgeError;
        }
        return kWrong;
    } catch (const TUsageError& e) {
        err << "shodovac-cli validate: " << e.Message << '\n';
    } catch (...) {
        err << "shodovac-cli validate: " << Text(FailureText(std::current_exception())) << '\n';
    }
    return kJudgeError;
}

int RunTestlib(const TCliOptions& o, std::ostream& /*out*/, std::ostream& err) {
    constexpr int kOk = 0, kWrong = 1, kFail = 3;
    std::string line;
    // Doubles as the status for JudgeError, whose case below sets only the line.
    int status = kFail;
    try {
        // Operand 1 is the output and 2 the answer; at() throws if either is missing, and the
        // handler below makes that a FAIL.
        const TJudgement j = Judge(o, o.Files.at(1), o.Files.at(2));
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
        line = "FAIL " + Text(FailureText(std::current_exception()));
        status = kFail;
    }
    err << line << '\n';
    if (o.Files.size() > 3) {
        // Truncated, so the file holds just this run's line, the same one as on stderr, FAIL lines
        // included.
        std::ofstream result(o.Files[3], std::ios::binary | std::ios::trunc);
        result << line << '\n';
        result.flush();
        if (!result) {
            err << "FAIL cannot write the result file " << o.Files[3] << '\n';
            // Replaces a verdict already reached, even an ok, because the judge may rely on the
            // file.
            return kFail;
        }
    }
    return status;
}

int RunCms(const TCliOptions& o, std::ostream& out, std::ostream& err) {
    constexpr int kJudgeError = 2;
    try {
        // Here the answer is operand 1 and the output operand 2, the other way round from
        // RunTestlib.
        const TJudgement j = Judge(o, o.Files.at(2), o.Files.at(1));
        if (j.Verdict == TJudgement::JudgeError) {
            err << "shodovac-cli cms: " << j.Message << '\n';
            return kJudgeError;
        }
        const bool ok = j.Verdict == TJudgement::Accepted;
        // The verdict travels in this score and not in the status, which is 0 for both outcomes; a
        // JudgeError has already returned without a score.
        out << (ok ? "1.0" : "0.0") << '\n';
        out.flush();
        err << (ok ? "translate:success" : "translate:wrong") << '\n';
        return 0;
    } catch (...) {
        err << "shodovac-cli cms: " << Text(FailureText(std::current_exception())) << '\n';
    }
    return kJudgeError;
}
