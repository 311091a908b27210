// SPDX-License-Identifier: MIT
#pragma once
// What the judges ask of the platform beyond reading and writing files, one
// file per platform (PlatformPosix.cpp, PlatformWindows.cpp).

#include <cstdint>
#include <string>
#include <vector>

/// What a path names, as far as a judge's folder operand needs to know.
enum class TPathKind : std::uint8_t { Missing, Folder, Other };

/// What Path (UTF-8 on Windows, the platform's bytes elsewhere) names.
[[nodiscard]] TPathKind PathKindOf(const std::string& Path);
/// The program's arguments after its name: as UTF-8 on Windows (whose narrow
/// arguments are in the ANSI code page), as given elsewhere.
[[nodiscard]] std::vector<std::string> ProgramArguments(int Argc, char** Argv);
/// Makes a write to a closed pipe a failed write, which a judge tells and ends
/// with its failure, rather than a signal that kills the checker.
void FailWritesToClosedPipes();
