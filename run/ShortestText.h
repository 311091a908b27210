// SPDX-License-Identifier: MIT
#pragma once

#include <string>

/// The shortest text that reads back as V, laid out as std::to_chars(first,
/// last, V) lays it out: fixed or scientific, whichever is shorter, fixed on a
/// tie. Written out because emscripten's libc++ has no floating to_chars.
[[nodiscard]] std::string ShortestText(double V);
