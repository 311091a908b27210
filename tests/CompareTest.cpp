// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare/check/Compare.h"
#include "compare/extended/Extended.h"
#include "model/ListCompare.h"

using namespace std::string_literals;

namespace {

// Checks the word comparers and the token list comparison against tables of expected results. The
// word pairs serve twice: once for the three comparers that answer yes or no, and once for the
// verdicts of CompareWords and TWordPair, where a pair fed in random pieces must be judged like
// the whole words. The list cases run with each of the three comparers, and a recording comparer
// then shows which words are compared and in what order. Numeric overflow has its own tests
// because it leaves CompareNumeric and CompareTokenLists as an exception rather than a result.
struct TPairCase {
    std::string A, B;
    bool Exact, NoCase, Numeric;
};

// The flags are the answers of CompareExact, CompareNoCase and CompareNumeric, in that order. For
// "12" and "12.0" the bytes differ, so the first two are false, while both words convert to 12. A
// leading blank is skipped in a number but a trailing one makes the word no number, so " 5" equals
// 5 and "5 " does not.
const TPairCase kPairs[] = {
    {"12", "12.0", false, false, true},
    {"12", "1,2E1", false, false, true},
    {"12", "120e-1", false, false, true},
    {"-8", "-8,0", false, false, true},
    {"0.1", "0,10", false, false, true},
    {"abc", "ABC", false, true, false},
    {"\xE8"
     "aj",
     "\xC8"
     "AJ",
     false, false, false},  // čaj / ČAJ in code page 1250
    {"a,b", "a.b", false, false, true},
    {",", "0", false, false, true},
    {".", "0", false, false, true},
    {"e5", "0", false, false, true},
    {" 5", "5", false, false, true},
    {"5 ", "5", false, false, false},
    {"", "", true, true, true},
    {"", "0", false, false, false},
    {"-0", "0", false, false, true},
    {"1e5120", "2e6000", false, false, true},
    {"1e5120", "-1e5120", false, false, false},
    {"a\0b"s, "a\0c"s, false, false, false},
    {"5\0x"s, "5", false, false, true},  // the conversion stops at a zero byte
    {"a\0x"s, "a\0x"s, true, true, true},
    {"AbC", "aBc", false, true, false},  // the numeric comparer ignores the case option
    {"1.00000000000000000001", "1", false, false, true},
};

/// The pair given to TWordPair in pieces cut at random places: common bytes
/// in steps, then the longer word's rest in steps.
TPairVerdict InPieces(TCompareMode mode, const TTolerance* tolerance, std::string_view t,
                      std::string_view r, std::mt19937& rng) {
    TWordPair pair(mode, tolerance);
    return FeedInPieces(pair, t, r, [&](std::size_t left) {
        // Half of the pieces are 1 to 3 bytes long, the others up to 5000, cut down to what is
        // left. A piece is never empty while bytes remain, so the feeding always moves on.
        return std::min<std::size_t>(left, 1 + rng() % (rng() % 2 ? 3 : 5000));
    });
}

/// Tested word t against every one of refs at once, as the streaming
/// comparison gives them: the tested word in pieces cut at random, each piece
/// handed to every pair in steps of its own, the pairs sharing one conversion
/// of the tested word; each pair's verdict and reference overflow.
std::vector<std::pair<TPairVerdict, bool>> Shared(TCompareMode mode, const TTolerance* tolerance,
                                                  std::string_view t,
                                                  const std::vector<std::string>& refs,
                                                  std::mt19937& rng) {
    TTestedNumber number;
    std::vector<TWordPair> pairs(refs.size(), TWordPair(mode, tolerance, number));
    for (TWordPair& pair : pairs) pair.Begin();
    number.Begin();
    for (std::size_t at = 0; at < t.size();) {
        const std::size_t size = std::min<std::size_t>(t.size() - at, 1 + rng() % 9);
        const std::string_view piece = t.substr(at, size);
        number.Piece(piece);
        for (std::size_t k = 0; k < refs.size(); ++k) {
            const std::string_view r = refs[k];
            const std::size_t common = r.size() > at ? std::min(size, r.size() - at) : 0;
            for (std::size_t i = 0; i < common;) {
                const std::size_t n = std::min<std::size_t>(common - i, 1 + rng() % 4);
                pairs[k].Both(piece.data() + i, r.data() + at + i, n);
                i += n;
            }
            pairs[k].TestedOnly(piece.substr(common));
        }
        number.EndPiece();
        at += size;
    }
    std::vector<std::pair<TPairVerdict, bool>> verdicts;
    for (std::size_t k = 0; k < refs.size(); ++k) {
        if (refs[k].size() > t.size())
            pairs[k].ReferenceOnly(std::string_view(refs[k]).substr(t.size()));
        verdicts.emplace_back(pairs[k].End(), pairs[k].ReferenceOverflows());
    }
    return verdicts;
}

TTokenList List(const std::vector<std::string>& words) {
    TTokenList l;
    for (const auto& w : words) l.Words.push_back(w);
    return l;
}

// Expected is -1 for equal lists, otherwise the number of words that matched before the lists
// parted. Ignored empty words are not counted: {"", ""} against {"12", "-8"} gives 0, not 2.
struct TListCase {
    std::vector<std::string> Tested, Reference;
    bool IgnoreEmpty;
    std::int64_t Expected;
};

const TListCase kLists[] = {
    {{"12", "-8"}, {"12", "-8"}, true, -1},
    {{"-8", "12"}, {"12", "-8"}, true, 0},
    {{"12"}, {"12", "-8"}, true, 1},
    {{"12", "-8", "5"}, {"12", "-8"}, true, 2},
    {{"12", "", "-8"}, {"12", "-8"}, true, -1},
    {{"12", "", "-8"}, {"12", "-8"}, false, 1},
    {{"12", "-8", ""}, {"12", "-8"}, true, -1},
    {{"12", "-8", ""}, {"12", "-8"}, false, 2},
    {{"", ""}, {"12", "-8"}, true, 0},
    {{}, {}, true, -1},
    {{}, {}, false, -1},
    {{}, {"12"}, true, 0},
    {{}, {"12"}, false, 0},
    {{"12", "-8"}, {"", "12", "", "", "-8", ""}, true, -1},
    {{"", ""}, {""}, true, -1},
    {{"", ""}, {""}, false, 1},
};

std::vector<std::pair<std::string, std::string>> gCalls;
bool Recording(std::string_view a, std::string_view b) {
    gCalls.emplace_back(a, b);
    return a == b;
}

}  // namespace

