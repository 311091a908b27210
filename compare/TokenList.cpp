// SPDX-License-Identifier: MIT
#include "compare/TokenList.h"

#include "compare/FileSource.h"

namespace {

/// Text itself, or a copy when it lies in the list's own bytes, which move
/// as the list grows.
std::string_view Unaliased(const TWordArray& words, std::string_view text, std::string& copy) {
    if (!words.Holds(text.data())) return text;
    copy.assign(text);
    return copy;
}

}  // namespace

void TokenListAddText(TTokenList& List, std::string_view Text, std::string_view SingleDelims,
                      std::string_view MultiDelims, TCharClass ControlClass) {
    TWordArray& words = List.Words;
    std::string copy;
    Text = Unaliased(words, Text, copy);
    // The last word is the current one: the reader continues it and hands it
    // back, empty or not.
    std::string prefix;
    if (!words.empty()) {
        prefix = words.back();
        words.pop_back();
    }
    TWordReader reader({SingleDelims, MultiDelims, ControlClass}, Text, prefix, true);
    for (std::string_view w; reader.Next(w);) words.push_back(w);
}

void TokenListFromString(TTokenList& List, std::string_view Text, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass) {
    std::string copy;
    Text = Unaliased(List.Words, Text, copy);
    List.Name = std::string(Name);
    List.Words.clear();
    TWordReader reader({SingleDelims, MultiDelims, ControlClass}, Text);
    for (std::string_view w; reader.Next(w);) List.Words.push_back(w);
}

std::string_view FileNamePart(std::string_view path) noexcept {
    const auto pos = path.find_last_of("\\:");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

bool TokenListFromSource(TTokenList& List, TByteSource& Source, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass, std::size_t BlockSize) {
    TWordReader reader({SingleDelims, MultiDelims, ControlClass}, TTextMode::File, Source,
                       BlockSize);
    TWordArray& words = List.Words;
    words.clear();
    List.Name = std::string(Name);
    // Where the list stood when the current line began: a line that cannot
    // be read whole is not split.
    TWordArray::TMark lineStart = words.Mark();
    std::uint64_t lines = reader.LineStarts();
    auto backToLineStart = [&] {
        if (reader.LineStarts() == lines) words.Truncate(lineStart);
        words.push_back(reader.LineStartWord());
    };
    try {
        for (std::string_view w; reader.Next(w);) {
            if (reader.LineStarts() != lines) {
                lineStart = words.Mark();
                lines = reader.LineStarts();
            }
            words.push_back(w);
        }
    } catch (const EInOutError&) {
        // A failed close keeps every word, the last one without the
        // trailing-empty rule; a failed end-of-file test leaves the line
        // just read unsplit.
        if (reader.CloseFailed()) {
            words.push_back(reader.HeldWord());
        } else {
            backToLineStart();
        }
        throw;
    }
    if (reader.Failed()) {
        backToLineStart();
        return false;
    }
    return true;
}

bool TokenListFromFile(TTokenList& List, const std::string& FileName, std::string_view SingleDelims,
                       std::string_view MultiDelims, TCharClass ControlClass) {
    const auto source = OpenRegularFile(FileName);
    if (!source) return false;
    return TokenListFromSource(List, *source, FileNamePart(FileName), SingleDelims, MultiDelims,
                               ControlClass);
}
