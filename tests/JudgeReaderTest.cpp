// SPDX-License-Identifier: MIT
// The judges' reading: tokens and blanks handed out in pieces, with their
// lines, on every splitting loop the processor has.

#include "compare/judging/JudgeReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "compare/bytes/SplitKernels.h"
#include "util/MemorySource.h"

namespace {

/// Runs F once with each splitting loop built in and runnable here.
template <class F>
void ForEachKernel(F f) {
    // The choice made by UseKernel is state shared by the whole process, so f takes no argument
    // and simply runs whatever is selected at that moment.
    for (std::size_t k = 0; k < split::KernelCount(); ++k) {
        SCOPED_TRACE(split::KernelAt(k).Name);
        split::UseKernel(k);
        f();
    }
    // An ASSERT that fails inside f returns from f alone, so the remaining loops still run and
    // this call is still reached.
    split::UseKernel(SIZE_MAX);
}

// The defaulted comparison covers both fields, so two token lists are equal only when the bytes
// and the starting lines agree.
struct TToken {
    std::string Bytes;
    std::uint64_t Line;
    bool operator==(const TToken&) const = default;
};

/// The tokens as the rules read: maximal runs of bytes that are not blanks,
/// each with the line (counting LF) of its first byte.
std::vector<TToken> Model(std::string_view text, TJudgeBlanks blanks) {
    std::vector<TToken> tokens;
    std::uint64_t line = 1;
    bool in = false;
    for (const char c : text) {
        if (IsJudgeBlank(blanks, static_cast<unsigned char>(c))) {
            in = false;
            if (c == '\n') ++line;
        } else {
            // The line is stored once, when a run begins; later bytes of the run only extend
            // Bytes.
            if (!in) tokens.push_back({{}, line});
            tokens.back().Bytes += c;
            in = true;
        }
    }
    return tokens;
}

/// The tokens as the reader hands them out, each piece no longer than a block.
std::vector<TToken> Read(std::string text, TJudgeBlanks blanks, std::size_t chunk,
                         std::size_t block, std::uint64_t* lines = nullptr) {
    TMemorySource source(std::move(text), chunk);
    TJudgeReader r(source, blanks, block);
    std::vector<TToken> tokens;
    while (r.SkipBlanks()) {
        // SkipBlanks has just stopped at the first byte of a token, so Line() here is the line
        // that the model stores for it.
        tokens.push_back({{}, r.Line()});
        std::string_view piece;
        // TokenPiece gets the same flag back on each call, so it has to live across the calls for
        // one token and start as false for the next.
        for (bool last = false; r.TokenPiece(piece, last);) {
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), block);
            // Joining the pieces makes the result independent of where the reader cut the token,
            // which lets one expected list serve all chunk and block sizes.
            tokens.back().Bytes += piece;
        }
    }
    EXPECT_EQ(r.Error(), 0);
    // Taken after the last blank, so line feeds behind the last token are counted as well.
    if (lines != nullptr) *lines = r.Line();
    return tokens;
}

}  // namespace

TEST(JudgeBlanks, EachJudgeHasItsOwnSet) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // never end.
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        const bool six = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        // The two sets differ only in \v and \f, which belong to a token under Testlib4.
        const bool four = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        EXPECT_EQ(IsJudgeBlank(TJudgeBlanks::Ascii6, b), six) << c;
        EXPECT_EQ(IsJudgeBlank(TJudgeBlanks::Testlib4, b), four) << c;
    }
}

