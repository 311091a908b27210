/*
 * Converts text to windows-1250 bytes and back. Each call makes its own converter, so no state
 * passes from one text to the next.
 */
#include "main/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodePage = "windows-1250";
}

std::string ToCodePage(const QString& text) {
    QStringEncoder enc(kCodePage);
    const QByteArray bytes = enc.encode(text);
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

QString FromCodePage(std::string_view bytes) {
    QStringDecoder dec(kCodePage);
    return dec.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
