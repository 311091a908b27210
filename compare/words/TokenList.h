// SPDX-License-Identifier: MIT
#pragma once
// Word lists: texts and text files split into stored lists of words.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compare/files/InOutError.h"
#include "compare/words/WordReader.h"
#include "compare/words/WordArray.h"

/// One word list.
struct TTokenList {
    TWordArray Words;
    std::string Name;
    /// The number of words (64-bit: a runaway program writes more than 2^31).
    [[nodiscard]] std::int64_t Count() const noexcept { return Words.size(); }
};

/// Splits Text and appends its words to List, continuing its current (last) word;
/// a list without words gets an empty one to continue. Text may be a word of List.
void TokenListAddText(TTokenList& List, std::string_view Text, std::string_view SingleDelims,
                      std::string_view MultiDelims, TCharClass ControlClass);

/// Replaces the words of List by those of Text and sets its Name.
void TokenListFromString(TTokenList& List, std::string_view Text, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass);

/// Fills List from a text file. False when the open fails (List untouched) or
/// a line cannot be read (List partly filled); EInOutError when the end-of-file
/// test or the close fails. Only regular files are opened.
[[nodiscard]] bool TokenListFromFile(TTokenList& List, const std::string& FileName,
                                     std::string_view SingleDelims, std::string_view MultiDelims,
                                     TCharClass ControlClass);

/// The loading of TokenListFromFile after a successful open: reads Source to
/// its end as a text file and splits it. Closes Source on every way out.
[[nodiscard]] bool TokenListFromSource(TTokenList& List, TByteSource& Source, std::string_view Name,
                                       std::string_view SingleDelims, std::string_view MultiDelims,
                                       TCharClass ControlClass,
                                       std::size_t BlockSize = TWordReader::kDefaultBlock);

/// The display name of a path: the text after its last backslash or colon.
[[nodiscard]] std::string_view FileNamePart(std::string_view path) noexcept;
