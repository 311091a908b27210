// SPDX-License-Identifier: MIT
#pragma once
// The command-line front end over the core: the commands, their options and
// their output.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "compare/check/Explain.h"

/// The program's name, as its messages begin.
inline constexpr const char* kProgram = "shodovac-cli";

/// Exit statuses of shodovac-cli, in one table (the judge commands have their own).
enum class TExitCode : int {
    Ok = 0,        ///< words loaded; lists match; every file matched
    Mismatch = 1,  ///< lists differ; some file matched nothing
    Failure = 2,   ///< bad usage, a file that cannot be loaded, an I/O or overflow error
};

/// Runs shodovac-cli with its arguments (without the program name); returns
/// the exit status. A failed write to out ends it at once. ErrIsTerminal:
/// err is a terminal, so a long read may show a progress line there.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool ErrIsTerminal = false);
