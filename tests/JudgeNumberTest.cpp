// SPDX-License-Identifier: MIT
// Numbers for judges: the decimal syntax, read in pieces, the nearest double,
// the checkers' comparisons in doubles, and the exact one within a tolerance.

#include "compare/judging/JudgeNumber.h"
#include "compare/judging/UInt128.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "util/Held.h"

namespace {

/// The number of Text fed one piece of Size bytes at a time.
std::optional<TJudgeNumber> InPieces(std::string_view text, std::size_t size) {
    // Size must not be 0, or the loop would not advance. An empty text feeds nothing, and Finish
    // then gives null. The number is copied into the result, as the reader ends with this call.
    TJudgeNumberReader r;
    for (std::size_t i = 0; i < text.size(); i += size) r.Feed(text.substr(i, size));
    const TJudgeNumber* n = r.Finish();
    if (n == nullptr) return std::nullopt;
    return *n;
}

// For texts that must be numbers. If one is not, the failure is recorded and a default number is
// returned, so the caller goes on without reading an empty optional.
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
        std::string Digits;
        std::int64_t Exponent;
        bool Sticky = false;
        bool Saturated = false;
    } numbers[] = {
        {"12", false, "12", 0},
        {"-0.5", true, "5", -1},
        {".5", false, "5", -1},
        {"1.", false, "1", 0},
        {"2e-3", false, "2", -3},
        {"+5", false, "5", 0},
        {"007", false, "7", 0},
        {"-0", true, "", 0},
        {"0.000", false, "", 0},
        {"1E+05", false, "1", 5},
        {"00.0100", false, "1", -2},
        {"123.456789", false, "123456789", -6},
        {"12345678901234567890", false, "1234567890123456789", 1},
        {"18446744073709551617", false, "18446744073709551617", 0},
        {"0.1000000000000000000001", false, "1000000000000000000001", -22},
        {"1e999999999999999", false, "1", 999999999999999},
        {"1e1000000000000000", false, "1", 1000000000000000, false, true},
        {"-1e-99999999999999999999", true, "1", -1000000000000000, false, true},
        {"0e99999999999999999999", false, "", 0},
        // Beyond the kept digits only whether one is nonzero counts.
        {std::string(900, '7'), false, std::string(800, '7'), 100, true},
        {"1" + std::string(900, '0'), false, "1", 900},
        {"0." + std::string(799, '3') + "4" + std::string(50, '0') + "1", false,
         std::string(799, '3') + "4", -800, true},
        // Kept zeros before a dropped digit that is not zero stay: it lies after them.
        {"-3." + std::string(800, '0') + "5", true, "3" + std::string(799, '0'), -799, true},
        {"1" + std::string(799, '0') + "1", false, "1" + std::string(799, '0'), 1, true},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.Text);
        for (const std::size_t size : {1, 2, 3, 100, 1000}) {
            const TJudgeNumber n = Held(InPieces(c.Text, size));
            EXPECT_EQ(n.Negative, c.Negative);
            EXPECT_EQ(n.Significand(), c.Digits);
            EXPECT_EQ(n.Exponent, c.Exponent);
            EXPECT_EQ(n.Sticky, c.Sticky);
            EXPECT_EQ(n.Saturated, c.Saturated);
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

// Dead lets a caller stop trying a token as a number before it ends. It must hold from the byte
// that rules a number out.
TEST(JudgeNumber, ALetterOrASecondPointEndsAllHope) {
    TJudgeNumberReader r;
    r.Feed("12.5");
    EXPECT_FALSE(r.Dead());
    r.Feed(".");
    EXPECT_TRUE(r.Dead());
    // Feeding a dead reader is allowed and does not revive it: the 5 would be a fine digit by
    // itself, yet Finish still gives null.
    r.Feed("5");
    EXPECT_EQ(r.Finish(), nullptr);
    // After Reset the same reader takes a new token. Here that token is ruled out by its first
    // byte.
    r.Reset();
    r.Feed("x");
    EXPECT_TRUE(r.Dead());
}

TEST(JudgeWithinExactly, AbsoluteAndRelativeAreEitherOrAndExactAtTheBound) {
    // A row is within if the distance is at most Abs, or at most Rel times the size of the answer.
    // For 2.0000021 against 2 the distance is 2.1e-6: a relative 1e-6 allows 2e-6, which is too
    // little, and an absolute 1e-5 is enough. With 801 ones the last digit is dropped, so the
    // values are known to less than 10; a bound of 10 is surely met, while 0 is not, even for
    // equal texts.
    const struct {
        std::string Output;
        std::string Answer;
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
        // More than 19 digits: compared in all of them, never cut.
        {"999999999999999.99999999999", "1000000000000000", "1e-6", nullptr, true},
        {"1" + std::string(399, '0'), "1" + std::string(398, '0') + "1", "1e-6", nullptr, false},
        {"1" + std::string(399, '0'), "1" + std::string(398, '0') + "1", "1", nullptr, true},
        {"5401558765925094434391631", "5.401558765925095e+24", "1e9", nullptr, true},
        {"5401558765925094434391631", "5.401558765925095e+24", "1e8", nullptr, false},
        {"100", "100." + std::string(43, '0') + "1", "0", nullptr, false},
        {"100", "100." + std::string(43, '0') + "1", "1e-44", nullptr, true},
        {"3.000000000000000000000000000000001", "3", nullptr, "1e-33", true},
        {"3.000000000000000000000000000000004", "3", nullptr, "1e-33", false},
        // Dropped digits: within only when surely so, whatever they are.
        {std::string(801, '1'), std::string(801, '1'), "10", nullptr, true},
        {std::string(801, '1'), std::string(801, '1'), "0", nullptr, false},
        {std::string(802, '1'), std::string(801, '1') + "0", "100", nullptr, true},
        // Too far apart to align: only a bound above both tells.
        {"1e-5000", "1", "1", nullptr, false},
        {"1e-5000", "1", "10", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output + " against " + c.Answer);
        // A fresh tolerance for each row, so that a bound left out by a nullptr is really absent
        // and does not remain from the row before.
        TJudgeTolerance t;
        t.Rule = TJudgeRule::ExactDecimals;
        if (c.Abs != nullptr) t.Abs = N(c.Abs);
        if (c.Rel != nullptr) t.Rel = N(c.Rel);
        EXPECT_EQ(JudgeWithin(N(c.Output), N(c.Answer), t), c.Within);
    }
}

TEST(JudgeWithinExactly, BeyondNineteenDigitsInAllDigits) {
    TJudgeTolerance t;
    t.Rule = TJudgeRule::ExactDecimals;
    t.Rel = N("1e-9");
    EXPECT_TRUE(JudgeWithin(N("3.14159265358979323846264"), N("3.14159265358979"), t));
    EXPECT_FALSE(JudgeWithin(N("3.14159365358979323846264"), N("3.14159265358979"), t));
    // Against 0 the kept digits bound the value: it is within only when surely so.
    TJudgeTolerance a;
    a.Rule = TJudgeRule::ExactDecimals;
    a.Abs = N("1.234567890123456789");
    EXPECT_FALSE(JudgeWithin(N("1.23456789012345678901"), N("0"), a));
    EXPECT_TRUE(JudgeWithin(N("1.23456789012345678801"), N("0"), a));
    // A dropped digit far after kept zeros widens the bounds by a unit of the
    // last kept place, not of the last nonzero one.
    const std::string three = "-3." + std::string(800, '0');
    a.Abs = N("1e-6");
    EXPECT_TRUE(JudgeWithin(N(three + "5"), N(three), a));
    EXPECT_TRUE(JudgeWithin(N(three), N(three + "5"), a));
    EXPECT_FALSE(JudgeWithin(N("-3.000002" + std::string(800, '0') + "5"), N(three), a));
}

// Read whole, a number is what the reader makes of it a byte at a time, and
// fast_float reading the whole text gives the double of the kept digits.
TEST(JudgeNumber, ReadWholeAsReadInPieces) {
    std::mt19937 random(5);
    const char alphabet[] = "0123456789000.+-eE5x";
    for (int k = 0; k < 20000; ++k) {
        std::string text(random() % 40, '0');
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        if (k % 2 == 0 && !text.empty()) text[0] = '-';
        SCOPED_TRACE(text);
        const auto whole = JudgeNumberOf(text);
        const auto pieces = InPieces(text, 1);
        const auto value = JudgeDoubleOf(text);
        ASSERT_EQ(whole.has_value(), pieces.has_value());
        ASSERT_EQ(whole.has_value(), value.has_value());
        if (!whole) continue;
        const TJudgeNumber p = Held(pieces);
        const double v = Held(value);
        EXPECT_EQ(whole->Negative, p.Negative);
        EXPECT_EQ(whole->Significand(), p.Significand());
        EXPECT_EQ(whole->Sticky, p.Sticky);
        EXPECT_EQ(whole->Saturated, p.Saturated);
        EXPECT_EQ(whole->Exponent, p.Exponent);
        const double d = JudgeDouble(*whole);
        EXPECT_TRUE(d == v && std::signbit(d) == std::signbit(v)) << d << " " << v;
    }
}

TEST(JudgeCloseByDigits, TellsOnlyWhatTheWholeComparisonTells) {
    TJudgeTolerance t;
    t.Rule = TJudgeRule::ExactDecimals;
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
            EXPECT_TRUE(JudgeWithin(Held(o), Held(a), t));
        } else if (a && o && output.find('.') != std::string::npos &&
                   output.compare(0, answer.find('.') + 1, answer, 0, answer.find('.') + 1) == 0) {
            EXPECT_FALSE(JudgeWithin(*o, *a, t));
        }
    }
}

