// SPDX-License-Identifier: MIT
#pragma once
// UTF-8 at the program's edges: texts are UTF-8 everywhere outside the core's
// word lists, whose bytes are Windows-1250.

#include <cstdint>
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

/// What EscapedText keeps as it is.
enum class TEscape : std::uint8_t {
    Bytes,  ///< 0x20..0x7E but the backslash, which is doubled: the bytes read back exactly
    Word,   ///< printable UTF-8 characters too, the backslash doubled: a word in a message
    Name,   ///< printable UTF-8 characters and the backslash: a name or an argument
};
/// Outside text (a file's name, an argument, a word) safe to print in a
/// message: what Kind keeps stays as it is, every other byte becomes \xHH, so
/// that no control byte, invisible mark or broken sequence reaches a terminal.
[[nodiscard]] std::string EscapedText(std::string_view Bytes, TEscape Kind);
