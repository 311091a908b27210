// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "compare/bytes/SplitKernels.h"
#include "compare/words/TokenList.h"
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

/// The reader's next word, gathered from its pieces.
bool NextWord(TWordReader& r, std::string& word) {
    word.clear();
    for (TPiece p; r.Next(p);) {
        EXPECT_EQ(p.First, word.empty() && p.First) << "a first piece comes first";
        EXPECT_TRUE(p.Last || !p.Bytes.empty()) << "only a last piece is empty";
        word += p.Bytes;
        if (p.Last) return true;
    }
    return false;
}

TWords ReadAll(TWordReader& r) {
    TWords w;
    for (std::string s; NextWord(r, s);) w.push_back(s);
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
        std::string w;
        for (std::int64_t k = 0; k < handOut && NextWord(reader, w); ++k) {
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

TEST_P(EveryKernel, BitCountsAgreeWithOneBitAtATime) {
    // Random masks, dense and sparse, and ranges that begin and end inside a
    // window, on its edges, empty, and across many windows.
    std::mt19937_64 rng(17);
    std::vector<std::uint64_t> masks(9);
    const auto bit = [&](std::size_t i) { return (masks[i / 64] >> (i % 64)) & 1; };
    const split::TKernels& k = split::Kernels();
    for (int round = 0; round < 3000; ++round) {
        for (std::uint64_t& m : masks) {
            const std::uint64_t a = rng(), b = rng(), c = rng();
            m = round % 3 == 1 ? a & b & c : round % 3 == 2 ? a | b | c : a;
        }
        const std::size_t edges[] = {0, 1, 63, 64, 65, 127, 128, 200, 511, 575, 576};
        std::size_t from = round % 2 == 0 ? rng() % 577 : edges[rng() % std::size(edges)];
        std::size_t to = round % 5 == 0 ? edges[rng() % std::size(edges)] : rng() % 577;
        if (from > to && round % 7 != 0) std::swap(from, to);
        std::uint64_t bits = 0, starts = 0;
        for (std::size_t i = from; i < to; ++i) {
            bits += bit(i);
            starts += bit(i) == 0 && (i == 0 || bit(i - 1) == 1) ? 1 : 0;
        }
        SCOPED_TRACE(testing::Message() << from << ".." << to);
        EXPECT_EQ(k.CountBits(masks.data(), from, to), bits);
        EXPECT_EQ(k.CountStarts(masks.data(), from, to), starts);
    }
}

INSTANTIATE_TEST_SUITE_P(Loops, EveryKernel, testing::Values(0, 1, 2), KernelName);

TEST(WordReader, PiecesAndTheLineStartsBetweenThem) {
    // Under ccOrdinary a word goes on across lines: "b", "c" and "d" make one
    // word, handed out in three pieces with a line start before each of the
    // last two. A dropped CR cuts "efgh" in two.
    const std::string text = "a b\r\nc\r\nd ef\rgh\r\n";
    TMemorySource src(text, SIZE_MAX);
    TWordReader r({";", " ", ccOrdinary}, TTextMode::File, src, 4);
    struct TSeen {
        std::string Bytes;
        bool First, Last;
        std::uint64_t Lines;
        std::int64_t WordsAtLineStart;
    };
    std::vector<TSeen> seen;
    for (TPiece p; r.Next(p);)
        seen.push_back(
            {std::string(p.Bytes), p.First, p.Last, r.LineStarts(), r.WordsAtLineStart()});
    // Blocks "a b\r" "\nc\r\n" "d ef" "\rgh\r" "\n": a word ends in an empty last
    // piece where its end shows only in the next block.
    const std::vector<TSeen> expected = {
        {"a", true, true, 0, 0},  {"b", true, false, 0, 0},  {"c", false, false, 1, 1},
        {"d", false, true, 2, 1}, {"ef", true, false, 2, 1}, {"gh", false, false, 2, 1},
        {"", false, true, 2, 1},
    };
    EXPECT_EQ(seen.size(), expected.size());
    for (std::size_t k = 0; k < std::min(seen.size(), expected.size()); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(seen[k].Bytes, expected[k].Bytes);
        EXPECT_EQ(seen[k].First, expected[k].First);
        EXPECT_EQ(seen[k].Last, expected[k].Last);
        EXPECT_EQ(seen[k].Lines, expected[k].Lines);
        EXPECT_EQ(seen[k].WordsAtLineStart, expected[k].WordsAtLineStart);
    }
    EXPECT_EQ(r.End(), TReadEnd::Whole);
    EXPECT_EQ(r.Count(), 3);
}

TEST(WordReader, AWordLongerThanAnyBlockIsNeverGathered) {
    // One word of 1 MiB between two short ones, read in blocks of 4 KiB: every
    // piece lies in one block, and together they are the word.
    const std::string big(1 << 20, 'x');
    TMemorySource src("1 " + big + "\r\n2", SIZE_MAX);
    TWordReader r(kDefaults, TTextMode::File, src, 4096);
    std::string word;
    std::size_t pieces = 0;
    for (TPiece p; r.Next(p);) {
        EXPECT_LE(p.Bytes.size(), 4096u);
        if (p.First) word.clear();
        word += p.Bytes;
        ++pieces;
        if (p.Last && word.size() > 1) {
            EXPECT_EQ(word, big);
        }
    }
    EXPECT_GE(pieces, (1u << 20) / 4096);
    EXPECT_EQ(r.Count(), 3);
}

TEST(WordReader, RunsOfMultipleDelimitersSplitAsByteByByte) {
    // Long runs of spaces and NULs (control bytes) across windows and blocks,
    // broken by CR LF, byte 26 inside the run and at a line start.
    std::string text;
    std::mt19937 rng(3);
    for (int i = 0; i < 200; ++i) {
        text += std::string(rng() % 300, rng() % 2 ? ' ' : '\0');
        text += i % 7 == 0 ? "\r\n" : i % 11 == 0 ? "\x1A" : "";
        text += std::to_string(i);
    }
    text += "\r\n\x1A 99";
    for (std::size_t block : {1, 63, 64, 65, 4096}) {
        for (TCharClass cc : {ccOrdinary, ccSingleDelim, ccMultiDelim}) {
            SCOPED_TRACE(testing::Message() << "block " << block << " class " << int(cc));
            TMemorySource a(text, SIZE_MAX);
            TTokenList list;
            ASSERT_TRUE(TokenListFromSource(list, a, "", ";", " ", cc, block));
            TMemorySource b(text, 777);
            TWordReader r({";", " ", cc}, TTextMode::File, b, block);
            const TWords words = ReadAll(r);
            ASSERT_EQ(static_cast<std::int64_t>(words.size()), list.Count());
            for (std::size_t k = 0; k < words.size(); ++k)
                ASSERT_EQ(words[k], list.Words[static_cast<std::int64_t>(k)]);
        }
    }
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
    std::string wa, wb;
    ASSERT_TRUE(NextWord(ra, wa) && NextWord(rb, wb));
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
    ASSERT_TRUE(NextWord(ra, wa) && NextWord(rb, wb));
    EXPECT_EQ(wa, "255");
    EXPECT_EQ(wb, "955");
}

TEST(WordReader, SkipSameStopsShortOfWhatCouldOverflow) {
    auto skipped = [](const std::string& text, bool numeric) {
        TMemorySource sa(text, SIZE_MAX), sb(text, SIZE_MAX);
        TWordReader ra(kDefaults, TTextMode::File, sa), rb(kDefaults, TTextMode::File, sb);
        std::string w;
        EXPECT_TRUE(NextWord(ra, w) && NextWord(rb, w));
        return ra.SkipSame(rb, numeric).Words;
    };
    std::string plain = "0 ";
    for (int i = 0; i < 100; ++i) plain += "12 ";
    EXPECT_EQ(skipped(plain + "3e4933 5", true), 100);  // up to the exponent
    EXPECT_EQ(skipped(plain + "3e4933 5", false), 101);
    // A word of 5,000 digits could overflow without any exponent.
    EXPECT_EQ(skipped(plain + std::string(5000, '9') + " 1 2", true), 0);
    EXPECT_EQ(skipped(plain + std::string(5000, '9') + " 1 2", false), 102);

    // Only an 'e' or 'E' where an exponent can begin stops a numeric stretch:
    // after no letter of its word, before a sign, a digit or a CR (dropped, so
    // "1e\r5" reads as 1e5). Elsewhere a word with an 'e' is no number's.
    struct TCase {
        const char* Word;
        bool Stops;
    } const cases[] = {
        {"1e5", true},  {"1E+5", true}, {"2e-3", true},   {"1e\r5", true},   {"e5", true},
        {"-e5", true},  {".E-7", true}, {"1.e9", true},   {"7e\r\r+", true}, {"\re5", true},
        {"see", false}, {"the", false}, {"tree5", false}, {"Ee+5", false},   {"ae-3", false},
        {"1e", false},  {"1ex", false}, {"ben\r", false}, {"\351e5", true},  {"E.5", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.Word)));
        const std::string text = plain + c.Word + " 4 5 6";
        EXPECT_EQ(skipped(text, true), c.Stops ? 100 : 103);
        EXPECT_EQ(skipped(text, false), 103);
    }
    // A word of 1e5 against one of 1e05: the bytes differ anyway.
    {
        TMemorySource sa(plain + "1e5 4 5", SIZE_MAX), sb(plain + "1e05 4 5", SIZE_MAX);
        TWordReader ra(kDefaults, TTextMode::File, sa), rb(kDefaults, TTextMode::File, sb);
        std::string wa, wb;
        ASSERT_TRUE(NextWord(ra, wa) && NextWord(rb, wb));
        EXPECT_EQ(ra.SkipSame(rb, true).Words, 100);
        ASSERT_TRUE(NextWord(ra, wa) && NextWord(rb, wb));
        EXPECT_EQ(wa, "1e5");
        EXPECT_EQ(wb, "1e05");
    }
    // Text words with many an 'e' are skipped whole; the guard found after
    // them still holds.
    std::string text = "0 ";
    for (int i = 0; i < 200; ++i) text += i % 3 == 0 ? "eerie " : i % 3 == 1 ? "Elbe\r\n" : "e ";
    EXPECT_EQ(skipped(text + "3e9 1 2", true), 200);
}

