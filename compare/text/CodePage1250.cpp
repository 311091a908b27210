// SPDX-License-Identifier: MIT
#include "compare/text/CodePage1250.h"

#include <algorithm>

namespace {
#include "compare/text/CodePage1250.inc"
}  // namespace

// Each unit is looked up in two steps: its high byte picks a block, its low byte the entry there.
std::string Utf16ToCp1250(std::u16string_view text) {
    std::string bytes(text.size(), '\0');
    std::transform(text.begin(), text.end(), bytes.begin(), [](char16_t unit) {
        return static_cast<char>(kCp1250EncodeBlocks[kCp1250EncodePage[unit >> 8]][unit & 0xFF]);
    });
    return bytes;
}

std::u16string Cp1250ToUtf16(std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    // A plain char may be signed, so without the cast bytes from 0x80 up would index before the
    // table.
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return kCp1250Decode[static_cast<unsigned char>(byte)]; });
    return text;
}

// Encodes each unit and decodes it back: U+0101 becomes 'a', which returns as U+0061, so the
// answer is false. Empty text gives true.
bool Cp1250HoldsAll(std::u16string_view text) noexcept {
    return std::all_of(text.begin(), text.end(), [](char16_t unit) {
        const unsigned char byte = kCp1250EncodeBlocks[kCp1250EncodePage[unit >> 8]][unit & 0xFF];
        return kCp1250Decode[byte] == unit;
    });
}
