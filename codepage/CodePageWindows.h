// SPDX-License-Identifier: MIT
#pragma once
// Text at the Win32 window's edges: wide text of the controls as the program's
// 8-bit code page, Windows-1250, converted by Windows itself. Windows builds
// only; the Qt window has CodePageQt.h over QString.

#include <string>
#include <string_view>

/// Wide text (a delimiter box's) as Windows-1250 bytes; a character that the
/// code page lacks becomes Windows' best fit, else '?'.
[[nodiscard]] std::string ToCodePage(std::wstring_view Text);
/// Windows-1250 bytes as wide text for a control; every byte has a character.
[[nodiscard]] std::wstring FromCodePage(std::string_view Bytes);
