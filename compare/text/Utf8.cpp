// SPDX-License-Identifier: MIT
#include "compare/text/Utf8.h"

#include <algorithm>

#include "compare/text/CodePage1250.h"

namespace {

// Writes c in one to four bytes without checking it, so callers must pass no surrogate and nothing
// past 0x10FFFF. U+20AC takes the three-byte branch and gives E2 82 AC.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// The length of the valid UTF-8 sequence at the start of Bytes and its
/// character; 0 when none begins there.
std::size_t SequenceAt(std::string_view bytes, char32_t& c) {
    const auto b = static_cast<unsigned char>(bytes[0]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (n == 0 || bytes.size() < n) return 0;
    const std::optional<std::u16string> u = Utf8ToUtf16(bytes.substr(0, n));
    if (!u) return 0;
    c = u->size() == 2 ? 0x10000 + ((static_cast<char32_t>((*u)[0]) - 0xD800) << 10) +
                             (static_cast<char32_t>((*u)[1]) - 0xDC00)
                       : (*u)[0];
    return n;
}

/// Characters shown as they are: not a control, and not one of the marks
/// that are invisible or turn the direction of what follows.
constexpr bool IsPrintable(char32_t c) noexcept {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
    if (c == 0xAD || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
        (c >= 0x2060 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB))
        return false;
    return true;
}

constexpr bool IsHigh(char16_t u) noexcept {
    return u >= 0xD800 && u < 0xDC00;
}
constexpr bool IsLow(char16_t u) noexcept {
    return u >= 0xDC00 && u < 0xE000;
}

}  // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (IsHigh(u) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // Each half carries ten bits of the value less 0x10000: D83D DE00 gives 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            Append(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                            (static_cast<char32_t>(text[i + 1]) - 0xDC00));
            // The low half is used up; without this step the next round would take it for a lone
            // surrogate.
            ++i;
        } else if (IsHigh(u) || IsLow(u)) {
            Append(out, 0xFFFD);
        } else {
            Append(out, u);
        }
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        char32_t c = 0;
        // The smallest value that needs this many bytes. C0 80 decodes to 0, below its min of
        // 0x80, and is refused as overlong.
        char32_t min = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            n = 1, c = b & 0x1F, min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            n = 2, c = b & 0x0F, min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            n = 3, c = b & 0x07, min = 0x10000;
        } else {
            return std::nullopt;
        }
        // The n continuation bytes must all be there before the loop reads them. Comparing what is
        // left avoids an overflowing sum, and i < text.size() keeps the subtraction from wrapping.
        if (text.size() - i <= n) return std::nullopt;
        for (std::size_t k = 1; k <= n; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (t & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
        if (c >= 0x10000) {
            // The reverse of the joining in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, whose
            // upper bits give D83D and lower ten DE00.
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += n + 1;
    }
    return out;
}

std::string Utf8Repaired(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // The sequence's length by its first byte; the decoder judges the rest.
        const std::size_t n = b < 0x80 ? 1 : b < 0xC0 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // At the end of the input substr returns fewer than n bytes, which the decoder refuses.
        // First bytes from 0xF8 up get length 4 and are refused there too.
        if (n == 1 || (n != 0 && Utf8ToUtf16(bytes.substr(i, n)).has_value())) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            Append(out, 0xFFFD);
            // Only one byte is passed over, so a valid sequence starting right after a bad byte is
            // kept. A cut-off E2 82 therefore gives two U+FFFD.
            ++i;
        }
    }
    return out;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
    return Utf16ToUtf8(Cp1250ToUtf16(bytes));
}

std::string EscapedText(std::string_view Bytes, TEscape Kind) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(Bytes.size());
    for (std::size_t i = 0; i < Bytes.size();) {
        char32_t c = 0;
        std::size_t n = SequenceAt(Bytes.substr(i), c);
        if (n > 1 && Kind == TEscape::Bytes) n = 0;
        if (n != 0 && c == '\\') {
            s += Kind == TEscape::Name ? "\\" : "\\\\";
        } else if (n != 0 && IsPrintable(c)) {
            s.append(Bytes.substr(i, n));
        } else {
            // Every byte of a sequence that is not shown, each on its own.
            n = std::max<std::size_t>(n, 1);
            for (std::size_t k = i; k < i + n; ++k) {
                const auto b = static_cast<unsigned char>(Bytes[k]);
                s += "\\x";
                s += kHex[b >> 4];
                s += kHex[b & 15];
            }
        }
        i += n;
    }
    return s;
}
