// SPDX-License-Identifier: MIT
#include "compare/check/Explain.h"

namespace {

/// A word as `words` prints it, between double quotes; a long one is cut and
/// its length told.
std::string ShownWord(const TShownWord& word) {
    // Sizes told below count the word's own bytes, not the escaped text: a byte 0x0A prints as
    // four characters but counts as one.
    std::string s = '"' + EscapeWord(word.Bytes) + '"';
    // The reading stopped inside it: its length is not known.
    if (!word.Whole)
        return s + " (its first " + std::to_string(word.Bytes.size()) + " bytes, read no further)";
    // Reached only for a word read to its end, so Length is final here.
    if (word.Length > word.Bytes.size())
        s += " (first " + std::to_string(word.Bytes.size()) + " of " + std::to_string(word.Length) +
             " bytes)";
    return s;
}

std::string Plural(std::int64_t n, const char* one, const char* many) {
    // Zero takes the plural form, as in "0 pairs".
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::string EscapeWord(std::string_view Word) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s;
    s.reserve(Word.size());
    for (const char ch : Word) {
        // Plain char may be signed: 0xE9 would turn negative, and the shift below would index
        // before kHex.
        const auto c = static_cast<unsigned char>(ch);
        // Tested ahead of the printable range, which includes the backslash; doubling it keeps a
        // literal \x41 in a word apart from an escaped byte.
        if (c == '\\') {
            s += "\\\\";
        } else if (c >= 0x20 && c <= 0x7E) {
            s += ch;
        } else {
            s += "\\x";
            // High half first: 0xE9 gives 14 and 9, so "\xe9".
            s += kHex[c >> 4];
            s += kHex[c & 15];
        }
    }
    return s;
}

std::string ExplainText(const TCompareOutcome& o, std::int64_t TestedWords) {
    // Expects an outcome that stopped short of a match: Result then counts the equal pairs, while
    // a match holds -1.
    std::string text = Plural(o.Result, "pair", "pairs") + " matched, then ";
    switch (o.Stop) {
        case TStopKind::TestedEnded:
            return text + "the tested list ends after " + Plural(TestedWords, "word", "words") +
                   " while the reference list goes on with word " +
                   std::to_string(o.ReferencePos + 1) + ' ' + ShownWord(o.ReferenceWord);
        case TStopKind::ReferenceEnded:
            // This count can exceed the matched pairs, since empty words passed over still count
            // as words.
            return text + "the reference list ends after " +
                   Plural(o.ReferenceCount, "word", "words") +
                   " while the tested list goes on with word " + std::to_string(o.TestedPos + 1) +
                   ' ' + ShownWord(o.TestedWord);
        case TStopKind::Overflow:
            // The verdict covers an overflow on either side, so both words are named. Positions
            // count from 0 and print from 1: TestedPos 2 is word 3.
            return text + "converting tested word " + std::to_string(o.TestedPos + 1) + ' ' +
                   ShownWord(o.TestedWord) + " or reference word " +
                   std::to_string(o.ReferencePos + 1) + ' ' + ShownWord(o.ReferenceWord) +
                   " overflowed";
        default:
            return text + "tested word " + std::to_string(o.TestedPos + 1) + ' ' +
                   ShownWord(o.TestedWord) + " differs from reference word " +
                   std::to_string(o.ReferencePos + 1) + ' ' + ShownWord(o.ReferenceWord);
    }
}
