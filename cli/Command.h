// SPDX-License-Identifier: MIT
#pragma once
// What the commands of shodovac-cli share: the context a command runs in,
// the options that split and compare, and the setup of each command, one
// file per command.

#include <CLI/CLI.hpp>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "run/Settings.h"
#include "run/Verification.h"

/// Where a command writes and what it ends with.
struct TCliContext {
    std::ostream& Out;
    std::ostream& Err;
    /// Err is a terminal: a long read may show a progress line there.
    bool ErrIsTerminal = false;
    /// The exit status of the command that ran.
    int Status = static_cast<int>(TExitCode::Ok);
};

/// A problem with the command line: told with a hint to use --help.
struct EUsageError {
    std::string Message;
};

/// A failure that belongs to one file: its path goes into the message.
struct EFileError {
    std::string Path;
    std::string Message;
};

/// A failure that ended a command, told by its message alone.
struct ERunError {
    std::string Message;
};

/// Tells that a file cannot be opened or read through, with the system's
/// reason when Error gives one; the exit status of a failure.
int CannotLoad(std::ostream& Err, const std::string& Path, int Error);
/// Warns that a file changed while it was read; the exit status of a failure.
int ChangedWhileRead(std::ostream& Out, std::ostream& Err, const std::string& Path);

/// The splitting and comparing options of a command as given, bound to the
/// parser; Settings() checks and converts them.
class TSettingsOptions {
public:
    /// --single-delims, --multi-delims, --control.
    void AddSplitting(CLI::App& Command);
    /// --no-ignore-empty, --no-case-insensitive, --no-numeric, under Group.
    void AddComparing(CLI::App& Command, const char* Group);
    /// --abs-tol, --rel-tol.
    void AddTolerances(CLI::App& Command);
    /// All three groups, as every comparing command takes them.
    void AddAll(CLI::App& Command);

    /// The settings that the given options make of the defaults; EUsageError
    /// for a value that cannot be used.
    [[nodiscard]] TCheckSettings Settings() const;

private:
    CLI::Option* single_ = nullptr;
    CLI::Option* multi_ = nullptr;
    CLI::Option* control_ = nullptr;
    CLI::Option* absTol_ = nullptr;
    CLI::Option* relTol_ = nullptr;
    std::string singleText_, multiText_, controlText_, absText_, relText_;
    bool noIgnoreEmpty_ = false, noCaseInsensitive_ = false, noNumeric_ = false;
};

/// The operands of a command, with how many it takes, checked after parsing.
struct TOperands {
    std::vector<std::string> Files;  ///< as the platform's own paths
    std::size_t Min = 1, Max = 1;
    const char* Expected = "";  ///< what the command takes, for the message when the count is wrong
    /// Declares the operands under Name, shown as Shown in the help.
    void Add(CLI::App& Command, const char* Name, const char* Shown, const char* Description);
    /// EUsageError when the count is wrong.
    void Check() const;
};

/// --quiet: no progress line.
void AddQuiet(CLI::App& Command, bool& Quiet);

/// A path as UTF-8 text for the messages and the log.
[[nodiscard]] std::string PathText(const std::string& native);
/// The tested file: "-" is standard input; with a progress line on Progress
/// when it is given.
[[nodiscard]] TTestedFile OpenTested(const std::string& Path, std::ostream* Progress);

/// The setups: each declares its command on App and makes its callback run it.
void SetupWords(CLI::App& App, TCliContext& Context);
void SetupCompare(CLI::App& App, TCliContext& Context);
void SetupCheck(CLI::App& App, TCliContext& Context);