// Decided by the digits alone only where the doubles cannot decide otherwise:
// whenever it tells, the doubles are within, under either rule in doubles.
TEST(JudgeCloseInDoubles, TellsOnlyWhatTheDoublesTell) {
    using R = TJudgeRule;
    const struct {
        R Rule;
        double Abs, Rel;  // 0: none
        const char* Output;
        const char* Answer;
        bool Tells;
    } cases[] = {
        {R::DefaultValidator, 1e-6, 0, "123.456789123", "123.456789", true},
        {R::DefaultValidator, 1e-6, 0, "123.4567887", "123.456789", true},  // a digit that borrows
        {R::DefaultValidator, 1e-6, 0, "99.9999999", "100.000000",
         false},  // ... back past the point
        {R::DefaultValidator, 1e-6, 0, "1.0000009", "1.0", true},
        {R::DefaultValidator, 1e-6, 0, "1.000001", "1.0",
         false},  // the bound itself: the doubles tell
        {R::DefaultValidator, 1e-6, 0, "1.0000011", "1.0", false},  // outside: the doubles tell
        {R::DefaultValidator, 1e-6, 0, "1.0000001", "1", false},    // one point, one not
        {R::DefaultValidator, 1e-6, 0, "-2.5000001", "-2.5", true},
        {R::DefaultValidator, 1e-6, 0, "-2.5000001", "2.5", false},
        {R::DefaultValidator, 1e-6, 0, "+2.5000001", "+2.5", true},
        {R::DefaultValidator, 1e-6, 0, "+2.5000001", "2.5", false},
        {R::DefaultValidator, 1e-6, 0, "-0.0000001", "-0.0", true},
        {R::DefaultValidator, 1e-6, 0, "-0.0000001", "0.0", false},
        {R::DefaultValidator, 1e-6, 0, "007.0000001", "007.0", true},
        {R::DefaultValidator, 1e-6, 0, "007.0000001", "7.0", false},
        {R::DefaultValidator, 1e-6, 0, "1.0000001e0", "1.0", false},
        {R::DefaultValidator, 1e-6, 0, "1.0000001", "1.0E0", false},
        {R::DefaultValidator, 1e-6, 0, "5.", "5.0000001", true},
        {R::DefaultValidator, 1e-6, 0, ".5000001", ".5", false},  // no digit before the point
        {R::DefaultValidator, 1e-6, 0, "1.5x", "1.5", false},
        {R::DefaultValidator, 1e-6, 0, "1.5.1", "1.5.2", false},
        {R::DefaultValidator, 1e-6, 0, "1.5\xff", "1.5", false},
        {R::DefaultValidator, 1e-6, 0, "1.1234567890123456789012", "1.12345678901234567890", true},
        {R::DefaultValidator, 1e-6, 0, "1.12345678901234567890123", "1.1234567890",
         false},  // 25 bytes
        {R::DefaultValidator, 1e-9, 0, "0.12345678912345", "0.1234567891234", true},
        {R::DefaultValidator, 1e-12, 0, "1000000.0000000000001", "1000000.0",
         false},  // rounding decides
        {R::DefaultValidator, 1e3, 0, "1234567890123456789.5", "1234567890123456789.0", true},
        {R::DefaultValidator, 1e-6, 0, "1234567890123456789.5", "1234567890123456789.0", false},
        {R::DefaultValidator, 0, 1e-6, "1000.0005", "1000.0", true},
        {R::DefaultValidator, 0, 1e-6, "1000.0011", "1000.0", false},
        {R::DefaultValidator, 0, 1e-6, "0.0000005", "0.0",
         false},  // the relative bound needs |answer|
        {R::DefaultValidator, 0, 0, "1.0000001", "1.0", false},
        {R::Testlib, 1e-6, 0, "1.0000009", "1.0", true},
        {R::Testlib, 0, 1e-6, "1000.0005", "1000.0", true},
        {R::Testlib, 0, 0.5, "1000.1", "1000.0", false},
        {R::ExactDecimals, 1e-6, 0, "1.0000009", "1.0", false},  // not for exact decimals
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Output) + " against " + c.Answer);
        TJudgeDoubleTolerance t;
        t.Rule = c.Rule;
        if (c.Abs != 0) t.Abs = c.Abs;
        if (c.Rel != 0) t.Rel = c.Rel;
        EXPECT_EQ(JudgeCloseInDoubles(c.Output, c.Answer, t), c.Tells);
        if (c.Tells) {
            EXPECT_TRUE(
                JudgeWithin(Held(JudgeDoubleOf(c.Output)), Held(JudgeDoubleOf(c.Answer)), t));
        }
    }
    // Numbers near each other, at the bounds too: whenever it tells, the doubles agree.
    std::mt19937_64 random(11);
    const double bounds[] = {1e-6, 1e-9, 1e-3, 1.5e-6, 0.5, 1e-12};
    std::size_t tells = 0;
    constexpr int kPairs = 200000;
    for (int k = 0; k < kPairs; ++k) {
        TJudgeDoubleTolerance t;
        t.Rule = k % 2 == 0 ? R::DefaultValidator : R::Testlib;
        const double bound = bounds[random() % std::size(bounds)];
        if (random() % 3 != 0) t.Abs = bound;
        if (random() % 3 != 1) t.Rel = bound;
        const int whole = static_cast<int>(random() % 7);
        const double answer = (random() % 2 == 0 ? -1 : 1) *
                              std::ldexp(static_cast<double>(random() >> 11), -53) *
                              std::pow(10.0, whole);
        // Inside, at or just outside either bound, or a few digits away.
        const double scale = random() % 2 == 0 ? bound : bound * std::fabs(answer);
        const double edges[] = {0.999999, 1, 1.000001, 0.5, 1e-3, 0, 2};
        const double output =
            answer + (random() % 2 == 0 ? -1 : 1) * scale * edges[random() % std::size(edges)];
        char a[64], o[64];
        std::snprintf(a, sizeof a, "%.*f", static_cast<int>(random() % 12), answer);
        std::snprintf(o, sizeof o, "%.*f", static_cast<int>(random() % 16), output);
        SCOPED_TRACE(std::string(o) + " against " + a);
        if (!JudgeCloseInDoubles(o, a, t)) continue;
        ++tells;
        ASSERT_TRUE(JudgeWithin(Held(JudgeDoubleOf(o)), Held(JudgeDoubleOf(a)), t));
    }
    EXPECT_GT(tells, kPairs / 10);
}

