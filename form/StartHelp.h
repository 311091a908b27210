// SPDX-License-Identifier: MIT
#pragma once
// The window's --help and --version, the same on every platform: asked for
// on the command line, they are answered instead of opening the window (on
// Linux on standard output, on Windows, which gives the window no console,
// in a box as well).

#include <string>
#include <vector>

/// What the window's arguments ask for.
enum class TStartAnswer {
    Window,   ///< the window, with the file that the arguments name
    Help,     ///< --help or -h anywhere: the help
    Version,  ///< --version anywhere (and no --help): the version
};

/// What Arguments (after the program's name, UTF-8) ask for.
[[nodiscard]] TStartAnswer StartAnswerOf(const std::vector<std::string>& Arguments) noexcept;
/// The text that answers Help or Version, ending with a line feed.
[[nodiscard]] std::string StartAnswerText(TStartAnswer Answer);
