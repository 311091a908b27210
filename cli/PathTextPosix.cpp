// SPDX-License-Identifier: MIT
// A path as text on POSIX systems: its bytes taken as UTF-8, a leading byte
// order mark dropped, and each byte that is no printable UTF-8 shown as \xHH.

#include <string_view>

#include "cli/TestedFile.h"
#include "compare/text/Utf8.h"

std::string PathText(const std::string& native) {
    std::string_view bytes = native;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return EscapedText(bytes, TEscape::Name);
}
