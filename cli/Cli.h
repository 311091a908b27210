// SPDX-License-Identifier: MIT
#pragma once
// The command-line front end over the core: the commands, their options and
// their output.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Explain.h"
#include "compare/Extended.h"
#include "compare/Tokenizer.h"

/// Exit statuses of shodovac-cli, in one table (the judge commands have their own).
enum class TExitCode : int {
    Ok = 0,        ///< words loaded; lists match; every file matched
    Mismatch = 1,  ///< lists differ; some file matched nothing
    Failure = 2,   ///< bad usage, a file that cannot be loaded, an I/O or overflow error
};

/// The options of the commands, with the window's defaults.
struct TCliOptions {
    std::string SingleDelims = ";";  ///< Windows-1250 bytes
    std::string MultiDelims = " ";
    TCharClass Control = ccMultiDelim;
    bool IgnoreEmpty = true;
    bool CaseInsensitive = true;
    bool Numeric = true;
    /// Numbers this close count as equal (--abs-tol, --rel-tol).
    std::optional<TTolerance> Tolerance;
    bool Quiet = false;  ///< no progress line
    // words only
    bool FromString = false;
    bool CountOnly = false;
    // check only
    std::vector<std::string> References;
    bool Explain = false;
    bool Json = false;

    std::vector<std::string> Files;  ///< the operands, as the platform's own paths
    /// Where the progress line of a long read goes, or nullptr for none.
    std::ostream* Progress = nullptr;
};

/// Runs shodovac-cli with its arguments (without the program name); returns
/// the exit status. A failed write to out ends it at once. ErrIsTerminal:
/// err is a terminal, so a long read may show a progress line there.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool ErrIsTerminal = false);
