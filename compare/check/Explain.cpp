// SPDX-License-Identifier: MIT
#include "compare/check/Explain.h"

#include "compare/text/Utf8.h"

namespace {

/// A word as `words` prints it, between double quotes; a long one is cut and
/// its length told.
std::string ShownWord(const TShownWord& word) {
    std::string s = '"' + EscapeWord(word.Bytes) + '"';
    // The reading stopped inside it: its length is not known.
    if (!word.Whole)
        return s + " (its first " + std::to_string(word.Bytes.size()) + " bytes, read no further)";
    if (word.Length > word.Bytes.size())
        s += " (first " + std::to_string(word.Bytes.size()) + " of " + std::to_string(word.Length) +
             " bytes)";
    return s;
}

std::string Plural(std::int64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

}  // namespace

std::string EscapeWord(std::string_view Word) {
    return EscapedText(Word, TEscape::Bytes);
}

std::string ExplainText(const TCompareOutcome& o, std::int64_t TestedWords) {
    std::string text = Plural(o.Result, "pair", "pairs") + " matched, then ";
    switch (o.Stop) {
        case TStopKind::TestedEnded:
            return text + "the tested list ends after " + Plural(TestedWords, "word", "words") +
                   " while the reference list goes on with word " +
                   std::to_string(o.ReferencePos + 1) + ' ' + ShownWord(o.ReferenceWord);
        case TStopKind::ReferenceEnded:
            return text + "the reference list ends after " +
                   Plural(o.ReferenceCount, "word", "words") +
                   " while the tested list goes on with word " + std::to_string(o.TestedPos + 1) +
                   ' ' + ShownWord(o.TestedWord);
        case TStopKind::Overflow:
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
