// SPDX-License-Identifier: MIT
#include "compare/files/WideText.h"

#include <climits>

#include "compare/files/WindowsApi.h"

// Converts between UTF-8 and wide text with two calls each way: the first measures, the second
// fills a string of that size.
std::optional<std::wstring> WideFromUtf8(std::string_view Text) {
    if (Text.size() > INT_MAX) {
        ::SetLastError(ERROR_INVALID_NAME);
        return std::nullopt;
    }
    // The API reports a length of 0 as an error, so empty text is answered before the call.
    if (Text.empty()) return std::wstring();
    const int len = static_cast<int>(Text.size());
    const int n =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), len, nullptr, 0);
    if (n <= 0) return std::nullopt;
    // The length is passed explicitly, so n counts no terminator: the two bytes of "é" give n = 1.
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), len, wide.data(), n);
    return wide;
}

std::string Utf8FromWide(std::wstring_view Text) {
    if (Text.empty() || Text.size() > INT_MAX) return {};
    const int len = static_cast<int>(Text.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), len, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, Text.data(), len, s.data(), n, nullptr, nullptr);
    return s;
}
