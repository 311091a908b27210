// SPDX-License-Identifier: MIT
// The Win32 window's code page edge (Windows' own conversion) against the
// core's table, which was made from Windows: both must give the same bytes
// and the same text, best fits and substitutes included.
#include <gtest/gtest.h>

#include <string>

#include "compare/text/CodePage1250.h"
#include "codepage/CodePageWindows.h"

namespace {

std::u16string U16(const std::wstring& Text) {
    return {Text.begin(), Text.end()};
}

TEST(CodePageWindows, EveryByteDecodesAsTheTable) {
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(U16(FromCodePage(byte)), Cp1250ToUtf16(byte)) << "byte " << b;
    }
}

TEST(CodePageWindows, EveryCodeUnitEncodesAsTheTable) {
    int differing = 0;
    for (unsigned u = 1; u < 0x10000; ++u) {
        const std::wstring unit(1, static_cast<wchar_t>(u));
        const std::u16string table(1, static_cast<char16_t>(u));
        const std::string expected = Utf16ToCp1250(table);
        if (ToCodePage(unit) == expected) continue;
        // The first few by name; the count tells how many more.
        if (++differing <= 20) ADD_FAILURE() << "U+" << std::hex << u << " differs";
    }
    EXPECT_EQ(differing, 0);
}

TEST(CodePageWindows, TextsAndPairs) {
    EXPECT_EQ(ToCodePage(L"Řešení 2"), "\xD8\x65\x9A\x65\x6E\xED\x20\x32");
    EXPECT_EQ(ToCodePage(L"\u2192\u0430\U0001F600"), "\x9B???");
    EXPECT_EQ(FromCodePage("\xD8\x65\x9A\x65\x6E\xED\x20\x31\x81"), L"Řešení 1\u0081");
    EXPECT_EQ(ToCodePage(L""), "");
    EXPECT_EQ(FromCodePage(""), L"");
    // A NUL is a character like any other: the delimiter boxes never hold one,
    // but the conversion must not stop at it.
    EXPECT_EQ(ToCodePage(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
