// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/StreamCompare.h"
#include "model/ListCompare.h"
#include "util/MemorySource.h"

namespace {

const TSplitSettings kDefaults{";", " ", ccMultiDelim};

TTokenList Split(const std::string& text) {
    TTokenList l;
    TokenListFromString(l, text, "r", ";", " ", ccMultiDelim);
    return l;
}

/// A reference file held in memory, read anew at each opening.
TStreamReference FileRef(const std::string& text, bool ignoreEmpty = true) {
    TStreamReference r;
    r.Open = [text](int*) { return std::make_unique<TMemorySource>(text, 5); };
    r.IgnoreEmpty = ignoreEmpty;
    return r;
}

TStreamReference ListRef(const TTokenList& list, bool ignoreEmpty = true) {
    TStreamReference r;
    r.List = &list;
    r.IgnoreEmpty = ignoreEmpty;
    return r;
}

TStreamOptions Options(TCompareMode mode) {
    TStreamOptions o;
    o.Mode = mode;
    return o;
}

TStreamResult Stream(const std::string& tested, const std::vector<TStreamReference>& refs,
                     TCompareMode mode = TCompareMode::Numeric, std::size_t failAt = SIZE_MAX) {
    TMemorySource src(tested, 3, failAt);
    TStreamOptions options;
    options.Mode = mode;
    options.ShownBytes = 4;
    options.BlockSize = 16;
    return CompareStream(src, kDefaults, refs, options);
}

}  // namespace

TEST(CompareStream, EachReferenceStopsWhereTheStoredComparisonDoes) {
    const TTokenList a = Split("12 -8");
    const TTokenList b = Split("-8 12");
    const TTokenList c = Split("12 -8 5 longword");
    const TStreamResult r =
        Stream("12 -8,0\r\n", {ListRef(a), ListRef(b), ListRef(c), FileRef("12;;-8 7")});
    EXPECT_TRUE(r.Loaded);
    EXPECT_EQ(r.Count, 2);
    ASSERT_EQ(r.Outcomes.size(), 4u);
    EXPECT_EQ(r.Outcomes[0].Stop, TStopKind::Match);
    EXPECT_EQ(r.Outcomes[0].Result, -1);

    EXPECT_EQ(r.Outcomes[1].Stop, TStopKind::Differ);
    EXPECT_EQ(r.Outcomes[1].Result, 0);
    EXPECT_EQ(r.Outcomes[1].TestedWord.Bytes, "12");
    EXPECT_EQ(r.Outcomes[1].ReferenceWord.Bytes, "-8");

    EXPECT_EQ(r.Outcomes[2].Stop, TStopKind::TestedEnded);
    EXPECT_EQ(r.Outcomes[2].Result, 2);
    EXPECT_EQ(r.Outcomes[2].TestedPos, 2);
    EXPECT_EQ(r.Outcomes[2].ReferencePos, 2);
    EXPECT_EQ(r.Outcomes[2].ReferenceWord.Bytes, "5");

    // The empty word of ";;" is passed over; the file's words are kept to four bytes.
    EXPECT_EQ(r.Outcomes[3].Stop, TStopKind::TestedEnded);
    EXPECT_EQ(r.Outcomes[3].ReferencePos, 3);

    const TStreamResult longer = Stream("12 -8 5 longword2", {ListRef(c), FileRef("12 -8")});
    EXPECT_EQ(longer.Outcomes[0].Stop, TStopKind::Differ);
    EXPECT_EQ(longer.Outcomes[0].TestedWord.Bytes, "long");
    EXPECT_EQ(longer.Outcomes[0].TestedWord.Length, 9u);
    EXPECT_EQ(longer.Outcomes[1].Stop, TStopKind::ReferenceEnded);
    EXPECT_EQ(longer.Outcomes[1].ReferenceCount, 2);
    EXPECT_EQ(longer.Outcomes[1].TestedPos, 2);
}

