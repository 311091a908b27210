// SPDX-License-Identifier: MIT
// The 8-bit code page through Windows' own conversion: flags 0 give its best
// fit and '?' for the rest, exactly what the core's table was made from.
#include <climits>

#include "compare/files/WindowsApi.h"
#include "codepage/CodePageWindows.h"

namespace {
constexpr UINT kCodePage = 1250;
}  // namespace

std::string ToCodePage(std::wstring_view Text) {
    if (Text.empty() || Text.size() > INT_MAX) return {};
    const int len = static_cast<int>(Text.size());
    const int n =
        ::WideCharToMultiByte(kCodePage, 0, Text.data(), len, nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(kCodePage, 0, Text.data(), len, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

std::wstring FromCodePage(std::string_view Bytes) {
    if (Bytes.empty() || Bytes.size() > INT_MAX) return {};
    const int len = static_cast<int>(Bytes.size());
    const int n = ::MultiByteToWideChar(kCodePage, 0, Bytes.data(), len, nullptr, 0);
    if (n <= 0) return {};
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(kCodePage, 0, Bytes.data(), len, text.data(), n);
    return text;
}
