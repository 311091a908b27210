// SPDX-License-Identifier: MIT
#pragma once
// The files that a window's command line names: the window checks one file
// at a time, and more are refused before it opens, rather than some of them
// left out unseen. Each window shows the refusal its own way (a console's
// standard error, a box where there is no console).

#include <cstddef>
#include <string>

/// The exit status of a refused start.
inline constexpr int kRefusedStartStatus = 2;

/// Whether a window started with Count files refuses them.
[[nodiscard]] constexpr bool RefusesFiles(std::size_t Count) noexcept {
    return Count > 1;
}

/// The refusal of Count files: whole lines, each ending in a line feed.
[[nodiscard]] std::string FilesRefusalText(std::size_t Count);
