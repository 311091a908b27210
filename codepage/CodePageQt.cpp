// SPDX-License-Identifier: MIT
#include "codepage/CodePageQt.h"

#include <QStringView>

#include "compare/text/CodePage1250.h"

std::string ToCodePage(const QString& text) {
    const QStringView units(text);
    return Utf16ToCp1250({units.utf16(), static_cast<std::size_t>(units.size())});
}

QString FromCodePage(std::string_view bytes) {
    const std::u16string text = Cp1250ToUtf16(bytes);
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