TEST(CompareStream, AnOverflowEndsOnlyItsOwnComparison) {
    const TTokenList big = Split("12 1e4933");
    const TTokenList ok = Split("12 -8 3");
    const TStreamResult r = Stream("12 -8 3", {ListRef(big), ListRef(ok)});
    EXPECT_EQ(r.Outcomes[0].Stop, TStopKind::Overflow);  // the reference word overflows
    EXPECT_EQ(r.Outcomes[1].Stop, TStopKind::Match);     // the other comparison goes on
    const TStreamResult o = Stream("12 1e4933 3", {ListRef(ok), ListRef(big)});
    EXPECT_EQ(o.Outcomes[0].Stop, TStopKind::Overflow);  // the tested word overflows
    EXPECT_EQ(o.Outcomes[1].Stop, TStopKind::Overflow);
    EXPECT_EQ(o.Count, 3);  // the file is still read to its end
    // Letter case and exact comparers never convert.
    EXPECT_EQ(Stream("12 1e4933 3", {ListRef(big)}, TCompareMode::Exact).Outcomes[0].Stop,
              TStopKind::ReferenceEnded);
}

TEST(CompareStream, AReadFailingInsideALineTakesBackThatLine) {
    // Lines "1 2" | "3 x": the stored list ends "1", "2", "" when the read
    // fails inside line 2, so a comparison that stopped in line 2 goes on
    // again from its start, even one against a file read further.
    const std::string tested = "1 2\r\n3 x\r\n";
    const TTokenList same = Split("1 2");
    const TStreamResult r =
        Stream(tested, {ListRef(same), FileRef("1 2 3 4"), ListRef(same, false)},
               TCompareMode::Numeric, 8);
    EXPECT_FALSE(r.Loaded);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(r.Outcomes[0].Stop, TStopKind::Match);
    EXPECT_EQ(r.Outcomes[1].Stop, TStopKind::TestedEnded);
    EXPECT_EQ(r.Outcomes[1].ReferencePos, 2);
    EXPECT_EQ(r.Outcomes[1].ReferenceWord.Bytes, "3");
    EXPECT_EQ(r.Outcomes[2].Stop, TStopKind::ReferenceEnded);  // "" counts without the flag
    EXPECT_EQ(r.Outcomes[2].TestedPos, 2);

    // Where a line begins the failed read is the end-of-file test's: raised.
    EXPECT_THROW((void)Stream(tested, {ListRef(same)}, TCompareMode::Numeric, 5), EInOutError);
}

TEST(CompareStream, AReferenceFileThatFailsIsReportedWithItsIndexAndReason) {
    const TTokenList same = Split("1 2");
    TStreamReference missing;
    missing.Open = [](int* error) {
        *error = ENOENT;
        return std::unique_ptr<TByteSource>();
    };
    TStreamReference failing;  // inside a word: the words end early
    failing.Open = [](int*) { return std::make_unique<TMemorySource>("1 2 3 4 5", 2, 3, EIO); };
    TStreamReference failingAtLineStart;  // the end-of-file test's read: raised
    failingAtLineStart.Open = [](int*) {
        return std::make_unique<TMemorySource>("1 2\r\n3 4 5", 5, 5, EACCES);
    };
    const struct {
        const char* What;
        const TStreamReference& Ref;
        int OsError;
    } cases[] = {{"missing", missing, ENOENT},
                 {"failing", failing, EIO},
                 {"failing at a line start", failingAtLineStart, EACCES}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            (void)Stream("1 2 3 4 5", {ListRef(same), c.Ref});
            ADD_FAILURE() << "no EReferenceFailure";
        } catch (const EReferenceFailure& e) {
            EXPECT_EQ(e.Index, 1u);
            EXPECT_EQ(e.OsError, c.OsError);
        }
    }
}

TEST(CompareStream, EqualFilesMatchAtAnyBlockSize) {
    // Long equal stretches are paired in bulk: the result is as word by word.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += std::to_string(i % 977) + (i % 8 == 7 ? "\r\n" : " ");
    std::string changed = text;
    changed[text.size() / 2] = changed[text.size() / 2] == '1' ? '2' : '1';
    for (TCompareMode mode : {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
        TMemorySource src(text, 4096);
        const TStreamResult same =
            CompareStream(src, kDefaults, {FileRef(text), FileRef(changed)}, Options(mode));
        EXPECT_EQ(same.Count, 20000);
        EXPECT_EQ(same.Outcomes[0].Stop, TStopKind::Match);
        EXPECT_EQ(same.Outcomes[1].Stop, TStopKind::Differ);
        const TTokenList t = Split(text);
        TTokenList c;
        TokenListFromString(c, changed, "c", ";", " ", ccMultiDelim);
        const TCompareStop stop = CompareTokenListsAt(t, c, ComparerOf(mode), true);
        EXPECT_EQ(same.Outcomes[1].Result, stop.Result);
        EXPECT_EQ(same.Outcomes[1].TestedPos, stop.TestedPos);
    }
}
