// SPDX-License-Identifier: MIT
#include "compare/check/Explain.h"

namespace {

/// A word between double quotes, escaped as Kind says; a long one is cut
/// (from where the pair first differs, when its first bytes would not show
/// it) and the bytes shown told.
std::string ShownWord(const TShownWord& word, TEscape Kind) {
    std::string s = '"' + EscapedText(word.Bytes, Kind) + '"';
    const std::string shown = word.From == 0 ? std::string()
                                             : "bytes " + std::to_string(word.From + 1) + " to " +
                                                   std::to_string(word.From + word.Bytes.size());
    // The reading stopped inside it: its length is not known.
    if (!word.Whole)
        return s +
               (shown.empty() ? " (its first " + std::to_string(word.Bytes.size()) + " bytes"
                              : " (" + shown) +
               ", read no further)";
    if (!shown.empty()) return s + " (" + shown + " of " + std::to_string(word.Length) + ")";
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

std::string ExplainText(const TCompareOutcome& o, std::int64_t TestedWords, TEscape Words) {
    const auto shown = [Words](const TShownWord& w) { return ShownWord(w, Words); };
    std::string text = Plural(o.Result < 0 ? 0 : o.Result, "pair", "pairs") + " matched, then ";
    switch (o.Stop) {
        case TStopKind::Match:
            // Both lists are empty; a list without a word matches nothing.
            return Plural(o.Result < 0 ? 0 : o.Result, "pair", "pairs") +
                   " matched: both lists are empty, and a list without a word matches nothing";
        case TStopKind::TestedEnded:
            return text + "the tested list ends after " + Plural(TestedWords, "word", "words") +
                   " while the reference list goes on with word " +
                   std::to_string(o.ReferencePos + 1) + ' ' + shown(o.ReferenceWord);
        case TStopKind::ReferenceEnded:
            text += "the reference list ends after " + Plural(o.ReferenceCount, "word", "words") +
                    " while the tested list goes on with word " + std::to_string(o.TestedPos + 1) +
                    ' ' + shown(o.TestedWord);
            break;
        case TStopKind::Overflow:
            return text + "converting tested word " + std::to_string(o.TestedPos + 1) + ' ' +
                   shown(o.TestedWord) + " or reference word " +
                   std::to_string(o.ReferencePos + 1) + ' ' + shown(o.ReferenceWord) +
                   " overflowed";
        default:
            text += "tested word " + std::to_string(o.TestedPos + 1) + ' ' + shown(o.TestedWord) +
                    " differs from reference word " + std::to_string(o.ReferencePos + 1) + ' ' +
                    shown(o.ReferenceWord);
            break;
    }
    // The file rules keep a byte-order mark: it is part of the first word.
    if (o.TestedWord.Position == 0 && o.TestedWord.Bytes.starts_with("\xEF\xBB\xBF"))
        text +=
            " (the tested file begins with a UTF-8 byte-order mark, which is part of its first "
            "word)";
    return text;
}