// The nearest double, ties to even, however many digits decide it: what
// glibc's strtod gives, and what the compiler makes of the same literal.
TEST(JudgeDouble, RoundsToTheNearestDoubleWhateverTheLength) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const std::string halfway = "9007199254740993";  // 2^53 + 1: between two doubles
    const struct {
        std::string Text;
        double Value;
    } cases[] = {
        {"999999999999999.99999999999", 1e15},
        {"1000000000000000", 1e15},
        {"5401558765925094434391631", 5.401558765925095e+24},
        {"5053164589334661697342847", 5053164589334661697342847.0},
        {"100." + std::string(43, '0') + "1", 100.0},
        {halfway, 9007199254740992.0},
        {halfway + "." + std::string(900, '0') + "1", 9007199254740994.0},
        {halfway + std::string(900, '0') + "e-900", 9007199254740992.0},
        {"0.1", 0.1},
        {"-2.5e-3", -2.5e-3},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"2.4703282292062327e-324", 0.0},  // just below half the smallest: 0
        {"2.4703282292062328e-324", 4.9406564584124654e-324},
        {"1e-400", 0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"1.7976931348623158e308", 1.7976931348623157e308},  // still rounds down
        {"1.797693134862315808e308", kInf},                  // half an ulp up: infinity
        {"1" + std::string(400, '0'), kInf},
        {"-1e400", -kInf},
        {"1e99999999999999999999", kInf},
        {"1e-99999999999999999999", 0.0},
        {std::string(400, '0') + "1e-300", 1e-300},
        // A dropped digit after kept zeros: far below the last place of the double.
        {"-3." + std::string(800, '0') + "5", -3.0},
        {"1." + std::string(799, '0') + "9", 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.substr(0, 60));
        for (const std::size_t size : {1, 7, 4096})
            EXPECT_EQ(JudgeDouble(Held(InPieces(c.Text, size))), c.Value);
        EXPECT_EQ(JudgeDoubleOf(c.Text), c.Value);
    }
    EXPECT_TRUE(std::signbit(Held(JudgeDoubleOf("-0"))));
    EXPECT_TRUE(std::signbit(JudgeDouble(N("-0.0e5"))));
    for (const char* text : {"inf", "-inf", "nan", "+-1", "-+1", "0x10", "1e", "1.e", ".", "+"})
        EXPECT_FALSE(JudgeDoubleOf(text).has_value()) << text;
}

