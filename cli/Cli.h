#pragma once
// The command-line front end over the core: parsing, commands and output.

#include <iosfwd>
#include <string>
#include <vector>

#include "compare/Compare.h"
#include "compare/TokenList.h"

/// Exit statuses of shodovac-cli, in one table.
enum class TExitCode : int {
    Ok = 0,        ///< words loaded; lists match; every file matched
    Mismatch = 1,  ///< lists differ; some file matched nothing
    Failure = 2,   ///< bad usage, a file that cannot be loaded, an I/O or overflow error
};

/// The options shared by every command, with the window's defaults.
struct TCliOptions {
    std::string SingleDelims = ";";  ///< Windows-1250 bytes
    std::string MultiDelims = " ";
    TCharClass Control = ccMultiDelim;
    bool IgnoreEmpty = true;
    bool CaseInsensitive = true;
    bool Numeric = true;
    // words only
    bool FromString = false;
    bool CountOnly = false;
    // check only
    std::vector<std::string> References;
    bool Explain = false;
    bool Json = false;

    std::vector<std::string> Files;  ///< the operands, as the platform's own paths
};

/// A word with every byte visible: 0x20..0x7E as themselves (the backslash
/// doubled), every other byte as \xHH.
[[nodiscard]] std::string EscapeWord(std::string_view word);

/// Runs shodovac-cli with its arguments (without the program name); returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
