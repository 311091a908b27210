// SPDX-License-Identifier: MIT
#pragma once
// Text at the edges: the program's 8-bit code page is Windows-1250 everywhere,
// converted by the core's own table as Windows converts it (compare/text/CodePage1250.h).

#include <QString>
#include <string>
#include <string_view>

/// Text from the user (a delimiter box, an option) as Windows-1250 bytes; a
/// character that the code page lacks becomes Windows' best fit, else '?'.
[[nodiscard]] std::string ToCodePage(const QString& text);
/// Windows-1250 bytes (a reference name, a word) as text for display.
[[nodiscard]] QString FromCodePage(std::string_view bytes);
