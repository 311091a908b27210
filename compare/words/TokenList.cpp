// SPDX-License-Identifier: MIT
#include "compare/words/TokenList.h"

#include "compare/files/FileSource.h"

namespace {

/// Text itself, or a copy when it lies in the list's own bytes, which move
/// as the list grows.
std::string_view Unaliased(const TWordArray& words, std::string_view text, std::string& copy) {
    if (!words.Holds(text.data())) return text;
    copy.assign(text);
    return copy;
}

/// Appends a piece: a first piece starts a word, any other goes on with the last one.
void Append(TWordArray& words, const TPiece& p) {
    if (p.First) {
        words.push_back(p.Bytes);
    } else {
        words.AppendToLast(p.Bytes.data(), p.Bytes.size());
    }
}

}  // namespace

void TokenListAddText(TTokenList& List, std::string_view Text, std::string_view SingleDelims,
                      std::string_view MultiDelims, TCharClass ControlClass) {
    TWordArray& words = List.Words;
    std::string copy;
    Text = Unaliased(words, Text, copy);
    // The last word is the current one: the reader goes on with it, and hands
    // back its end, empty or not.
    std::uint64_t current = 0;
    if (!words.empty()) {
        current = words.back().size();
        if (current == 0) words.pop_back();
    }
    TWordReader reader({SingleDelims, MultiDelims, ControlClass}, Text, current, true);
    for (TPiece p; reader.Next(p);) Append(words, p);
}

void TokenListFromString(TTokenList& List, std::string_view Text, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass) {
    std::string copy;
    Text = Unaliased(List.Words, Text, copy);
    List.Name = std::string(Name);
    List.Words.clear();
    TWordReader reader({SingleDelims, MultiDelims, ControlClass}, Text);
    for (TPiece p; reader.Next(p);) Append(List.Words, p);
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
    // Where the list stood when the current line began, its last word
    // unfinished or not: a line that cannot be read whole is not split.
    TWordArray::TMark lineStart = words.Mark();
    bool inWordAtLineStart = false;
    std::uint64_t lines = reader.LineStarts();
    bool inWord = false;
    for (TPiece p; reader.Next(p);) {
        if (reader.LineStarts() != lines) {
            lineStart = words.Mark();
            inWordAtLineStart = inWord;
            lines = reader.LineStarts();
        }
        Append(words, p);
        inWord = !p.Last;
    }
    switch (reader.End()) {
        case TReadEnd::Whole:
            return true;
        case TReadEnd::CloseFailed:
            // Every word stays, the last one without the trailing-empty rule.
            break;
        default:
            // The line just read is not split; the word that stood where it
            // began ends the list.
            if (reader.LineStarts() == lines) {
                words.Truncate(lineStart);
                inWord = inWordAtLineStart;
            }
            break;
    }
    if (!inWord) words.push_back({});
    if (reader.End() == TReadEnd::LineFailed) return false;
    throw EInOutError::FromOsError(reader.OsError());
}

bool TokenListFromFile(TTokenList& List, const std::string& FileName, std::string_view SingleDelims,
                       std::string_view MultiDelims, TCharClass ControlClass) {
    const auto source = OpenRegularFile(FileName);
    if (!source) return false;
    return TokenListFromSource(List, *source, FileNamePart(FileName), SingleDelims, MultiDelims,
                               ControlClass);
}
