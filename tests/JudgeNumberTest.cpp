// SPDX-License-Identifier: MIT
// Numbers for judges: the decimal syntax, read in pieces, and the comparison
// within a tolerance, exact at its bounds.

#include "compare/JudgeNumber.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

/// The number of Text fed one piece of Size bytes at a time.
std::optional<TJudgeNumber> InPieces(std::string_view text, std::size_t size) {
    TJudgeNumberReader r;
    for (std::size_t i = 0; i < text.size(); i += size) r.Feed(text.substr(i, size));
    return r.Finish();
}

TJudgeNumber N(std::string_view text) {
    const auto n = JudgeNumberOf(text);
    EXPECT_TRUE(n.has_value()) << text;
    return n.value_or(TJudgeNumber{});
}

}  // namespace

TEST(JudgeNumber, OnlyDecimalsWithAPointAreNumbers) {
    const struct {
        std::string Text;
        bool Negative;
        std::uint64_t Mantissa;
        std::int64_t Exponent;
        bool Inexact = false;
        bool Saturated = false;
    } numbers[] = {
        {"12", false, 12, 0},
        {"-0.5", true, 5, -1},
        {".5", false, 5, -1},
        {"1.", false, 1, 0},
        {"2e-3", false, 2, -3},
        {"+5", false, 5, 0},
        {"007", false, 7, 0},
        {"-0", true, 0, 0},
        {"0.000", false, 0, 0},
        {"1E+05", false, 1, 5},
        {"00.0100", false, 100, -4},
        {"123.456789", false, 123456789, -6},
        {"12345678901234567890", false, 1234567890123456789, 1},
        {"18446744073709551617", false, 1844674407370955161, 1, true},
        {"0.1000000000000000000001", false, 1000000000000000000, -19, true},
        {"1e999999999999999", false, 1, 999999999999999},
        {"1e1000000000000000", false, 1, 1000000000000000, false, true},
        {"-1e-99999999999999999999", true, 1, -1000000000000000, false, true},
        {"0e99999999999999999999", false, 0, 0},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.Text);
        for (const std::size_t size : {1, 2, 3, 100}) {
            const auto n = InPieces(c.Text, size);
            ASSERT_TRUE(n.has_value());
            EXPECT_EQ(n->Negative, c.Negative);
            EXPECT_EQ(n->Mantissa, c.Mantissa);
            if (c.Mantissa != 0) {
                EXPECT_EQ(n->Exponent, c.Exponent);
            }
            EXPECT_EQ(n->Inexact, c.Inexact);
            EXPECT_EQ(n->Saturated, c.Saturated);
        }
    }
    const std::string others[] = {"",
                                  "+",
                                  "-",
                                  ".",
                                  "-.",
                                  "e5",
                                  "1e",
                                  "1e+",
                                  "1.5.2",
                                  "1,5",
                                  "0x10",
                                  "inf",
                                  "-Infinity",
                                  "nan",
                                  "1e5.0",
                                  "--1",
                                  "1-",
                                  " 1",
                                  "1 ",
                                  "1e5e5",
                                  std::string("1\0", 2),
                                  "1_000",
                                  "\xEF\xBB\xBF"
                                  "1"};
    for (const std::string& text : others) {
        SCOPED_TRACE(testing::PrintToString(text));
        for (const std::size_t size : {1, 2, 100}) EXPECT_FALSE(InPieces(text, size).has_value());
    }
}

TEST(JudgeNumber, ALetterOrASecondPointEndsAllHope) {
    TJudgeNumberReader r;
    r.Feed("12.5");
    EXPECT_FALSE(r.Dead());
    r.Feed(".");
    EXPECT_TRUE(r.Dead());
    r.Feed("5");
    EXPECT_FALSE(r.Finish().has_value());
    r.Reset();
    r.Feed("x");
    EXPECT_TRUE(r.Dead());
}

TEST(JudgeWithin, AbsoluteAndRelativeAreEitherOrAndExactAtTheBound) {
    const struct {
        const char* Output;
        const char* Answer;
        const char* Abs;  // nullptr: none
        const char* Rel;
        bool Within;
    } cases[] = {
        {"1.000001", "1", "1e-6", nullptr, true},  // a double makes this 1.00000000000287e-6
        {"1.000001000000000001", "1", "1e-6", nullptr, false},
        {"0.999999", "1", "1e-6", nullptr, true},
        {"0.9999989", "1", "1e-6", nullptr, false},
        {"2.000002", "2", nullptr, "1e-6", true},  // relative to the answer
        {"2.0000021", "2", nullptr, "1e-6", false},
        {"2.0000021", "2", "1e-7", "1e-6", false},
        {"2.0000021", "2", "1e-5", "1e-9", true},  // either bound suffices
        {"-0", "0", "0", nullptr, true},
        {"0", "0", nullptr, "0", true},
        {"1e-400", "0", "1e-6", nullptr, true},
        {"1e-400", "0", "0", "0", false},
        {"-5", "5", "9.999", nullptr, false},
        {"-5", "5", "10", nullptr, true},
        {"1e5000", "1.0000001e5000", nullptr, "1e-6", true},
        {"1e5000", "1.0000011e5000", nullptr, "1e-6", false},
        {"123.456789123", "123.456789", "1e-6", "1e-6", true},
        {"123.456791", "123.456789", "1e-6", "1e-8", false},
        // Far apart: decided by orders of magnitude, and by sign at the bound.
        {"1e-40", "1", "1", nullptr, true},
        {"-1e-40", "1", "1", nullptr, false},
        {"1e-40", "1", "0.999", nullptr, false},
        {"1e40", "1", "1e39", nullptr, false},
        {"1e40", "1", "1e41", nullptr, true},
        {"1", "1e-300", nullptr, "1e299", false},
        // Saturated exponents are never within anything.
        {"1e1000000000000000", "1e1000000000000000", nullptr, "1", false},
        {"1e-1000000000000001", "0", "1", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Output) + " against " + c.Answer);
        TJudgeTolerance t;
        if (c.Abs != nullptr) t.Abs = N(c.Abs);
        if (c.Rel != nullptr) t.Rel = N(c.Rel);
        EXPECT_EQ(JudgeWithin(N(c.Output), N(c.Answer), t), c.Within);
    }
}