// Swapping the words must not change the answer. No pair in the table overflows, because
// CompareNumeric would then throw instead of returning a bool.
TEST(WordComparers, TableOfPairsBothWaysRound) {
    for (const auto& c : kPairs) {
        SCOPED_TRACE(testing::PrintToString(c.A) + " vs " + testing::PrintToString(c.B));
        EXPECT_EQ(CompareExact(c.A, c.B), c.Exact);
        EXPECT_EQ(CompareExact(c.B, c.A), c.Exact);
        EXPECT_EQ(CompareNoCase(c.A, c.B), c.NoCase);
        EXPECT_EQ(CompareNoCase(c.B, c.A), c.NoCase);
        EXPECT_EQ(CompareNumeric(c.A, c.B), c.Numeric);
        EXPECT_EQ(CompareNumeric(c.B, c.A), c.Numeric);
    }
}

TEST(TWordPair, PiecesCutAnywhereJudgeAsTheWholeWords) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& c : kPairs) pairs.emplace_back(c.A, c.B);
    const std::string nines(5000, '9');
    pairs.insert(pairs.end(), {
                                  {nines, nines},                       // overflows on both sides
                                  {nines + "x", nines + "x"},           // no number: equal bytes
                                  {nines + "x", nines + "y"},           // ... unequal bytes
                                  {"1" + nines, "1" + nines + "0e-1"},  // both overflow
                                  {"0." + nines, "0," + nines},
                                  {"0." + nines, "0," + nines + "0"},
                                  {"0." + nines + "8", "0." + nines + "9"},  // rounds alike
                                  {"5", "5" + std::string(3000, '\0') + "junk"},
                                  {std::string(4000, 'a'), std::string(4000, 'A')},
                                  {"1e4933", "1e4933"},
                              });
    // The relative part is zero on purpose: it scales with the reference word, so with another
    // value the swapped calls below could rightly give a different verdict.
    const TTolerance tolerance{WordToNumber("0.5").Value, WordToNumber("0").Value};
    // The fixed seed repeats the same cuts on each run.
    std::mt19937 rng(9);
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(testing::PrintToString(a.substr(0, 20)) + " vs " +
                     testing::PrintToString(b.substr(0, 20)));
        for (TCompareMode mode :
             {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
            // The cast gives both list elements one type; a bare nullptr beside a pointer would
            // leave the type of the braced list undeducible.
            for (const TTolerance* t : {static_cast<const TTolerance*>(nullptr), &tolerance}) {
                const TPairVerdict whole = CompareWords(mode, t, a, b);
                EXPECT_EQ(CompareWords(mode, t, b, a), whole);
                for (int round = 0; round < 20; ++round) {
                    EXPECT_EQ(InPieces(mode, t, a, b, rng), whole);
                    EXPECT_EQ(InPieces(mode, t, b, a, rng), whole);
                }
            }
        }
        // The comparers are that comparison of whole words.
        EXPECT_EQ(CompareExact(a, b),
                  CompareWords(TCompareMode::Exact, nullptr, a, b) == TPairVerdict::Equal);
        // CompareNumeric has no such check here, since it throws for pairs such as "1e4933" twice,
        // where CompareWords returns a verdict.
        EXPECT_EQ(CompareNoCase(a, b),
                  CompareWords(TCompareMode::NoCase, nullptr, a, b) == TPairVerdict::Equal);
    }
    // The words differ by 0.45, which is inside the absolute tolerance of 0.5 but unequal without
    // one.
    EXPECT_EQ(CompareWords(TCompareMode::Numeric, &tolerance, "1.25", "1.7"), TPairVerdict::Equal);
    EXPECT_EQ(CompareWords(TCompareMode::Numeric, nullptr, "1.25", "1.7"), TPairVerdict::Unequal);
}

