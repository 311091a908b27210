// SPDX-License-Identifier: MIT
// A path as text on Windows: the arguments already are UTF-8, made from the
// wide command line (an unpaired surrogate there became U+FFFD).

#include "cli/TestedFile.h"

std::string PathText(const std::string& native) {
    return native;
}
