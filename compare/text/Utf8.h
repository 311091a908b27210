// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 at the program's edges: texts are UTF-8 everywhere outside the core's
// word lists, whose bytes are Windows-1250.

#include <optional>
#include <string>
#include <string_view>

/// UTF-16 code units as UTF-8; a lone surrogate becomes U+FFFD.
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);
/// UTF-8 as UTF-16 code units; nothing when the bytes are not valid UTF-8
/// (overlong forms, surrogates and values past U+10FFFF included).
[[nodiscard]] std::optional<std::u16string> Utf8ToUtf16(std::string_view text);
/// Bytes as valid UTF-8: each byte that does not begin a whole, valid
/// sequence becomes U+FFFD (as Qt decodes UTF-8, so texts shown stay as they were).
[[nodiscard]] std::string Utf8Repaired(std::string_view bytes);
/// Windows-1250 bytes as UTF-8, by the core's table.
[[nodiscard]] std::string Cp1250ToUtf8(std::string_view bytes);