// The byte classes built from a table give, on every loop, a bit exactly for
// the bytes that the table does not append: whether the loop compares bytes
// (few listed, control bytes among them) or looks them up.
TEST(ByteClassesFromTable, EveryLoopMarksExactlyTheListedBytes) {
    // The base class goes to the control bytes 0 to 31 first and the listed bytes are written
    // after it, so a listed byte wins. Everything else stays acAppend, the one class that gets no
    // bit.
    auto table = [](std::initializer_list<int> listed, std::uint8_t base, std::uint8_t cls) {
        std::vector<std::uint8_t> t(256, split::acAppend);
        for (int c = 0; c < 32; ++c) t[static_cast<std::size_t>(c)] = base;
        for (const int c : listed) t[static_cast<std::size_t>(c)] = cls;
        return t;
    };
    const struct {
        const char* What;
        std::vector<std::uint8_t> Table;
    } cases[] = {
        {"six blanks", table({9, 10, 11, 12, 13, 32}, split::acAppend, split::acMulti)},
        {"four blanks", table({9, 10, 13, 32}, split::acAppend, split::acMulti)},
        {"LF alone", table({10}, split::acAppend, split::acMulti)},
        {"nine listed bytes",
         table({1, 2, 3, 4, 5, 6, 7, 8, 33}, split::acAppend, split::acSingle)},
        {"control bytes multiple but one",
         table({0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 29, 30, 31},
               split::acMulti, split::acMulti)},
        {"nothing listed", table({}, split::acAppend, split::acMulti)},
    };
    // The seed is fixed, so a failure repeats with the same bytes.
    std::mt19937 random(7);
    // 4133 bytes are 64 full words of 64 bits and 37 bits more, so the longest run also ends
    // inside a word.
    std::string bytes(4096 + 37, '\0');
    // The first 256 bytes hold each byte value once; random bytes alone could leave one out.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i < 256 ? i : random() % 256);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        std::uint8_t actions[256];
        std::copy(c.Table.begin(), c.Table.end(), actions);
        const split::TByteClasses classes(actions);
        ForEachKernel([&] {
            for (const std::size_t n : {std::size_t{1}, std::size_t{63}, std::size_t{64},
                                        std::size_t{100}, bytes.size()}) {
                // One bit for each byte, rounded up to whole words: 64 bytes need 1 word, 100 need
                // 2 and 4133 need 65.
                std::vector<std::uint64_t> masks((n + 63) / 64, 0);
                split::Kernels().SpecialMasks(
                    classes, reinterpret_cast<const unsigned char*>(bytes.data()), n, masks.data());
                for (std::size_t i = 0; i < n; ++i) {
                    // Byte i is bit i % 64 of word i / 64, lowest bit first, so byte 70 is bit 6
                    // of word 1. Bits past n in the last word are not looked at.
                    const bool marked = ((masks[i / 64] >> (i % 64)) & 1) != 0;
                    ASSERT_EQ(marked,
                              actions[static_cast<unsigned char>(bytes[i])] != split::acAppend)
                        << "byte " << i << " of " << n;
                }
            }
        });
    }
}

TEST(JudgeReader, TokensAndLinesAsTheRulesRead) {
    const std::string longToken(5000, 'x');
    const std::string longBlanks = std::string(300, ' ') + std::string(200, '\n') + "\t\r";
    const std::string texts[] = {
        "",
        "   \n\t ",
        "12 -8\n3.5\n",
        "a;b a;;b 1,5",
        std::string("1\0"
                    "2 \x1a\n42",
                    8),
        "a\rb c\r\nd",
        "v\vf\fw",  // two tokens for testlib, four for the default validator
        "\xEF\xBB\xBF"
        "a",
        "x" + longBlanks + "y" + longToken + "\n\n" + longToken + "z",
        "no end of line",
    };
    std::mt19937 random(11);
    std::vector<std::string> all(std::begin(texts), std::end(texts));
    for (int k = 0; k < 20; ++k) {
        std::string s(random() % 3000, '\0');
        for (char& c : s) c = "ab \n\t\r\v\f\0\x1a"[random() % 10];
        all.push_back(s);
    }
    ForEachKernel([&] {
        for (const std::string& text : all) {
            SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
            for (const TJudgeBlanks blanks : {TJudgeBlanks::Ascii6, TJudgeBlanks::Testlib4}) {
                const std::vector<TToken> expected = Model(text, blanks);
                const auto lf =
                    static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
                for (const std::size_t chunk : {1, 3, 64, 4096}) {
                    for (const std::size_t block : {64, 65, 4096 + 64}) {
                        std::uint64_t lines = 0;
                        ASSERT_EQ(Read(text, blanks, chunk, block, &lines), expected)
                            << "chunk " << chunk << ", block " << block;
                        EXPECT_EQ(lines, lf + 1);
                    }
                }
            }
        }
    });
}

