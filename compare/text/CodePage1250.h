// SPDX-License-Identifier: MIT
#pragma once
// Windows-1250, the program's 8-bit code page, converted as Windows converts it
// (WideCharToMultiByte and MultiByteToWideChar with flags 0), without a conversion
// library. Text converts one UTF-16 code unit at a time: a character the code page
// lacks becomes Windows' best fit (U+0101 'ā' gives 'a', U+2192 '→' gives 0x9B '›'),
// else '?'; so does a lone surrogate, and a character outside the BMP, a surrogate
// pair, gives "??", as WideCharToMultiByte does. The tables in CodePage1250.inc come
// from Windows itself: tools/cp1250 writes them, docs/codepage.md tells how.

#include <string>
#include <string_view>

/// Text as Windows-1250 bytes, one byte per UTF-16 code unit, substituted as above.
[[nodiscard]] std::string Utf16ToCp1250(std::u16string_view text);
/// Windows-1250 bytes as text, one UTF-16 code unit per byte; every byte has one.
[[nodiscard]] std::u16string Cp1250ToUtf16(std::string_view bytes);
/// True when the code page holds every character of the text itself, not a substitute.
[[nodiscard]] bool Cp1250HoldsAll(std::u16string_view text) noexcept;
