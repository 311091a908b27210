// SPDX-License-Identifier: MIT
// A path as text on Windows: the arguments already are UTF-8, made from the
// wide command line (an unpaired surrogate there became U+FFFD); what is not
// printable shown as \xHH.

#include "cli/TestedFile.h"
#include "compare/text/Utf8.h"

std::string PathText(const std::string& native) {
    return EscapedText(native, TEscape::Name);
}
