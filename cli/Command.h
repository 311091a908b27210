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
#include "cli/TestedFile.h"
#include "run/Assignment.h"
#include "run/OptionTable.h"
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

/// The splitting and comparing options of a command as given, bound to the
/// parser; Settings() checks and converts them.
class TSettingsOptions {
public:
    /// Nothing bound yet.
    TSettingsOptions();
    TSettingsOptions(const TSettingsOptions&) = delete;
    TSettingsOptions& operator=(const TSettingsOptions&) = delete;

    /// The table's splitting options: --single-delims, --multi-delims, --control.
    void AddSplitting(CLI::App& Command);
    /// The table's comparing switches: --no-ignore-empty, --no-case-insensitive,
    /// --no-numeric, each with its positive form, under Group.
    void AddComparing(CLI::App& Command, const char* Group);
    /// The table's tolerances: --abs-tol, --rel-tol.
    void AddTolerances(CLI::App& Command);
    /// All three groups, as every comparing command takes them.
    void AddAll(CLI::App& Command);

    /// The settings that the given options make of Start (the defaults, or an
    /// assignment's settings); ESettingValue for a value that cannot be used or
    /// an option that breaks its rule.
    [[nodiscard]] TCheckSettings Settings(const TCheckSettings& Start = {}) const;

private:
    /// An option of the table as the parser fills it.
    struct TGiven {
        const TSettingOption* Option = nullptr;
        CLI::Option* Bound = nullptr;  ///< nullptr: the command does not take it
        std::string Text{};
        bool Flag = false;
        CLI::Option* On = nullptr;  ///< a switch's positive form
        bool OnFlag = false;
    };
    void Add(CLI::App& Command, TOptionGroup Group, const std::string& Title);
    /// One per option of the table, made once: the parser holds their addresses.
    std::vector<TGiven> given_;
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

/// The setups: each declares its command on App and makes its callback run it.
void SetupWords(CLI::App& App, TCliContext& Context);
void SetupCompare(CLI::App& App, TCliContext& Context);
void SetupCheck(CLI::App& App, TCliContext& Context);
void SetupAssignment(CLI::App& App, TCliContext& Context);

/// The assignment file at Path; ERunError with its English text when it cannot be used.
[[nodiscard]] TAssignment ReadAssignmentOrFail(const std::string& Path);