TEST(JudgeReader, BlankPiecesHoldEveryBlankByte) {
    const std::string text = " \t\n" + std::string(200, '\n') + "a\v\f\r b\n";
    TMemorySource source(text, 7);
    TJudgeReader r(source, TJudgeBlanks::Ascii6, 64);
    std::string blanks, tokens;
    std::string_view piece;
    for (;;) {
        while (r.BlankPiece(piece)) blanks += piece;
        // Both tokens are one byte long, so a single piece holds the whole token and SkipToken has
        // no more bytes to drop from the sums.
        bool last = false;
        if (!r.TokenPiece(piece, last)) break;
        tokens += piece;
        r.SkipToken();
    }
    EXPECT_EQ(blanks, " \t\n" + std::string(200, '\n') + "\v\f\r \n");
    EXPECT_EQ(tokens, "ab");
    // The text has 1 + 200 + 1 line feeds, and counting starts at 1.
    EXPECT_EQ(r.Line(), 203u);
}

TEST(JudgeReader, AByteOrderMarkIsPassedOverOnlyWhole) {
    // The mark counts only as three whole bytes at the very start, and only once: a cut one, one
    // behind a space and a second one stay in the token.
    const struct {
        std::string Text;
        std::string First;
    } cases[] = {
        {"\xEF\xBB\xBF"
         "a b",
         "a"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB"
         "a",
         "\xEF\xBB"
         "a"},
        {"\xEF", "\xEF"},
        {" \xEF\xBB\xBF"
         "a",
         "\xEF\xBB\xBF"
         "a"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Text));
        // Chunks of 1 and 2 bytes spread the mark over several reads, so the reader must gather
        // bytes before it can decide.
        for (const std::size_t chunk : {1, 2, 64}) {
            TMemorySource source(c.Text, chunk);
            TJudgeReader r(source, TJudgeBlanks::Testlib4, 64);
            // Called before anything is read, since the mark is passed over only at the start of
            // the input.
            r.SkipBom();
            std::string first;
            // With the mark alone there is no token, and first stays empty as that case expects.
            if (r.SkipBlanks()) {
                std::string_view piece;
                for (bool last = false; r.TokenPiece(piece, last);) first += piece;
            }
            EXPECT_EQ(first, c.First);
        }
    }
}

TEST(JudgeReader, AFailedReadEndsTheInputAndIsTold) {
    for (const std::size_t failAt : {0, 1, 5, 100}) {
        SCOPED_TRACE(failAt);
        TMemorySource source(std::string(50, 'a') + ' ' + std::string(100, 'b'), 3, failAt);
        TJudgeReader r(source, TJudgeBlanks::Ascii6, 64);
        std::string seen;
        while (r.SkipBlanks()) {
            std::string_view piece;
            for (bool last = false; r.TokenPiece(piece, last);) seen += piece;
        }
        EXPECT_EQ(r.Error(), EIO);
        // Bytes before the failure are still handed out. The 50 a's and the space take 51 bytes,
        // so failing at 100 leaves 50 + 49 = 99 token bytes, and failing at 5 leaves 5.
        EXPECT_EQ(seen.size(), std::min<std::size_t>(failAt, 50) + (failAt > 51 ? failAt - 51 : 0));
        // The source is closed exactly once, also when the read failed.
        EXPECT_EQ(source.closes_, 1);
    }
    // A close that fails after the last byte is a failure too.
    TMemorySource closing("a b", 64, SIZE_MAX, EIO, EBADF);
    TJudgeReader r(closing, TJudgeBlanks::Ascii6, 64);
    while (r.SkipBlanks()) r.SkipToken();
    // The reader closes the source itself at the end of the input. No read fails here, so the
    // error can only be the one given for the close.
    EXPECT_EQ(r.Error(), EBADF);
}

TEST(CountLineFeeds, EveryLoopCountsAsStdCount) {
    std::mt19937 random(3);
    std::string s(10000, '\0');
    // About a quarter of the bytes are line feeds; plain random bytes would give only one in 256.
    for (char& c : s) c = static_cast<char>(random() % 4 == 0 ? '\n' : random() % 256);
    ForEachKernel([&] {
        // The lengths lie just below, at and just above 4096, and a length of 0 must count
        // nothing.
        for (const std::size_t n : {0, 1, 64, 4095, 4096, 4097, 10000}) {
            const auto* p = reinterpret_cast<const unsigned char*>(s.data());
            EXPECT_EQ(detail::CountLineFeeds(p, n),
                      static_cast<std::uint64_t>(std::count(s.begin(), s.begin() + n, '\n')))
                << n;
        }
    });
}
