// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "compare/pieces/Pieces.h"

namespace {

/// Two byte strings of one length, and where they first differ exactly and
/// letter case aside (their length when they do not).
struct TFoldCase {
    std::string A, B;
    std::size_t Exact, NoCase;
};

std::string Long(std::size_t n, char c, std::size_t at, char other) {
    std::string s(n, c);
    s[at] = other;
    return s;
}

TEST(Pieces, CaseFoldingTouchesOnlyAsciiLetters) {
    const TFoldCase cases[] = {
        {"", "", 0, 0},
        {"abc", "abc", 3, 3},
        {"abc", "ABC", 0, 3},
        {"azAZ", "AZaz", 0, 4},
        // The bytes next to the letters, and code page 1250's č / Č.
        {"@", "`", 0, 0},
        {"[", "{", 0, 0},
        {"\xE8", "\xC8", 0, 0},
        {"x1", "X2", 0, 1},
        // Past the 64-byte blocks of the vector loop, and in the last byte of one.
        {Long(200, 'a', 130, 'q'), Long(200, 'A', 130, 'R'), 0, 130},
        {Long(64, 'k', 63, 'x'), Long(64, 'k', 63, 'X'), 63, 64},
        {Long(65, 'k', 64, '1'), Long(65, 'K', 64, '2'), 0, 64},
    };
    for (const TFoldCase& c : cases) {
        SCOPED_TRACE(c.A);
        const std::size_t n = c.A.size();
        EXPECT_EQ(pieces::FirstDiffer(c.A.data(), c.B.data(), n, false), c.Exact);
        EXPECT_EQ(pieces::FirstDiffer(c.A.data(), c.B.data(), n, true), c.NoCase);
        EXPECT_EQ(pieces::EqualNoCase(c.A.data(), c.B.data(), n), c.NoCase == n);
        EXPECT_EQ(pieces::EqualFolded<pieces::UpperAscii>(c.A.data(), c.B.data(), n),
                  c.NoCase == n);
    }
}

TEST(Pieces, CursorTakesAPieceInSteps) {
    pieces::TCursor c;
    EXPECT_EQ(c.Left(), 0u);
    c.Set("hello", false);
    EXPECT_TRUE(c.AtStart());
    EXPECT_FALSE(c.Last());
    EXPECT_EQ(c.Take(2), "he");
    EXPECT_FALSE(c.AtStart());
    EXPECT_EQ(c.Left(), 3u);
    EXPECT_EQ(*c.Here(), 'l');
    EXPECT_EQ(c.Rest(), "llo");
    EXPECT_EQ(c.TakeRest(), "llo");
    EXPECT_EQ(c.Left(), 0u);
    EXPECT_EQ(c.Piece(), "hello");
    c.Set("!", true);
    EXPECT_TRUE(c.Last());
    EXPECT_EQ(c.Left(), 1u);
}

TEST(Pieces, SameWholeWordsStopsWhereAWordEnds) {
    struct TCase {
        std::string A, B;
        std::size_t Bytes, Words;  // the common beginning, and up to a word's end
    };
    // Here a word ends after a space.
    const TCase cases[] = {
        {"ab cd ef", "ab cd eg", 7, 6},
        {"ab cd ef", "ab cd ef", 8, 6},
        {"ab", "ac", 1, 0},
        {"", "", 0, 0},
        {Long(300, 'x', 250, ' ') + "yz", Long(300, 'x', 250, ' ') + "yw", 301, 251},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.A);
        EXPECT_EQ(pieces::SameBytes(c.A.data(), c.B.data(), c.A.size()), c.Bytes);
        const auto* a = reinterpret_cast<const unsigned char*>(c.A.data());
        const auto* b = reinterpret_cast<const unsigned char*>(c.B.data());
        const std::size_t got =
            pieces::SameWholeWords(a, b, c.A.size(), [&](std::size_t i, std::size_t same) {
                EXPECT_EQ(same, c.Bytes);
                EXPECT_LE(i, same);
                return a[i - 1] == ' ';
            });
        EXPECT_EQ(got, c.Words);
    }
}

TEST(Pieces, ShownBytesStopAtTheCap) {
    EXPECT_EQ(pieces::Shown("abcdef", 4), "abcd");
    EXPECT_EQ(pieces::Shown("ab", 4), "ab");
    std::string kept;
    pieces::KeepShown(kept, "abc", 5);
    pieces::KeepShown(kept, "defg", 5);
    pieces::KeepShown(kept, "hij", 5);
    EXPECT_EQ(kept, "abcde");
    std::string none;
    pieces::KeepShown(none, "abc", 0);
    EXPECT_EQ(none, "");
}

}  // namespace