TEST(WordReader, SkipSameWithManyReaders) {
    // Four readers of words 0 ... 299; the copies differ at words 255, 125
    // and 205: the stretch ends before the first of them, and every reader
    // moves past it.
    std::string base;
    for (int i = 0; i < 300; ++i) base += std::to_string(i) + (i % 10 == 9 ? "\r\n" : " ");
    auto changed = [&](int word) {
        std::string t = base;
        t[t.find(" " + std::to_string(word) + " ") + 1] = 'x';
        return t;
    };
    const std::vector<std::string> texts = {base, changed(255), changed(125), changed(205)};
    std::vector<std::unique_ptr<TMemorySource>> sources;
    std::vector<std::unique_ptr<TWordReader>> readers;
    for (const std::string& t : texts) {
        sources.push_back(std::make_unique<TMemorySource>(t, SIZE_MAX));
        readers.push_back(
            std::make_unique<TWordReader>(kDefaults, TTextMode::File, *sources.back()));
    }
    std::string w;
    for (auto& r : readers) ASSERT_TRUE(NextWord(*r, w));
    std::vector<TWordReader*> others;
    for (std::size_t k = 1; k < readers.size(); ++k) others.push_back(readers[k].get());

    const TWordReader::TSkipped s = readers[0]->SkipSame(others, false);
    EXPECT_EQ(s.Words, 124);
    EXPECT_EQ(s.NonEmpty, 124);
    EXPECT_EQ(s.LineStarts, 12u);
    EXPECT_EQ(s.WordsAtLineStart, 119);
    for (std::size_t k = 0; k < readers.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(readers[k]->Count(), 125);
        EXPECT_EQ(readers[k]->LineStarts(), 12u);
        EXPECT_EQ(readers[k]->WordsAtLineStart(), 120);
        ASSERT_TRUE(NextWord(*readers[k], w));
        EXPECT_EQ(w, k == 2 ? "x25" : "125");
    }
    // The three that still agree go on to word 205; the one-reader case is
    // the same skip.
    const std::vector<TWordReader*> two = {readers[1].get(), readers[3].get()};
    EXPECT_EQ(readers[0]->SkipSame(two, false).Words, 79);
    EXPECT_EQ(readers[2]->Count(), 126);  // not among them: it stays
    EXPECT_EQ(readers[0]->SkipSame(*readers[3], false).Words, 0);
    ASSERT_TRUE(NextWord(*readers[0], w) && NextWord(*readers[1], w));
    EXPECT_EQ(readers[0]->SkipSame(*readers[1], false).Words, 49);

    // Nothing moves unless every reader is clear to skip: one of them in the
    // middle of a word (a piece handed out, its end not yet) holds all back.
    std::string longWord = "1 " + std::string(100, 'y') + " " + base;
    TMemorySource la(longWord, SIZE_MAX), lb(longWord, SIZE_MAX), lc(longWord, SIZE_MAX);
    TWordReader ra(kDefaults, TTextMode::File, la), rb(kDefaults, TTextMode::File, lb),
        rc(kDefaults, TTextMode::File, lc, 64);
    ASSERT_TRUE(NextWord(ra, w) && NextWord(rb, w) && NextWord(rc, w));
    TPiece p;
    ASSERT_TRUE(rc.Next(p));
    ASSERT_FALSE(p.Last);
    const std::vector<TWordReader*> withRc = {&rb, &rc};
    EXPECT_EQ(ra.SkipSame(withRc, false).Words, 0);
    EXPECT_EQ(ra.Count(), 1);
    EXPECT_EQ(rb.Count(), 1);
    ASSERT_TRUE(NextWord(ra, w));
    EXPECT_EQ(w, std::string(100, 'y'));
    // And with no others there is nothing to skip.
    EXPECT_EQ(ra.SkipSame(std::span<TWordReader* const>(), false).Words, 0);
}

