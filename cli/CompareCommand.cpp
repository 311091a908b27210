// SPDX-License-Identifier: MIT
// compare: -1 when the word lists of two files match, else the pairs that matched.

#include <ostream>

#include "cli/Command.h"
#include "compare/files/FileSource.h"
#include "run/Presentation.h"

namespace {

struct TCompareOptions {
    TSettingsOptions Settings;
    TOperands Operands{{}, 2, 2, "TESTED and REFERENCE"};
    bool Quiet = false;
};

/// Tells the failure that ended the run, on the file it belongs to when one
/// does; the exit status of a failure.
int Failed(std::ostream& Err, const std::string* Path, const TRunReport& Report) {
    Err << kProgram << ": ";
    if (Path != nullptr) Err << PathText(*Path) << ": ";
    Err << (Path != nullptr ? RunFailureLine(Report) : RunFailureText(Report)) << '\n';
    return static_cast<int>(TExitCode::Failure);
}

int RunCompare(const TCompareOptions& o, TCliContext& c) {
    o.Operands.Check();
    const TCheckSettings settings = o.Settings.Settings();
    const std::string& tested = o.Operands.Files[0];
    const std::string& reference = o.Operands.Files[1];
    // A reference is read anew at each comparison; standard input is read once.
    if (reference == "-") throw EUsageError{"a REFERENCE cannot be standard input (-)"};
    const TRunReport report = CheckSourceFile(
        settings, OpenTested(tested, c.ErrIsTerminal && !o.Quiet ? &c.Err : nullptr),
        {{nullptr, reference, PathText(reference), {}}});
    switch (RunVerdict(report)) {
        case TRunVerdict::CannotLoad:
            return CannotLoad(c.Err, tested,
                              report.End == TRunEnd::TestedOpenFailed
                                  ? report.Error
                                  : report.Warnings.CutShortError);
        case TRunVerdict::TestedFailed:
            return Failed(c.Err, &tested, report);
        case TRunVerdict::ReferenceFailed:
            if (report.ReferenceFault == TReferenceFault::Open)
                return CannotLoad(c.Err, reference, report.Error);
            return Failed(c.Err, &reference, report);
        case TRunVerdict::Overflow:
        case TRunVerdict::OutOfMemory:
            return Failed(c.Err, nullptr, report);
        case TRunVerdict::Matches:
        case TRunVerdict::NoMatch:
            break;
    }
    // The lists' comparison, whether or not the tested list has a word.
    const std::int64_t result = report.References.at(0).Outcome.Result;
    c.Out << result << '\n';
    c.Out.flush();
    if (report.Warnings.TestedChanged) return ChangedWhileRead(c.Out, c.Err, tested);
    return static_cast<int>(result < 0 ? TExitCode::Ok : TExitCode::Mismatch);
}

}  // namespace

void SetupCompare(CLI::App& App, TCliContext& Context) {
    auto o = std::make_shared<TCompareOptions>();
    CLI::App* cmd = App.add_subcommand(
        "compare",
        "print -1 when the word lists of TESTED and REFERENCE match, else the number "
        "of leading pairs that matched");
    o->Settings.AddAll(*cmd);
    AddQuiet(*cmd, o->Quiet);
    o->Operands.Add(*cmd, "TESTED_REFERENCE", "TESTED REFERENCE",
                    "the tested file (- for standard input) and the reference file");
    cmd->footer("Exit status: 0 the lists match, 1 they differ, 2 an error or bad usage.");
    cmd->callback([o, &Context] { Context.Status = RunCompare(*o, Context); });
}