// The checkers' own expressions in doubles, so that bound cases round as
// theirs do: the default validator's either/or, and testlib's doubleCompare
// with its 1E-15.
TEST(JudgeWithinDoubles, TheCheckersExpressionsAsTheyRound) {
    using R = TJudgeRule;
    const std::optional<double> none;
    // Testlib adds 1e-15 to its bounds and DefaultValidator does not. For 1000.0009 against 1000
    // the distance of 9e-4 is above the absolute 1e-6 but below the relative 1e-3, so it is
    // within. For an answer of -100 the factors give -99.9999 and -100.0001, in falling order, so
    // the ends of the range must be put in order first.
    const struct {
        R Rule;
        double Output, Answer;
        std::optional<double> Abs, Rel;
        bool Within;
    } cases[] = {
        {R::DefaultValidator, 1.000001, 1, 1e-6, none, true},
        {R::DefaultValidator, 1.0000001, 1, 1e-7, none, false},  // 1.00000000058e-7 apart
        {R::DefaultValidator, 100.0001, 100, none, 1e-6, false},
        {R::DefaultValidator, 1e15, 1e15, 1e-6, none, true},
        {R::DefaultValidator, 2.0000021, 2, 1e-5, 1e-9, true},  // either bound
        {R::DefaultValidator, 2.0000021, 2, 1e-7, 1e-6, false},
        {R::DefaultValidator, -0.0, 0, 0, none, true},
        {R::DefaultValidator, 0, 0, none, 0, true},
        {R::Testlib, 1.0000011, 1, 1e-6, 1e-6, false},
        {R::Testlib, 1000.0009, 1000, 1e-6, 1e-6, true},
        {R::Testlib, 1000.001000000001, 1000, 1e-6, 1e-6, true},  // as rcmp6 has it
        {R::Testlib, 1000.001000001, 1000, 1e-6, 1e-6, false},
        {R::Testlib, 1.000001, 1, 1e-6, none, true},  // the bound and the 1E-15
        {R::Testlib, 1.0000010000001, 1, 1e-6, none, false},
        {R::Testlib, 100.0001, 100, none, 1e-6, true},
        {R::Testlib, 100.0002, 100, none, 1e-6, false},
        {R::Testlib, -100.0001, -100, none, 1e-6, true},  // minv and maxv swap
        {R::Testlib, 2e301, 1e301, 1e-6, 1e-6, false},    // no "infinite" beyond 1e300
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Output) + " against " +
                     testing::PrintToString(c.Answer));
        // With doubles and a TJudgeDoubleTolerance this calls the comparison in doubles, not the
        // one on decimal digits tested above.
        EXPECT_EQ(JudgeWithin(c.Output, c.Answer, TJudgeDoubleTolerance{c.Rule, c.Abs, c.Rel}),
                  c.Within);
    }
}