TEST_P(EveryKernel, SkippingLeavesTheWordsAndLinesAsRead) {
    // A reader that skips what it shares with two others, word by word
    // between skips, against one that reads every word: each word after a
    // skip is the same word, with the same count and line starts, on random
    // files with exponents, CRs, LFs and end-of-file marks, across blocks.
    std::mt19937 rng(5);
    const std::string alphabet = "ee5+-1 ;\r\naE."s;
    for (int round = 0; round < 300; ++round) {
        std::string text(200 + rng() % 3000, ' ');
        for (char& c : text) c = rng() % 3 != 0 ? alphabet[rng() % alphabet.size()] : 'x';
        // Now and then an end-of-file mark, where a line begins or not.
        if (round % 5 == 0) text.insert(rng() % text.size(), rng() % 2 ? "\n\x1A" : "\x1A");
        std::string other = text, third = text;
        if (round % 2 == 0) other[rng() % other.size()] = '7';
        if (round % 3 == 0) third[rng() % third.size()] = ';';
        const TSplitSettings s{";", " ", static_cast<TCharClass>(1 + round % 2)};
        const std::size_t block = 64 + rng() % 2000;
        const bool numeric = round % 4 < 2;
        SCOPED_TRACE(testing::Message() << "round " << round << " block " << block);
        TMemorySource sa(text, SIZE_MAX), sb(other, SIZE_MAX), sc(third, SIZE_MAX),
            sp(text, SIZE_MAX);
        TWordReader a(s, TTextMode::File, sa, block), b(s, TTextMode::File, sb, block),
            c(s, TTextMode::File, sc, block), plain(s, TTextMode::File, sp, block);
        std::string wa, wb, wc, wp;
        std::int64_t skipped = 0;
        while (NextWord(a, wa)) {
            ASSERT_TRUE(NextWord(plain, wp));
            ASSERT_EQ(wa, wp);
            ASSERT_EQ(a.Count(), plain.Count());
            ASSERT_EQ(a.LineStarts(), plain.LineStarts());
            ASSERT_EQ(a.WordsAtLineStart(), plain.WordsAtLineStart());
            // The others keep step while they read the same words.
            if (!NextWord(b, wb) || !NextWord(c, wc) || wb != wa || wc != wa) break;
            TWordReader* const others[] = {&b, &c};
            const TWordReader::TSkipped k = a.SkipSame(others, numeric);
            skipped += k.Words;
            for (std::int64_t i = 0; i < k.Words; ++i) ASSERT_TRUE(NextWord(plain, wp));
            ASSERT_EQ(b.Count(), a.Count());
        }
        if (round % 6 == 1 && round % 5 != 0) {
            EXPECT_GT(skipped, 0);
        }
    }
}
