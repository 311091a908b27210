// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <string>

#include "compare/text/CodePage1250.h"
#include "codepage/CodePageQt.h"

namespace {

// Qt's converter (ICU's windows-1250) as a second source wherever it maps exactly:
// each character that it encodes to one byte and decodes back must get that byte
// from the table, and each byte that it decodes the same character. Elsewhere they
// differ on purpose: ICU substitutes 0x1A, Windows its best fit or '?'.
TEST(CodePage, TableAgreesWithQtWhereQtMapsExactly) {
    const auto kFlags = QStringConverter::Flag::Stateless;
    QStringEncoder enc("windows-1250", kFlags);
    QStringDecoder dec("windows-1250", kFlags);
    if (!enc.isValid() || !dec.isValid()) GTEST_SKIP() << "this Qt has no windows-1250 (no ICU)";

    int exact = 0;
    for (unsigned u = 0; u < 0x10000; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF) continue;  // halves of pairs are no characters to Qt
        const char16_t unit = static_cast<char16_t>(u);
        const QStringView text(&unit, 1);
        const QByteArray qt = enc.encode(text);
        if (qt.size() != 1 || QString(dec.decode(qt)) != text) continue;
        ++exact;
        EXPECT_EQ(Utf16ToCp1250({&unit, 1}), qt.toStdString()) << "U+" << std::hex << u;
    }

    // A byte Qt leaves undefined (U+FFFD) is skipped; only the five that the code page
    // leaves unassigned may be, and ICU 72 gives even them the C1 controls of the same
    // number, as Windows does.
    const std::string unassigned = "\x81\x83\x88\x90\x98";
    int undefined = 0;
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const QString qt = dec.decode(QByteArrayView(&byte, 1));
        if (qt == QChar(QChar::ReplacementCharacter)) {
            ++undefined;
            EXPECT_NE(unassigned.find(byte), std::string::npos) << "byte " << b;
            continue;
        }
        EXPECT_EQ(Cp1250ToUtf16({&byte, 1}), qt.toStdU16String()) << "byte " << b;
    }
    // Qt maps each defined byte's character back to it, so the first loop saw them all.
    EXPECT_EQ(exact, 256 - undefined);
}

// The window's and the command line's text edges go through the table, pairs too.
TEST(CodePage, EdgesUseTheTable) {
    EXPECT_EQ(ToCodePage(QStringLiteral("Řešení 2")), "\xD8\x65\x9A\x65\x6E\xED\x20\x32");
    EXPECT_EQ(ToCodePage(QStringLiteral("\u2192\u0430\U0001F600")), "\x9B???");
    EXPECT_EQ(FromCodePage("\xD8\x65\x9A\x65\x6E\xED\x20\x31\x81"),
              QStringLiteral("Řešení 1\u0081"));
    EXPECT_EQ(ToCodePage(QString()), "");
}

}  // namespace
