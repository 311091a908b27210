// SPDX-License-Identifier: MIT
#pragma once
// Words as text (UTF-8), for the command line and the judges' messages; why
// a comparison did not match is told by run/Reasons.h.

#include <string>
#include <string_view>

#include "compare/text/Utf8.h"

/// A word with every byte visible: 0x20..0x7E as themselves (the backslash
/// doubled), every other byte as \xHH.
[[nodiscard]] std::string EscapeWord(std::string_view Word);
