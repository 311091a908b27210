// SPDX-License-Identifier: MIT
#pragma once
// How a window starts, by its command line, the same on every platform:
// --help and --version are answered instead of opening the window (on Linux
// on standard output; on Windows, which gives the window no console, in a box
// as well); else the arguments name an assignment and the file to check. The
// window checks one file at a time against one assignment, and more are
// refused before it opens, rather than some of them left out unseen. Each
// window shows the refusal its own way (a console's standard error, a box
// where there is no console), and each opens an assignment dropped on it by
// starting itself again with the arguments named here.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "run/Assignment.h"

/// What the window's arguments ask for first.
enum class TStartAnswer {
    Window,   ///< the window, with the file that the arguments name
    Help,     ///< --help or -h anywhere: the help
    Version,  ///< --version anywhere (and no --help): the version
};

/// What Arguments (after the program's name, UTF-8) ask for first: asked
/// before a toolkit reads its own options, since the answers need no display.
[[nodiscard]] TStartAnswer StartAnswerOf(const std::vector<std::string>& Arguments) noexcept;
/// The text that answers Help or Version, ending with a line feed.
[[nodiscard]] std::string StartAnswerText(TStartAnswer Answer);

/// The exit status of a refused start, and of an assignment that cannot be read.
inline constexpr int kRefusedStartStatus = 2;

/// Whether a window started with Count files refuses them.
[[nodiscard]] constexpr bool RefusesFiles(std::size_t Count) noexcept {
    return Count > 1;
}

/// The refusal of Count files: whole lines, each ending in a line feed.
[[nodiscard]] std::string FilesRefusalText(std::size_t Count);

/// What a window starts with, by its arguments (after --help and --version).
struct TStartRequest {
    std::string Assignment;  ///< the assignment file as given (UTF-8); empty: none
    std::string File;        ///< the file to choose (UTF-8); empty: none
    std::string Refusal;     ///< not empty: the start is refused with these lines
};

/// Whether Name names an assignment file: it ends in ".shodovac", in any case.
[[nodiscard]] bool IsAssignmentFileName(std::string_view Name) noexcept;

/// The start that Arguments (after the program's name, UTF-8) ask for:
/// "--assignment PATH" (or "--assignment=PATH"), else the one operand that
/// ends in ".shodovac", is the assignment; the other operand is the file.
[[nodiscard]] TStartRequest StartRequestOf(const std::vector<std::string>& Arguments);

/// The arguments that start a window with Assignment (what a drop asks for).
[[nodiscard]] std::vector<std::string> AssignmentArguments(const std::string& Assignment);

/// The error box's text when a dropped assignment's window cannot be started.
inline constexpr std::string_view kNewWindowFailedText =
    "Okno s úlohou se nepodařilo otevřít: program nelze znovu spustit.";

/// The window's title with Assignment: "Shodovač – NAME", NAME its name, or
/// its file's name without ".shodovac" when it has none (UTF-8).
[[nodiscard]] std::string AssignmentTitle(const TAssignment& Assignment);

/// Program and Arguments as one Windows command line, each quoted so that
/// CommandLineToArgvW (and the C runtime) splits them back as they are.
[[nodiscard]] std::string WindowsCommandLine(const std::string& Program,
                                             const std::vector<std::string>& Arguments);
