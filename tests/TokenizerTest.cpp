// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "compare/SplitKernels.h"
#include "compare/TokenList.h"
#include "util/MemorySource.h"

using namespace std::string_literals;
using TWords = std::vector<std::string>;

namespace {

/// Runs the test body once with each splitting loop the processor has.
class EveryKernel : public testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        if (GetParam() >= split::KernelCount()) GTEST_SKIP() << "not on this processor";
        split::UseKernel(GetParam());
    }
    void TearDown() override { split::UseKernel(SIZE_MAX); }
};

std::string KernelName(const testing::TestParamInfo<std::size_t>& info) {
    return "loop" + std::to_string(info.param);
}

TWords ReadAll(TWordReader& r) {
    TWords w;
    for (std::string_view s; r.Next(s);) w.emplace_back(s);
    return w;
}

const TSplitSettings kDefaults{";", " ", ccMultiDelim};

}  // namespace

// Counting without storing agrees with the stored list on random files, under
// every class and delimiter set (few delimiters, and more than the byte
// compares take), whatever the block and read sizes; and so does a count
// that starts after some words were handed out.
TEST_P(EveryKernel, CountingAgreesWithTheStoredList) {
    std::mt19937 rng(11);
    const std::string alphabet = "ab12 ;,.-\t\r\n\x1A\x00\xE8\xFF"s;
    const std::string delimPool =
        " ;,.-\t\xE8\xFF"
        "ab12"s;
    for (int round = 0; round < 1500; ++round) {
        std::string text(rng() % 400, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        std::string single, multi;
        for (int k = static_cast<int>(rng() % 4); k > 0; --k)
            single += delimPool[rng() % delimPool.size()];
        for (int k = static_cast<int>(rng() % (round % 3 == 0 ? 14 : 5)); k > 0; --k)
            multi += delimPool[rng() % delimPool.size()];
        const TSplitSettings s{single, multi, static_cast<TCharClass>(rng() % 3)};
        const std::size_t block = 1 + rng() % 150;
        const std::size_t chunk = 1 + rng() % 200;
        SCOPED_TRACE(testing::Message() << "round " << round << " text "
                                        << testing::PrintToString(text) << " block " << block);

        TMemorySource stored(text, chunk);
        TTokenList list;
        ASSERT_TRUE(TokenListFromSource(list, stored, "", single, multi, s.ControlClass, block));
        TMemorySource counted(text, chunk);
        EXPECT_EQ(CountWords(s, TTextMode::File, counted), list.Count());

        // Some words handed out, the rest counted.
        TMemorySource mixed(text, chunk);
        TWordReader reader(s, TTextMode::File, mixed, block);
        const auto handOut = static_cast<std::int64_t>(rng() % 5);
        std::string_view w;
        for (std::int64_t k = 0; k < handOut && reader.Next(w); ++k) {
            EXPECT_EQ(w, list.Words[k]);
        }
        EXPECT_EQ(reader.CountRest(), list.Count());

        // As a string: the same words as the stored string split.
        TTokenList fromString;
        TokenListFromString(fromString, text, "", single, multi, s.ControlClass);
        TMemorySource asString(text, chunk);
        EXPECT_EQ(CountWords(s, TTextMode::String, asString), fromString.Count());
    }
}

TEST_P(EveryKernel, LongInputsAcrossWholeBlocks) {
    // Many full 64-byte chunks: words, CR LF lines, empty words and dropped
    // CRs at every offset of a chunk.
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += std::to_string(i * 7919 % 100003);
        text += i % 13 == 0 ? "\r\n" : i % 17 == 0 ? ";;" : i % 5 == 0 ? "  " : " ";
        if (i % 97 == 0) text += "a\rb ";
    }
    for (TCharClass cc : {ccOrdinary, ccSingleDelim, ccMultiDelim}) {
        const TSplitSettings s{";", " ", cc};
        TMemorySource a(text, SIZE_MAX);
        TTokenList list;
        ASSERT_TRUE(TokenListFromSource(list, a, "", ";", " ", cc, 4096));
        TMemorySource b(text, 1000);
        TWordReader reader(s, TTextMode::File, b, 777);
        TWords words = ReadAll(reader);
        ASSERT_EQ(static_cast<std::int64_t>(words.size()), list.Count());
        for (std::size_t k = 0; k < words.size(); ++k)
            ASSERT_EQ(words[k], list.Words[static_cast<std::int64_t>(k)]) << "word " << k;
        TMemorySource c(text, 333);
        EXPECT_EQ(CountWords(s, TTextMode::File, c), list.Count()) << "class " << int(cc);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, EveryKernel, testing::Values(0, 1, 2), KernelName);

TEST(WordReader, LineStartsAndTheWordThatStoodThere) {
    // Under ccOrdinary a word goes on across lines: at the start of line 3
    // the current word is "bc" (from lines 2 and 3 joined).
    const std::string text = "a b\r\nc\r\nd e";
    TMemorySource src(text, SIZE_MAX);
    TWordReader r({";", " ", ccOrdinary}, TTextMode::File, src);
    std::string_view w;
    ASSERT_TRUE(r.Next(w));
    EXPECT_EQ(w, "a");
    EXPECT_EQ(r.LineStarts(), 0u);
    ASSERT_TRUE(r.Next(w));
    EXPECT_EQ(w, "bcd");
    EXPECT_EQ(r.LineStarts(), 2u);
    EXPECT_EQ(r.WordsAtLineStart(), 1);
    EXPECT_EQ(r.LineStartWord(), "bc");
    ASSERT_TRUE(r.Next(w));
    EXPECT_EQ(w, "e");
    EXPECT_FALSE(r.Next(w));
    EXPECT_EQ(r.Count(), 3);
}

TEST(WordReader, ReadFailingInsideALineWhileCounting) {
    // Lines "1 2" | "3 4" | "5": a failure inside line 2 leaves the words of
    // line 1 and the empty word its CR began.
    const std::string text = "1 2\r\n3 4\r\n5";
    for (std::size_t chunk : {1, 3, 64}) {
        TMemorySource src(text, chunk, 7);
        bool failed = false;
        EXPECT_EQ(CountWords(kDefaults, TTextMode::File, src, &failed), 3) << chunk;
        EXPECT_TRUE(failed);
        EXPECT_EQ(src.closes_, 1);
        // At a line start the failure is the end-of-file test's: raised.
        TMemorySource atLine(text, chunk, 5);
        EXPECT_THROW((void)CountWords(kDefaults, TTextMode::File, atLine), EInOutError);
    }
    // In a string every failed read is raised.
    TMemorySource str(text, 2, 3);
    EXPECT_THROW((void)CountWords(kDefaults, TTextMode::String, str), EInOutError);
}

TEST(WordReader, SkipSamePairsTheWordsOfEqualStretches) {
    std::string a;
    for (int i = 0; i < 300; ++i) a += std::to_string(i) + (i % 10 == 9 ? "\r\n" : " ");
    std::string b = a;
    const std::size_t diff = a.find(" 255 ") + 1;
    b[diff] = '9';  // "955" in place of "255"
    TMemorySource sa(a, SIZE_MAX), sb(b, SIZE_MAX);
    TWordReader ra(kDefaults, TTextMode::File, sa), rb(kDefaults, TTextMode::File, sb);
    std::string_view wa, wb;
    ASSERT_TRUE(ra.Next(wa) && rb.Next(wb));
    const TWordReader::TSkipped s = ra.SkipSame(rb, false);
    // Words 1 to 254 are the same; the stretch stops before the differing
    // word. Lines end after words 9, 19, ... 249.
    EXPECT_EQ(s.Words, 254);
    EXPECT_EQ(s.NonEmpty, 254);
    EXPECT_EQ(s.LineStarts, 25u);
    EXPECT_EQ(s.WordsAtLineStart, 249);
    EXPECT_EQ(ra.Count(), 255);
    EXPECT_EQ(rb.Count(), 255);
    EXPECT_EQ(ra.LineStarts(), 25u);
    EXPECT_EQ(ra.WordsAtLineStart(), 250);
    ASSERT_TRUE(ra.Next(wa) && rb.Next(wb));
    EXPECT_EQ(wa, "255");
    EXPECT_EQ(wb, "955");
}

TEST(WordReader, SkipSameStopsShortOfWhatCouldOverflow) {
    auto skipped = [](const std::string& text, bool numeric) {
        TMemorySource sa(text, SIZE_MAX), sb(text, SIZE_MAX);
        TWordReader ra(kDefaults, TTextMode::File, sa), rb(kDefaults, TTextMode::File, sb);
        std::string_view w;
        EXPECT_TRUE(ra.Next(w) && rb.Next(w));
        return ra.SkipSame(rb, numeric).Words;
    };
    std::string plain = "0 ";
    for (int i = 0; i < 100; ++i) plain += "12 ";
    EXPECT_EQ(skipped(plain + "3e4933 5", true), 100);  // up to the exponent
    EXPECT_EQ(skipped(plain + "3e4933 5", false), 101);
    // A word of 5,000 digits could overflow without any exponent.
    EXPECT_EQ(skipped(plain + std::string(5000, '9') + " 1 2", true), 0);
    EXPECT_EQ(skipped(plain + std::string(5000, '9') + " 1 2", false), 102);
}
