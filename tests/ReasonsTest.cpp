// SPDX-License-Identifier: MIT
// Why a comparison did not match, in English and Czech from one table: each
// outcome made by hand, both texts checked whole; and the outcome as JSON.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/Reasons.h"

namespace {

using nlohmann::json;

/// A word shown whole, at Position (from 0).
TShownWord Word(std::int64_t Position, std::string Bytes) {
    TShownWord w;
    w.Position = Position;
    w.Length = Bytes.size();
    w.Bytes = std::move(Bytes);
    return w;
}

/// A word of Length bytes, of which Bytes are shown from byte From (from 0);
/// Whole false: the reading stopped inside it.
TShownWord Cut(std::int64_t Position, std::string Bytes, std::uint64_t Length,
               std::uint64_t From = 0, bool Whole = true) {
    TShownWord w = Word(Position, std::move(Bytes));
    w.Length = Length;
    w.From = From;
    w.Whole = Whole;
    return w;
}

TCompareOutcome Outcome(std::int64_t Pairs, TStopKind Stop, TShownWord Tested, TShownWord Reference,
                        std::int64_t ReferenceCount = -1) {
    TCompareOutcome o;
    o.Result = Pairs;
    o.Stop = Stop;
    o.TestedPos = Tested.Position;
    o.ReferencePos = Reference.Position;
    o.TestedWord = std::move(Tested);
    o.ReferenceWord = std::move(Reference);
    o.ReferenceCount = ReferenceCount;
    return o;
}

struct Case {
    const char* What;
    TCompareOutcome Outcome;
    std::int64_t TestedWords;
    std::string English;
    std::string Czech;
};

TEST(Reasons, EachOutcomeInBothLanguages) {
    const std::string a64(64, 'a');
    const Case cases[] = {
        {"two words differ", Outcome(2, TStopKind::Differ, Word(2, "5"), Word(2, "6")), 3,
         "2 pairs matched, then tested word 3 \"5\" differs from reference word 3 \"6\"",
         "shoda v 2 párech, potom se testovaný prvek 3 „5“ liší od prvku 3 „6“ výsledku"},
        {"one pair, the tested list ends after one word",
         Outcome(1, TStopKind::TestedEnded, TShownWord{}, Word(1, "-8")), 1,
         "1 pair matched, then the tested list ends after 1 word while the reference list goes "
         "on with word 2 \"-8\"",
         "shoda v 1 páru, potom testovaný seznam končí po 1 prvku, kdežto výsledek pokračuje "
         "prvkem 2 „-8“"},
        {"the reference list ends after three words",
         Outcome(3, TStopKind::ReferenceEnded, Word(3, "x"), TShownWord{}, 3), 5,
         "3 pairs matched, then the reference list ends after 3 words while the tested list goes "
         "on with word 4 \"x\"",
         "shoda v 3 párech, potom výsledek končí po 3 prvcích, kdežto testovaný seznam pokračuje "
         "prvkem 4 „x“"},
        {"the tested list ends after five words",
         Outcome(5, TStopKind::TestedEnded, TShownWord{}, Word(5, "y")), 5,
         "5 pairs matched, then the tested list ends after 5 words while the reference list goes "
         "on with word 6 \"y\"",
         "shoda v 5 párech, potom testovaný seznam končí po 5 prvcích, kdežto výsledek pokračuje "
         "prvkem 6 „y“"},
        {"both lists empty", Outcome(-1, TStopKind::Match, TShownWord{}, TShownWord{}), 0,
         "0 pairs matched: both lists are empty, and a list without a word matches nothing",
         "shoda v 0 párech: oba seznamy jsou prázdné a seznam bez prvku se neshoduje s ničím"},
        {"overflow", Outcome(0, TStopKind::Overflow, Word(0, "1e4933"), Word(0, "1")), 1,
         "0 pairs matched, then converting tested word 1 \"1e4933\" or reference word 1 \"1\" "
         "overflowed",
         "shoda v 0 párech, potom převod testovaného prvku 1 „1e4933“ nebo prvku 1 „1“ výsledku "
         "přetekl"},
        {"long words: first bytes, and bytes from where they differ",
         Outcome(0, TStopKind::Differ, Cut(0, a64, 100), Cut(0, a64, 300, 64)), 1,
         ("0 pairs matched, then tested word 1 \"" + a64 +
          "\" (first 64 of 100 bytes) differs "
          "from reference word 1 \"" +
          a64 + "\" (bytes 65 to 128 of 300)"),
         ("shoda v 0 párech, potom se testovaný prvek 1 „" + a64 +
          "“ (prvních 64 z 100 bajtů) "
          "liší od prvku 1 „" +
          a64 + "“ (bajty 65 až 128 z 300) výsledku")},
        {"words read no further: a few bytes, a span",
         Outcome(0, TStopKind::Differ, Cut(0, "ab", 2, 0, false), Cut(0, "cd", 70, 68, false)), 1,
         "0 pairs matched, then tested word 1 \"ab\" (its first 2 bytes, read no further) differs "
         "from reference word 1 \"cd\" (bytes 69 to 70, read no further)",
         "shoda v 0 párech, potom se testovaný prvek 1 „ab“ (první 2 bajty, dál nečteno) liší od "
         "prvku 1 „cd“ (bajty 69 až 70, dál nečteno) výsledku"},
        {"one byte read, of three",
         Outcome(0, TStopKind::Differ, Cut(0, "a", 1, 0, false), Cut(0, "abc", 9)), 1,
         "0 pairs matched, then tested word 1 \"a\" (its first 1 bytes, read no further) differs "
         "from reference word 1 \"abc\" (first 3 of 9 bytes)",
         "shoda v 0 párech, potom se testovaný prvek 1 „a“ (první 1 bajt, dál nečteno) liší od "
         "prvku 1 „abc“ (první 3 z 9 bajtů) výsledku"},
        {"a byte-order mark opens the tested file",
         Outcome(0, TStopKind::Differ,
                 Word(0,
                      "\xEF\xBB\xBF"
                      "1"),
                 Word(0, "1")),
         1,
         "0 pairs matched, then tested word 1 \"\\xef\\xbb\\xbf1\" differs from reference word 1 "
         "\"1\" (the tested file begins with a UTF-8 byte-order mark, which is part of its first "
         "word)",
         "shoda v 0 párech, potom se testovaný prvek 1 „\\xef\\xbb\\xbf1“ liší od prvku 1 „1“ "
         "výsledku (testovaný soubor začíná značkou pořadí bajtů UTF-8, která je součástí jeho "
         "prvního prvku)"},
        {"a word that holds the texts' own markers stays as it is",
         Outcome(0, TStopKind::Differ, Word(0, "{rword}"), Word(0, "{pairs}")), 1,
         "0 pairs matched, then tested word 1 \"{rword}\" differs from reference word 1 "
         "\"{pairs}\"",
         "shoda v 0 párech, potom se testovaný prvek 1 „{rword}“ liší od prvku 1 „{pairs}“ "
         "výsledku"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ReasonText(c.Outcome, c.TestedWords, TTextLanguage::English), c.English);
        EXPECT_EQ(ReasonText(c.Outcome, c.TestedWords, TTextLanguage::Czech), c.Czech);
    }
}

TEST(Reasons, TheLineNamesTheResultAndTheJsonHoldsTheEnglishLine) {
    TRunReport report;
    report.End = TRunEnd::Compared;
    report.Words = 2;
    report.References = {
        {"Řešení 1", Outcome(2, TStopKind::Match, TShownWord{}, TShownWord{}), true},
        {"Řešení 2", Outcome(0, TStopKind::Differ, Word(0, "12"), Cut(0, "-8", 5, 3)), false},
        {"big", Outcome(0, TStopKind::Overflow, Word(0, "1e4933"), Word(0, "1")), false},
    };
    // Only what did not match and did not overflow has a reason.
    const std::vector<const TReferenceReport*> m = Mismatches(report);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], &report.References[1]);
    EXPECT_EQ(ReasonLine(report, *m[0], TTextLanguage::English),
              "\"Řešení 2\": 0 pairs matched, then tested word 1 \"12\" differs from reference "
              "word 1 \"-8\" (bytes 4 to 5 of 5)");
    EXPECT_EQ(ReasonLine(report, *m[0], TTextLanguage::Czech),
              "„Řešení 2“: shoda v 0 párech, potom se testovaný prvek 1 „12“ liší od prvku 1 „-8“ "
              "(bajty 4 až 5 z 5) výsledku");
    EXPECT_EQ(
        OutcomeJson(report, *m[0]),
        json({{"reference", "Řešení 2"},
              {"pairs", 0},
              {"stop", "differ"},
              {"tested_word", {{"position", 1}, {"word", "12"}, {"length", 2}}},
              {"reference_word", {{"position", 1}, {"word", "-8"}, {"length", 5}, {"from", 4}}},
              {"text", ReasonLine(report, *m[0], TTextLanguage::English)}}));

    // A run that did not compare tells no reason.
    report.End = TRunEnd::ReferenceFailed;
    EXPECT_TRUE(Mismatches(report).empty());
}

TEST(Reasons, TheJudgesWordsShowEveryByteThatIsNotAscii) {
    const TCompareOutcome o = Outcome(0, TStopKind::Differ, Word(0, "é"), Word(0, "e"));
    EXPECT_EQ(
        ReasonText(o, 1, TTextLanguage::English, TEscape::Bytes),
        "0 pairs matched, then tested word 1 \"\\xc3\\xa9\" differs from reference word 1 \"e\"");
    EXPECT_EQ(ReasonText(o, 1, TTextLanguage::English),
              "0 pairs matched, then tested word 1 \"é\" differs from reference word 1 \"e\"");
}

}  // namespace