TEST(TWordPair, PairsSharingTheTestedConversionJudgeAsEachAlone) {
    // References that part from the tested word at every place, in any order
    // within one piece: later, earlier, at its end, past it, not at all.
    const std::string nines(300, '9');
    const std::vector<std::string> tested = {
        "123456789", "1,5e3", "0.1000", "-7", "", "1e4933", "x12", "1" + nines, "12e-1",
    };
    std::vector<std::string> refs = {"123456780",  "1234",   "12x",  "123456789",
                                     "1234567890", "1.5E3",  "1500", "0,1",
                                     "0.1001",     "-7.0",   "-",    "",
                                     "1e4933",     "1e4932", "x12",  "1" + nines + "0e-1",
                                     "1.2"};
    for (const auto& c : kPairs) {
        refs.push_back(c.A);
        refs.push_back(c.B);
    }
    const TTolerance tolerance{WordToNumber("0.5").Value, WordToNumber("0").Value};
    std::mt19937 rng(25);
    for (const std::string& t : tested) {
        SCOPED_TRACE(testing::PrintToString(t.substr(0, 20)));
        for (TCompareMode mode :
             {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
            for (const TTolerance* tol : {static_cast<const TTolerance*>(nullptr), &tolerance}) {
                for (int round = 0; round < 10; ++round) {
                    const auto got = Shared(mode, tol, t, refs, rng);
                    for (std::size_t k = 0; k < refs.size(); ++k) {
                        SCOPED_TRACE(testing::PrintToString(refs[k].substr(0, 20)));
                        TWordPair alone(mode, tol);
                        const TPairVerdict whole = CompareWords(mode, tol, t, refs[k]);
                        (void)FeedInPieces(alone, t, refs[k],
                                           [](std::size_t left) { return left; });
                        EXPECT_EQ(got[k].first, whole);
                        EXPECT_EQ(got[k].second, alone.ReferenceOverflows());
                    }
                }
            }
        }
    }
}

// An overflowing word throws even when the other word is empty or no number at all, so neither
// side may cut the conversion of the other short.
TEST(WordComparers, NumericOverflowRaisesOnEitherSide) {
    for (const char* other : {"5", "abc", "1e4933", ""}) {
        SCOPED_TRACE(other);
        EXPECT_THROW((void)CompareNumeric("1e4933", other), EOverflow);
        EXPECT_THROW((void)CompareNumeric(other, "1e4933"), EOverflow);
    }
    try {
        (void)CompareNumeric("1e4933", "1");
    } catch (const EOverflow& e) {
        // Compares the characters of the message, not the pointers.
        EXPECT_STREQ(e.what(), "Floating point overflow");
    }
}

// The words are chosen so that the three comparers agree on them, which lets one expected value
// serve for each.
TEST(CompareTokenLists, TableForEveryComparer) {
    for (const auto& c : kLists) {
        const TTokenList t = List(c.Tested);
        const TTokenList r = List(c.Reference);
        for (TWordCompare cmp :
             std::initializer_list<TWordCompare>{CompareExact, CompareNoCase, CompareNumeric}) {
            EXPECT_EQ(CompareTokenLists(t, r, cmp, c.IgnoreEmpty), c.Expected)
                << testing::PrintToString(c.Tested) << " vs " << testing::PrintToString(c.Reference)
                << " ignore " << c.IgnoreEmpty;
        }
    }
}

// With empty words ignored, "1" and "2" match and "x" meets "y". Result is therefore 2, while both
// positions are 3 because they index the lists with their empty words included.
TEST(CompareTokenLists, CallsTheComparerTestedFirstAndStopsAtTheFirstMismatch) {
    gCalls.clear();
    const TTokenList t = List({"1", "", "2", "x", "3"});
    const TTokenList r = List({"1", "2", "", "y", "3"});
    const TCompareStop stop = CompareTokenListsAt(t, r, Recording, true);
    EXPECT_EQ(stop.Result, 2);
    EXPECT_EQ(stop.TestedPos, 3);
    EXPECT_EQ(stop.ReferencePos, 3);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"1", "1"}, {"2", "2"}, {"x", "y"}};
    // The pair of "3" is missing from the log, which proves that the walk ended at the mismatch.
    EXPECT_EQ(gCalls, expected);
    // Nothing is compared once a list has run out.
    gCalls.clear();
    EXPECT_EQ(CompareTokenLists(List({"1"}), List({"1", "2"}), Recording, false), 1);
    EXPECT_EQ(gCalls.size(), 1u);
}

// The first pair matches, so the exception comes from the middle of the walk.
TEST(CompareTokenLists, OverflowLeavesTheListsAsTheyWere) {
    const TTokenList t = List({"1", "1e4933"});
    const TTokenList r = List({"1", "2"});
    EXPECT_THROW((void)CompareTokenLists(t, r, CompareNumeric, true), EOverflow);
    EXPECT_EQ(t.Words[1], "1e4933");
}
