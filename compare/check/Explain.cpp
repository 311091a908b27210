// SPDX-License-Identifier: MIT
#include "compare/check/Explain.h"

std::string EscapeWord(std::string_view Word) {
    return EscapedText(Word, TEscape::Bytes);
}
