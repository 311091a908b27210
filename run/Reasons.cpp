// SPDX-License-Identifier: MIT
#include "run/Reasons.h"

#include <string_view>

namespace {

using nlohmann::json;

/// The pieces of a reason.
enum class R : std::uint8_t {
    Pairs,           // {n}: the pairs matched
    BothEmpty,       // {pairs}
    Differ,          // {pairs}, {t} {tword}, {r} {rword}
    TestedEnded,     // {pairs}, {words}: the tested list's, {r} {rword}
    ReferenceEnded,  // {pairs}, {words}: the reference list's, {t} {tword}
    Overflow,        // {pairs}, {t} {tword}, {r} {rword}
    WordsAfter,      // {n}: the words a list ends after
    ByteOrderMark,
    Quoted,            // {word}
    FirstBytesUnread,  // {n}: the bytes shown of a word read no further
    SpanUnread,        // {a} {b}: the bytes shown ...
    Span,              // {a} {b} {len}: the bytes shown of a word of {len}
    FirstBytes,        // {n} {len}
    Line,              // {name} {reason}
};

/// A piece's texts. One that tells a number has its forms split by '|':
/// English one|other, Czech one|few (2 to 4)|other.
constexpr TTextRow<R> kReasonTexts[] = {
    {R::Pairs, "{n} pair|{n} pairs", "shoda v {n} páru|shoda v {n} párech|shoda v {n} párech"},
    {R::BothEmpty,
     "{pairs} matched: both lists are empty, and a list without a word matches nothing",
     "{pairs}: oba seznamy jsou prázdné a seznam bez prvku se neshoduje s ničím"},
    {R::Differ,
     "{pairs} matched, then tested word {t} {tword} differs from reference word {r} {rword}",
     "{pairs}, potom se testovaný prvek {t} {tword} liší od prvku {r} {rword} výsledku"},
    {R::TestedEnded,
     "{pairs} matched, then the tested list ends after {words} while the reference list goes on "
     "with word {r} {rword}",
     "{pairs}, potom testovaný seznam končí po {words}, kdežto výsledek pokračuje prvkem {r} "
     "{rword}"},
    {R::ReferenceEnded,
     "{pairs} matched, then the reference list ends after {words} while the tested list goes on "
     "with word {t} {tword}",
     "{pairs}, potom výsledek končí po {words}, kdežto testovaný seznam pokračuje prvkem {t} "
     "{tword}"},
    {R::Overflow,
     "{pairs} matched, then converting tested word {t} {tword} or reference word {r} {rword} "
     "overflowed",
     "{pairs}, potom převod testovaného prvku {t} {tword} nebo prvku {r} {rword} výsledku "
     "přetekl"},
    {R::WordsAfter, "{n} word|{n} words", "{n} prvku|{n} prvcích|{n} prvcích"},
    {R::ByteOrderMark,
     " (the tested file begins with a UTF-8 byte-order mark, which is part of its first word)",
     " (testovaný soubor začíná značkou pořadí bajtů UTF-8, která je součástí jeho prvního "
     "prvku)"},
    {R::Quoted, "\"{word}\"", "„{word}“"},
    {R::FirstBytesUnread, " (its first {n} bytes, read no further)",
     " (první {n} bajt, dál nečteno)| (první {n} bajty, dál nečteno)| (prvních {n} bajtů, dál "
     "nečteno)"},
    {R::SpanUnread, " (bytes {a} to {b}, read no further)", " (bajty {a} až {b}, dál nečteno)"},
    {R::Span, " (bytes {a} to {b} of {len})", " (bajty {a} až {b} z {len})"},
    {R::FirstBytes, " (first {n} of {len} bytes)",
     " (první {n} z {len} bajtů)| (první {n} z {len} bajtů)| (prvních {n} z {len} bajtů)"},
    {R::Line, "\"{name}\": {reason}", "„{name}“: {reason}"},
};

/// The texts of a piece in one language, marked by the number they tell.
/// The bytes shown of a word: a few, never more than the cap.
std::int64_t Size(const TShownWord& Word) {
    return static_cast<std::int64_t>(Word.Bytes.size());
}

class TReasons {
public:
    explicit TReasons(TTextLanguage Language) : czech_(Language == TTextLanguage::Czech) {}

    /// Piece's text for a count of N: the form that N takes.
    [[nodiscard]] std::string_view Text(R Piece, std::int64_t N = 0) const {
        std::string_view forms =
            TextOf(kReasonTexts, Piece, czech_ ? TTextLanguage::Czech : TTextLanguage::English);
        std::size_t form = 0;
        if (czech_)
            form = N == 1 ? 0 : N >= 2 && N <= 4 ? 1 : 2;
        else
            form = N == 1 ? 0 : 1;
        for (; form > 0; --form) {
            const std::size_t bar = forms.find('|');
            if (bar == std::string_view::npos) break;
            forms.remove_prefix(bar + 1);
        }
        return forms.substr(0, forms.find('|'));
    }

    /// A piece that tells a count: the count in its form.
    [[nodiscard]] std::string Counted(R Piece, std::int64_t N) const {
        return FilledText(Text(Piece, N), {{"{n}", std::to_string(N)}});
    }