TEST(JudgeWithin, BeyondNineteenDigitsInExtendedPrecision) {
    TJudgeTolerance t;
    t.Rel = N("1e-9");
    EXPECT_TRUE(JudgeWithin(N("3.14159265358979323846264"), N("3.14159265358979"), t));
    EXPECT_FALSE(JudgeWithin(N("3.14159365358979323846264"), N("3.14159265358979"), t));
    // Against 0 the kept digits bound the value: it is within only when surely so.
    TJudgeTolerance a;
    a.Abs = N("1.234567890123456789");
    EXPECT_FALSE(JudgeWithin(N("1.23456789012345678901"), N("0"), a));
    EXPECT_TRUE(JudgeWithin(N("1.23456789012345678801"), N("0"), a));
}

// Read whole and eight bytes at a time (the bytes after the token may be
// digits too), a number is what the reader makes of it a byte at a time.
TEST(JudgeNumber, ReadWholeAsReadInPieces) {
    std::mt19937 random(5);
    const char alphabet[] = "0123456789000.+-eE5x";
    for (int k = 0; k < 20000; ++k) {
        std::string text(random() % 40, '0');
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        if (k % 2 == 0 && !text.empty()) text[0] = '-';
        const std::string buffer = text + "1234567890123";
        SCOPED_TRACE(text);
        const auto whole =
            JudgeNumberOf(std::string_view(buffer).substr(0, text.size()), buffer.size());
        const auto pieces = InPieces(text, 1);
        ASSERT_EQ(whole.has_value(), pieces.has_value());
        if (!whole) continue;
        EXPECT_EQ(whole->Negative, pieces->Negative);
        EXPECT_EQ(whole->Mantissa, pieces->Mantissa);
        EXPECT_EQ(whole->Inexact, pieces->Inexact);
        EXPECT_EQ(whole->Saturated, pieces->Saturated);
        if (whole->Mantissa != 0) {
            EXPECT_EQ(whole->Exponent, pieces->Exponent);
        }
    }
}

TEST(JudgeCloseByDigits, TellsOnlyWhatTheWholeComparisonTells) {
    TJudgeTolerance t;
    t.Abs = N("1e-6");
    const struct {
        const char* Output;
        const char* Answer;
        bool Tells;
    } cases[] = {
        {"123.456789123", "123.456789", true},
        {"-2.4999999", "-2.500000", true},
        {"0.5", ".5", false},  // no common beginning up to the point
        {"1.50", "1.5", true},
        {".5000001", ".5", true},
        {"1.5e3", "1.5", false},
        {"1.5", "1.6", false},  // farther apart: the whole comparison says so
        {"1.5x", "1.5", false},
        {"12.5", "1.25", false},
        {"1.00000000000000000000001", "1.0", false},  // more than 19 digits after
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Output) + " against " + c.Answer);
        EXPECT_EQ(JudgeCloseByDigits(c.Output, c.Answer, t), c.Tells);
    }
    // Whenever it tells, the whole comparison agrees.
    std::mt19937 random(9);
    for (int k = 0; k < 20000; ++k) {
        std::string answer = std::to_string(static_cast<int>(random() % 2000) - 1000) + ".";
        for (int d = static_cast<int>(random() % 8); d > 0; --d)
            answer += char('0' + random() % 10);
        std::string output = answer.substr(0, answer.size() - random() % 3);
        for (int d = static_cast<int>(random() % 6); d > 0; --d)
            output += char('0' + random() % 10);
        SCOPED_TRACE(output + " against " + answer);
        const auto a = JudgeNumberOf(answer), o = JudgeNumberOf(output);
        if (JudgeCloseByDigits(output, answer, t)) {
            ASSERT_TRUE(a && o);
            EXPECT_TRUE(JudgeWithin(*o, *a, t));
        } else if (a && o && output.find('.') != std::string::npos &&
                   output.compare(0, answer.find('.') + 1, answer, 0, answer.find('.') + 1) == 0) {
            EXPECT_FALSE(JudgeWithin(*o, *a, t));
        }
    }
}
