// SPDX-License-Identifier: MIT
#pragma once
// Words and comparison outcomes as text (UTF-8), for the command line's
// --explain and for the judges' messages.

#include <cstdint>
#include <string>
#include <string_view>

#include "compare/check/StreamCompare.h"
#include "compare/text/Utf8.h"

/// A word with every byte visible: 0x20..0x7E as themselves (the backslash
/// doubled), every other byte as \xHH.
[[nodiscard]] std::string EscapeWord(std::string_view Word);

/// Why the tested list stopped matching a reference, as --explain tells it
/// (a word that was not read to its end is told as such, a byte-order mark
/// that opens the tested list's first word named), words escaped as Words says:
/// "2 pairs matched, then tested word 3 "5" differs from reference word 3 "6"".
[[nodiscard]] std::string ExplainText(const TCompareOutcome& Outcome, std::int64_t TestedWords,
                                      TEscape Words = TEscape::Word);