    /// A word between quotes, escaped as Kind says; a long one is cut (from
    /// where the pair first differs, when its first bytes would not show it)
    /// and the bytes shown told.
    [[nodiscard]] std::string Shown(const TShownWord& Word, TEscape Kind) const {
        std::string s = FilledText(Text(R::Quoted), {{"{word}", EscapedText(Word.Bytes, Kind)}});
        const std::string a = std::to_string(Word.From + 1);
        const std::string b = std::to_string(Word.From + Word.Bytes.size());
        const std::string length = std::to_string(Word.Length);
        if (!Word.Whole)
            // The reading stopped inside it: its length is not known.
            s += Word.From == 0 ? Counted(R::FirstBytesUnread, Size(Word))
                                : FilledText(Text(R::SpanUnread), {{"{a}", a}, {"{b}", b}});
        else if (Word.From > 0)
            s += FilledText(Text(R::Span), {{"{a}", a}, {"{b}", b}, {"{len}", length}});
        else if (Word.Length > Word.Bytes.size())
            s += FilledText(Text(R::FirstBytes, Size(Word)),
                            {{"{n}", std::to_string(Word.Bytes.size())}, {"{len}", length}});
        return s;
    }

private:
    bool czech_;
};

const char* StopName(TStopKind Stop) {
    switch (Stop) {
        case TStopKind::TestedEnded:
            return "tested_ended";
        case TStopKind::ReferenceEnded:
            return "reference_ended";
        default:
            return "differ";
    }
}

/// A word where a comparison stopped; null when none was reached.
json WordJson(const TShownWord& Word) {
    if (Word.Position < 0) return nullptr;
    json w{{"position", static_cast<std::int64_t>(Word.Position + 1)},
           {"word", Utf8Repaired(EscapedText(Word.Bytes, TEscape::Word))},
           {"length", static_cast<std::int64_t>(Word.Length)}};
    // Shown from a later byte: where the pair first differs.
    if (Word.From > 0) w["from"] = static_cast<std::int64_t>(Word.From + 1);
    return w;
}

}  // namespace

std::string ReasonText(const TCompareOutcome& o, std::int64_t TestedWords, TTextLanguage Language,
                       TEscape Words) {
    const TReasons texts(Language);
    const std::string pairs = texts.Counted(R::Pairs, o.Result < 0 ? 0 : o.Result);
    const std::string t = std::to_string(o.TestedPos + 1);
    const std::string r = std::to_string(o.ReferencePos + 1);
    switch (o.Stop) {
        case TStopKind::Match:
            // Both lists are empty; a list without a word matches nothing.
            return FilledText(texts.Text(R::BothEmpty), {{"{pairs}", pairs}});
        case TStopKind::TestedEnded:
            return FilledText(texts.Text(R::TestedEnded),
                              {{"{pairs}", pairs},
                               {"{words}", texts.Counted(R::WordsAfter, TestedWords)},
                               {"{r}", r},
                               {"{rword}", texts.Shown(o.ReferenceWord, Words)}});
        case TStopKind::Overflow:
            return FilledText(texts.Text(R::Overflow),
                              {{"{pairs}", pairs},
                               {"{t}", t},
                               {"{tword}", texts.Shown(o.TestedWord, Words)},
                               {"{r}", r},
                               {"{rword}", texts.Shown(o.ReferenceWord, Words)}});
        default:
            break;
    }
    std::string text =
        o.Stop == TStopKind::ReferenceEnded
            ? FilledText(texts.Text(R::ReferenceEnded),
                         {{"{pairs}", pairs},
                          {"{words}", texts.Counted(R::WordsAfter, o.ReferenceCount)},
                          {"{t}", t},
                          {"{tword}", texts.Shown(o.TestedWord, Words)}})
            : FilledText(texts.Text(R::Differ), {{"{pairs}", pairs},
                                                 {"{t}", t},
                                                 {"{tword}", texts.Shown(o.TestedWord, Words)},
                                                 {"{r}", r},
                                                 {"{rword}", texts.Shown(o.ReferenceWord, Words)}});
    // The file rules keep a byte-order mark: it is part of the first word.
    if (o.TestedWord.Position == 0 && o.TestedWord.Bytes.starts_with("\xEF\xBB\xBF"))
        text += texts.Text(R::ByteOrderMark);
    return text;
}

std::string ReasonLine(const TRunReport& Report, const TReferenceReport& Reference,
                       TTextLanguage Language) {
    return FilledText(TReasons(Language).Text(R::Line),
                      {{"{name}", Reference.Name},
                       {"{reason}", ReasonText(Reference.Outcome, Report.Words, Language)}});
}

std::vector<const TReferenceReport*> Mismatches(const TRunReport& Report) {
    std::vector<const TReferenceReport*> m;
    if (Report.End != TRunEnd::Compared && Report.End != TRunEnd::Overflow) return m;
    for (const TReferenceReport& r : Report.References)
        if (!r.Matches && r.Outcome.Stop != TStopKind::Overflow) m.push_back(&r);
    return m;
}

json OutcomeJson(const TRunReport& Report, const TReferenceReport& Reference) {
    const TCompareOutcome& o = Reference.Outcome;
    return {{"reference", Utf8Repaired(Reference.Name)},
            {"pairs", static_cast<std::int64_t>(o.Result)},
            {"stop", StopName(o.Stop)},
            {"tested_word", WordJson(o.TestedWord)},
            {"reference_word", WordJson(o.ReferenceWord)},
            {"text", Utf8Repaired(ReasonLine(Report, Reference, TTextLanguage::English))}};
}
