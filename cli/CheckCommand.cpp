// SPDX-License-Identifier: MIT
// check: each tested file against the reference results, as the window's
// compare button checks it.

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>

#include "cli/CheckPrinter.h"
#include "cli/Command.h"
#include "compare/files/FileSource.h"
#include "compare/text/Utf8.h"
#include "regional/TimeStamp.h"
#include "run/Assignment.h"
#include "run/Presentation.h"

namespace {

struct TCheckOptions {
    TSettingsOptions Settings;
    TOperands Operands{{}, 1, SIZE_MAX, "at least one TESTED file"};
    std::vector<std::string> References;
    std::string Assignment;
    bool Explain = false;
    bool Json = false;
    bool Quiet = false;
};

/// The built-in results as the help names them: "Name": content, ...
std::string BuiltInResultsText() {
    std::string s;
    for (const TBuiltInResult& r : BuiltInResults) {
        if (!s.empty()) s += ", ";
        s.append("\"").append(Utf16ToUtf8(r.Name)).append("\": ").append(Utf16ToUtf8(r.Content));
    }
    return s;
}

int RunCheck(const TCheckOptions& o, TCliContext& c) {
    o.Operands.Check();
    // The assignment's settings are the start that the options change.
    std::optional<TAssignment> assignment;
    if (!o.Assignment.empty()) assignment = ReadAssignmentOrFail(o.Assignment);
    const TCheckSettings start = assignment ? assignment->Settings : TCheckSettings{};
    const TCheckSettings settings = o.Settings.Settings(start);
    if (settings.Tolerance && !settings.Numeric)
        throw ESettingValue("the assignment's tolerance compares numbers: it cannot go with " +
                            std::string(SwitchOption(&TCheckSettings::Numeric).Name));
    // Standard input is read once: a second run of it would see it empty.
    if (std::count(o.Operands.Files.begin(), o.Operands.Files.end(), "-") > 1)
        throw EUsageError{"standard input (-) can be named only once"};
    // The built-in results, and an assignment's texts, are split as the
    // window does when it is first shown, with its start-up settings,
    // whatever the options say.
    TTLArray builtIns;
    std::vector<TRunReference> refs;
    if (assignment) {
        AddAssignmentTexts(builtIns, *assignment, assignment->Settings);
        refs = AssignmentReferences(*assignment, builtIns);
    } else if (o.References.empty()) {
        AddBuiltInResults(builtIns);
        refs = ReferencesOf(builtIns);
    }
    {
        for (const std::string& path : o.References) {
            // Read anew at every check; standard input is read once.
            if (path == "-") throw EUsageError{"--reference cannot be standard input (-)"};
            // Each must open before any file is checked; it is read at every check.
            int error = 0;
            std::unique_ptr<TByteSource> source = OpenRegularFile(path, &error);
            if (!source) {
                c.Err << kProgram << ": " << PathText(path) << ": "
                      << WithReason(CannotLoadReferenceText(), error) << '\n';
                return static_cast<int>(TExitCode::Failure);
            }
            // The first check reads what is open here.
            refs.push_back(OpenedReference(std::move(source), path, PathText(path)));
        }
    }
    std::ostream* progress = c.ErrIsTerminal && !o.Quiet && !o.Json ? &c.Err : nullptr;
    std::unique_ptr<TCheckPrinter> printer;
    if (o.Json) {
        printer = std::make_unique<TJsonPrinter>(c.Out, c.Err, o.Explain);
    } else {
        printer = std::make_unique<TTextPrinter>(c.Out, c.Err, o.Explain);
    }
    for (const std::string& path : o.Operands.Files) {
        const TRunReport report = CheckSourceFile(settings, OpenTested(path, progress), refs);
        printer->Print({report, refs, path, LoadTimeStamp(report.LoadedAt)});
    }
    if (printer->Failed()) return static_cast<int>(TExitCode::Failure);
    return static_cast<int>(printer->Mismatched() ? TExitCode::Mismatch : TExitCode::Ok);
}

}  // namespace

void SetupCheck(CLI::App& App, TCliContext& Context) {
    auto o = std::make_shared<TCheckOptions>();
    CLI::App* cmd = App.add_subcommand(
        "check",
        "check each TESTED file against the reference results as the window's compare "
        "button does: log lines and verdict on stdout, the run's error messages on stderr");
    o->Settings.AddAll(*cmd);
    cmd->add_option("--assignment", o->Assignment,
                    "an assignment file (*.shodovac): its results instead of the built-in "
                    "ones, its settings the start that the options below change")
        ->type_name("FILE");
    cmd->add_option("--reference", o->References,
                    "a reference result instead of the built-in ones (after an assignment's), "
                    "split with the options above and named by its path; repeatable")
        ->type_name("FILE")
        ->allow_extra_args(false);
    cmd->add_flag("--explain", o->Explain,
                  "after each file, one line per reference result it does not match: where "
                  "the comparison stopped and why")
        ->disable_flag_override();
    cmd->add_flag("--json", o->Json, "one JSON object per tested file and line instead of text")
        ->disable_flag_override();
    AddQuiet(*cmd, o->Quiet);
    o->Operands.Add(*cmd, "TESTED", "TESTED...", "the tested files (- for standard input)");
    cmd->footer("The built-in results (" + BuiltInResultsText() +
                ") are always split with\n"
                "the window's start-up settings, an assignment's texts with its own settings\n"
                "(docs/assignments.md). Exit status: 0 every file matched a result, 1 some\n"
                "file matched none, 2 an error: bad usage, a file that cannot be loaded or that\n"
                "changed while it was read, an I/O error, an overflow (the other files are still "
                "checked).");
    cmd->callback([o, &Context] { Context.Status = RunCheck(*o, Context); });
}
