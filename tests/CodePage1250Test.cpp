// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "compare/text/CodePage1250.h"
#include "compare/text/Utf8.h"

using namespace std::string_literals;

namespace {

// "D8 65" for failure messages that show every byte.
std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char b : bytes) {
        if (!out.empty()) out += ' ';
        out += {kDigits[b >> 4], kDigits[b & 15]};
    }
    return out;
}

// What WideCharToMultiByte gave under Wine: the code page's own characters, best
// fits across the table's pages, the default '?', surrogates and embedded NULs.
TEST(CodePage1250, TextBecomesWhatWindowsGives) {
    const struct {
        std::u16string Text;
        std::string Bytes;
    } cases[] = {
        {u"Řešení 1", "\xD8\x65\x9A\x65\x6E\xED\x20\x31"},
        {u"\u20AC\u201E\u02C7\u2122\u02D9", "\x80\x84\xA1\x99\xFF"},
        {u"\u0101", "\x61"},      // ā: best fit a
        {u"\u2192", "\x9B"},      // →: best fit ›
        {u"\uFF21\u00FF", "Ay"},  // fullwidth A, ÿ
        {u"\u0430", "\x3F"},      // Cyrillic а: no best fit
        // ✓, a C1 control that has no byte, the byte-order mark, a non-character
        {u"\u2713\u0080\uFEFF\uFFFF", "????"},
        {u"\U0001F600", "??"},                                // a pair: each half on its own
        {{char16_t{0xD800}, u'A', char16_t{0xDFFF}}, "?A?"},  // lone surrogates
        {u"a\0b"s, "a\0b"s},
        {u"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Utf16ToCp1250(c.Text)), Hex(c.Bytes));
}

// Every byte decodes to one character that encodes back to the byte. The five bytes
// that the code page leaves undefined give the C1 controls of the same number, as
// MultiByteToWideChar does.
TEST(CodePage1250, EveryByteRoundTrips) {
    std::string all(256, '\0');
    for (int b = 0; b < 256; ++b) all[static_cast<std::size_t>(b)] = static_cast<char>(b);
    const std::u16string text = Cp1250ToUtf16(all);
    ASSERT_EQ(text.size(), all.size());
    EXPECT_EQ(Hex(Utf16ToCp1250(text)), Hex(all));

    const struct {
        unsigned char Byte;
        char16_t Unit;
    } cases[] = {
        {0x00, 0x0000}, {0x41, u'A'},   {0x7F, 0x007F}, {0x80, u'€'},   {0x8A, u'Š'},
        {0x9A, u'š'},   {0xA0, 0x00A0}, {0xD8, u'Ř'},   {0xED, u'í'},   {0xFF, u'˙'},
        {0x81, 0x0081}, {0x83, 0x0083}, {0x88, 0x0088}, {0x90, 0x0090}, {0x98, 0x0098},
    };
    for (const auto& c : cases) EXPECT_EQ(int{text[c.Byte]}, int{c.Unit}) << int{c.Byte};
    EXPECT_EQ(Cp1250ToUtf16("\xD8\x65\x9A\x65\x6E\xED\x20\x31"), u"Řešení 1");
}

}  // namespace

// Texts shown from bytes that may be no UTF-8 (paths, words in JSON): one U+FFFD
// for each byte that begins no whole valid sequence, as Qt's decoder gave them.
TEST(Utf8Repaired, EachByteOutsideAValidSequenceIsOneReplacement) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        std::string In, Out;
    } cases[] = {
        {"", ""},
        {"plain \x01\x7F", "plain \x01\x7F"},
        {"\xC5\x98"
         "e\xC5\xA1"
         "en\xC3\xAD",
         "\xC5\x98"
         "e\xC5\xA1"
         "en\xC3\xAD"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // outside the BMP
        {"\xEF\xBB\xBF"
         "a\xEF\xBF\xBE",
         "\xEF\xBB\xBF"
         "a\xEF\xBF\xBE"},  // BOM, a noncharacter
        {"a\xFF"
         "b",
         "a" + r + "b"},
        {"\x80\xBF", r + r},  // stray continuation bytes
        {"\xC3(", r + "("},   // a lead without its follower
        {"\xE2\x82", r + r},  // cut short at the end
        {"\xE2\x82y", r + r + "y"},
        {"\xC0\xAF", r + r},  // overlong
        {"\xE0\x80\x80", r + r + r},
        {"\xED\xA0\x80", r + r + r},          // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", r + r + r + r + r},
    };
    for (const auto& c : cases) EXPECT_EQ(Hex(Utf8Repaired(c.In)), Hex(c.Out)) << Hex(c.In);
}

// Outside text in a message: what may drive a terminal or hide is escaped,
// byte by byte; each kind keeps its own.
TEST(EscapedText, OnlyWhatIsPrintableStays) {
    const struct {
        std::string In;
        TEscape Kind;
        std::string Out;
    } cases[] = {
        {"", TEscape::Name, ""},
        {"--bad\x1b[31mRED", TEscape::Name, "--bad\\x1b[31mRED"},
        {"a\tb\r\n\x7f", TEscape::Name, "a\\x09b\\x0d\\x0a\\x7f"},
        {"P\xc5\x99\xc3\xadli\xc5\xa1", TEscape::Name, "P\xc5\x99\xc3\xadli\xc5\xa1"},
        {"P\xc5\x99\xc3\xadli\xc5\xa1", TEscape::Word, "P\xc5\x99\xc3\xadli\xc5\xa1"},
        {"P\xc5\x99\xc3\xadli\xc5\xa1", TEscape::Bytes, "P\\xc5\\x99\\xc3\\xadli\\xc5\\xa1"},
        {"C:\\tmp", TEscape::Name, "C:\\tmp"},
        {"C:\\tmp", TEscape::Word, "C:\\\\tmp"},
        {"C:\\tmp", TEscape::Bytes, "C:\\\\tmp"},
        {"\xF0\x9F\x98\x80", TEscape::Word, "\xF0\x9F\x98\x80"},
        // C1 controls (U+009B is a terminal's CSI), invisible and direction marks.
        {"\xc2\x9b"
         "31m",
         TEscape::Name, "\\xc2\\x9b31m"},
        {"\xEF\xBB\xBF"
         "1",
         TEscape::Word, "\\xef\\xbb\\xbf1"},
        {"a\xE2\x80\xAE"
         "b\xE2\x80\x8B",
         TEscape::Word, "a\\xe2\\x80\\xaeb\\xe2\\x80\\x8b"},
        // Bytes of no valid sequence, each on its own; what follows is read again.
        {"a\xFF"
         "b",
         TEscape::Word, "a\\xffb"},
        {"\xE2\x82y\xC0\xAF", TEscape::Word, "\\xe2\\x82y\\xc0\\xaf"},
        {"\xED\xA0\x80", TEscape::Name, "\\xed\\xa0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EscapedText(c.In, c.Kind), c.Out) << Hex(c.In) << " as " << int(c.Kind);
    // A name escaped twice reads as escaped once: messages may escape again.
    const std::string once = EscapedText("x\x1b\xff\\y", TEscape::Name);
    EXPECT_EQ(EscapedText(once, TEscape::Name), once);
}