// The halves type that 32-bit Windows computes with, against the compiler's
// 128-bit type: products that wrap, carries and borrows across the halves,
// shifts on either side of 64, and the order.
#if defined(__SIZEOF_INT128__)
TEST(UInt128, AgreesWithTheCompilersType) {
    // The extension mark keeps a pedantic build from warning about a type outside the standard.
    __extension__ typedef unsigned __int128 native;
    // Builds hi times 2^64 plus lo in both types. 2^64 is made as 2^32 times 2^32, so even the
    // operands depend on a product that carries into the high half: hi 1 and lo 5 give 2^64 + 5.
    const auto make = [](std::uint64_t hi, std::uint64_t lo) {
        return std::pair{
            TUInt128{hi} * (TUInt128{1ULL << 32} * TUInt128{1ULL << 32}) + TUInt128{lo},
            (native{hi} << 64) | lo};
    };
    // The two types are compared half by half, the low one by a cast and the high one after a
    // shift by 64, so this check itself leans on that shift.
    const auto same = [](TUInt128 a, native b) {
        return static_cast<std::uint64_t>(a) == static_cast<std::uint64_t>(b) &&
               static_cast<std::uint64_t>(a >> 64) == static_cast<std::uint64_t>(b >> 64);
    };
    std::mt19937_64 random(1);
    // Values at which carries happen: 0xFFFFFFFF and 2^32 lie on either side of a 32-bit boundary,
    // and adding 1 to the last one carries out of the low half.
    const std::uint64_t edges[] = {0, 1, 9, 10, 0xFFFFFFFFu, 1ULL << 32, ~0ULL >> 1, ~0ULL};
    std::vector<std::uint64_t> halves(std::begin(edges), std::end(edges));
    for (int i = 0; i < 8; ++i) halves.push_back(random());
    for (const std::uint64_t ah : halves)
        for (const std::uint64_t al : std::array<std::uint64_t, 3>{~0ULL, 1, random()}) {
            const auto [a, na] = make(ah, al);
            // If the operands were already different, every result below would fail with them, so
            // the test ends here.
            ASSERT_TRUE(same(a, na));
            for (const std::uint64_t bh : std::array<std::uint64_t, 3>{0, 1, random()})
                for (const std::uint64_t bl : halves) {
                    const auto [b, nb] = make(bh, bl);
                    // Both types keep the product modulo 2^128, so products too large to fit must
                    // wrap to the same value.
                    EXPECT_TRUE(same(a * b, na * nb));
                    EXPECT_TRUE(same(a + b, na + nb));
                    // Where b is larger the difference wraps too: 1 - 9 gives 2^128 - 8, which
                    // needs a borrow from the high half.
                    EXPECT_TRUE(same(a - b, na - nb));
                    // The values include pairs with equal high halves, where the low halves must
                    // decide the order, and equal pairs, where less-than must be false and the
                    // other two true.
                    EXPECT_EQ(a < b, na < nb);
                    EXPECT_EQ(a == b, na == nb);
                    EXPECT_EQ(a >= b, na >= nb);
                }
            // 0 and 64 are the delicate counts: shifting a 64-bit half by 64 or more is undefined
            // in C++, so a type made of halves has to treat them apart. 127 leaves just the top
            // bit.
            for (const int n : {0, 1, 31, 63, 64, 65, 127}) EXPECT_TRUE(same(a >> n, na >> n));
        }
}
#endif
