// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "compare/extended/Backends.h"
#include "compare/extended/Extended.h"
#include "model/ConvertModel.h"
#include "util/Held.h"
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
#include "compare/extended/LongDoubleArith.h"
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
#include "compare/extended/MpfrArith.h"
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
#include "compare/extended/SoftArith.h"
#endif

using namespace std::string_literals;

namespace {

#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
// Checks the conversion of text to 80-bit floating point numbers and the tolerance test on them,
// down to the last bit. Expected values come from long double literals, from a second backend or
// from a model of the conversion, depending on what the build provides. Helpers turn a value, a
// failed conversion and an overflow into strings, so that functions which throw and streams which
// return a kind can be compared directly. Later tests feed the same texts in random pieces and
// must get the outcome of the whole text. The assertion guards Bits, which relies on a significand
// of 64 bits.
static_assert(std::numeric_limits<long double>::digits == 64);

// Takes the number apart as x87 stores it: 8 bytes of significand with an explicit leading bit,
// then 2 bytes of sign and exponent. 1.0 gives the significand 0x8000000000000000 and the exponent
// field 0x3FFF. The remaining bytes of a long double are padding with no defined content, so they
// are left out.
TExtended Bits(long double v) {
    TExtended r;
    unsigned char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    std::memcpy(&r.Mantissa, raw, 8);
    std::memcpy(&r.SignExp, raw + 8, 2);
    return r;
}
#endif

// Prints the raw fields, so two results match only when their bits do. 12 is 1.5 times 2^3 and
// shows as "4002:c000000000000000"; minus zero shows as "8000:0000000000000000" and so differs
// from zero.
std::string Show(const std::optional<TExtended>& v) {
    if (!v) return "fails";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04x:%016llx", v->SignExp,
                  static_cast<unsigned long long>(v->Mantissa));
    return buf;
}

}  // namespace

#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
TEST(StrToExtended, ExamplesOfTheConversion) {
    const struct {
        std::string Text;
        std::optional<long double> Value;  // nullopt: fails
    } cases[] = {
        {"12", 12.0L},
        {"12.0", 12.0L},
        {"1.2E1", 12.0L},
        {"1.2e+1", 12.0L},
        {"120e-1", 12.0L},
        {"+12", 12.0L},
        {"  12", 12.0L},
        {"-8", -8.0L},
        {"-8.0", -8.0L},
        {"5.", 5.0L},
        {".5", 0.5L},
        {"5.e3", 5000.0L},
        {".", 0.0L},
        {"e5", 0.0L},
        {".e3", 0.0L},
        {"-.", -0.0L},
        {"-0", -0.0L},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"12 ", std::nullopt},
        {"\t5", std::nullopt},
        {"1 000", std::nullopt},
        {"- 5", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"E", std::nullopt},
        {"1.2.3", std::nullopt},
        {"0x1A", std::nullopt},
        {"$1A", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,5", std::nullopt},
        {"++1", std::nullopt},
        {"1e5120", HUGE_VALL},
        {"0e5120", HUGE_VALL},
        {"-1e5120", -HUGE_VALL},
        {"1e-5120", 0.0L},
        {"-1e-5120", -0.0L},
        {"12\0garbage"s, 12.0L},
        {"\0"s, std::nullopt},
        {"-\0"
         "5"s,
         std::nullopt},
        {"18446744073709551615", 18446744073709551615.0L},
        {"36893488147419103232e-1", 0x1p64L * 2.0L / 10.0L},
        {"18446744073709551617", 0x1p64L},  // ties to even
        {"1e99999999999999999999999999", HUGE_VALL},
        {"1e-99999999999999999999999999", 0.0L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Text));
        const auto want = Show(c.Value ? std::optional<TExtended>(Bits(*c.Value)) : std::nullopt);
        EXPECT_EQ(Show(StrToExtended(c.Text)), want);
#if SHODOVAC_HAVE_SOFT_BACKEND
        EXPECT_EQ(Show(detail::StrToExtendedSoft(c.Text)), want);
#endif
    }
}

TEST(StrToExtended, ValuesOnlyAnEightyBitTypeHolds) {
    // 1 + 1e-18 differs from 1 with a 64-bit significand, not with a 53-bit one.
    EXPECT_NE(Show(StrToExtended("1.000000000000000001")), Show(StrToExtended("1")));
    // Beyond the double range, in both directions; the small one is subnormal.
    const TExtended big = Held(StrToExtended("1e4000"));
    EXPECT_FALSE(big.IsInfinity());
    EXPECT_EQ(big.SignExp & 0x7FFF, 16383 + 13287);  // 2^13287 <= 1e4000 < 2^13288
    const TExtended tiny = Held(StrToExtended("1e-4950"));
    EXPECT_EQ(tiny.SignExp, 0);
    EXPECT_NE(tiny.Mantissa, 0u);
    EXPECT_LT(tiny.Mantissa, 0x8000000000000000ULL);
}

TEST(StrToExtended, DigitsAreAccumulatedOneRoundedStepAtATime) {
    // 2^64 + 1 + ... : M is rounded after each step, not once at the end, so a
    // long mantissa can land one unit away from the nearest value.
    long double m = 0;
    const std::string digits = "123456789012345678901234567890123";
    for (char c : digits) {
        volatile long double t = m * 10.0L;
        volatile long double u = t + static_cast<long double>(c - '0');
        m = u;
    }
    EXPECT_EQ(Show(StrToExtended(digits)), Show(Bits(m)));
#if SHODOVAC_HAVE_SOFT_BACKEND
    EXPECT_EQ(Show(detail::StrToExtendedSoft(digits)), Show(Bits(m)));
#endif
    volatile long double scaled = m / 1e3L;
    const std::string fraction = digits.substr(0, 30) + "." + digits.substr(30);
    EXPECT_EQ(Show(StrToExtended(fraction)), Show(Bits(scaled)));
#if SHODOVAC_HAVE_SOFT_BACKEND
    EXPECT_EQ(Show(detail::StrToExtendedSoft(fraction)), Show(Bits(scaled)));
#endif
}
#endif

TEST(StrToExtended, OverflowIsAnErrorOnEveryStep) {
    for (const std::string& text :
         {"1e4933"s, "-1e4933"s, "1" + std::string(4933, '0'),
          "9" + std::string(5000, '9') + "e-5000", "1.2e4932"s, "99e4931"s}) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW((void)StrToExtended(text), EOverflow);
#if SHODOVAC_HAVE_SOFT_BACKEND
        EXPECT_THROW((void)detail::StrToExtendedSoft(text), EOverflow);
#endif
    }
    // Beyond the syntax nothing is computed: no overflow for a text that is no number.
    EXPECT_FALSE(StrToExtended("1e4933x").has_value());
    EXPECT_FALSE(StrToExtended(std::string(6000, '9') + "x").has_value());
    EXPECT_TRUE(StrToExtended("1.18e4932").has_value());
}

#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
namespace {

// Folds the exception into the result string, so two backends agree when they give the same bits,
// both fail or both overflow.
std::string Outcome(std::optional<TExtended> (*convert)(std::string_view, bool),
                    const std::string& text) {
    try {
        return Show(convert(text, false));
    } catch (const EOverflow&) {
        return "overflow";
    }
}

}  // namespace

TEST(ExtendedBackends, AgreeBitForBit) {
    std::vector<std::string> texts = {"0",
                                      "-0",
                                      "12",
                                      "1e4932",
                                      "1.18973149535723176502e4932",
                                      "1.18973149535723176503e4932",
                                      "1.18973149535723176508575932662800702e4932",
                                      "1e4933",
                                      "1e-4931",
                                      "3.6e-4951",
                                      "3.64519953188247460253e-4951",
                                      "1.8e-4951",
                                      "1.82e-4951",
                                      "1e-4951",
                                      "2e-4951",
                                      "1e-4960",
                                      "123456789012345678901234567890",
                                      "0.1",
                                      "0,1",
                                      "1e5119",
                                      "1e-5119",
                                      "4.9406564584124654e-324",
                                      "2.2250738585072014e-308",
                                      "1.7976931348623157e308",
                                      std::string(5000, '0') + "1",
                                      "0." + std::string(4950, '0') + "1",
                                      "1" + std::string(400, '0') + "e-400"};
    std::mt19937_64 rng(12345);
    auto digits = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>('0' + rng() % 10);
        return s;
    };
    for (int i = 0; i < 20000; ++i) {
        const int intLen = static_cast<int>(rng() % 40);
        const int fracLen = static_cast<int>(rng() % 30);
        std::string t = (rng() % 2 ? "-" : "") + digits(intLen);
        if (fracLen > 0 || rng() % 2) t += "." + digits(fracLen);
        const long e = static_cast<long>(rng() % 10300) - 5150;
        if (rng() % 4 != 0) t += "e" + std::to_string(e);
        texts.push_back(t);
    }
    for (const auto& t : texts) {
        SCOPED_TRACE(t.substr(0, 60));
        const std::string x87 = Outcome(detail::StrToExtendedLongDouble, t);
#if SHODOVAC_HAVE_MPFR_BACKEND
        EXPECT_EQ(x87, Outcome(detail::StrToExtendedMpfr, t));
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
        EXPECT_EQ(x87, Outcome(detail::StrToExtendedSoft, t));
#endif
    }
}
#endif

namespace {

// Uses EXPECT rather than ASSERT because the ASSERT macros return without a value and so cannot
// stand in a function that returns one. Infinity counts as a number here, so "1e5120" may be used
// in the tables.
TExtended Num(const char* text) {
    const TWordNumber n = WordToNumber(text);
    EXPECT_EQ(n.Kind, TWordNumber::Number) << text;
    return n.Value;
}

}  // namespace

TEST(ExtendedWithin, AbsoluteOrRelativeInExtendedPrecision) {
    const struct {
        const char *Tested, *Reference, *Abs, *Rel;
        bool Within;
    } cases[] = {
        {"1.0005", "1", "0.001", "0", true},
        {"1.0015", "1", "0.001", "0", false},
        {"0.75", "1", "0.25", "0", true},  // |t - r| equal to E: within
        {"1.0015", "1", "0", "0.002", true},
        {"200.3", "200", "0", "0.001", false},  // relative to the reference: 0.2
        {"200.2", "200", "0", "0.001", true},
        {"-0,5", "-0.4", "0.1", "0", true},  // commas are points here too
        {"-5", "5", "9.99", "0", false},
        // 1 + 10^-18 differs from 1 only in more than double precision.
        {"1.000000000000000001", "1", "5e-19", "0", false},
        {"1.000000000000000001", "1", "2e-18", "0", true},
        // Infinities are within only of themselves, whatever the tolerance.
        {"1e5120", "1e5120", "0", "0", true},
        {"1e5120", "-1e5120", "1e5120", "1e5120", false},
        {"1e4000", "1e5120", "1e5120", "0", false},
        // A difference too large for the format is beyond a finite tolerance.
        {"1.1e4932", "-1.1e4932", "1e4932", "0", false},
        {"1.1e4932", "-1.1e4932", "1e5120", "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Tested) + " vs " + c.Reference);
        const TTolerance t{Num(c.Abs), Num(c.Rel)};
        EXPECT_EQ(ExtendedWithin(Num(c.Tested), Num(c.Reference), t), c.Within);
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND && SHODOVAC_HAVE_MPFR_BACKEND
        if (!Num(c.Tested).IsInfinity() && !Num(c.Reference).IsInfinity()) {
            EXPECT_EQ(detail::ExtendedWithinLongDouble(Num(c.Tested), Num(c.Reference), t),
                      c.Within);
            EXPECT_EQ(detail::ExtendedWithinMpfr(Num(c.Tested), Num(c.Reference), t), c.Within);
        }
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
        if (!Num(c.Tested).IsInfinity() && !Num(c.Reference).IsInfinity()) {
            EXPECT_EQ(detail::ExtendedWithinSoft(Num(c.Tested), Num(c.Reference), t), c.Within);
        }
#endif
    }
}

// Only where a second backend is built to hold against x87 (the 32-bit
// Windows build has neither MPFR nor the 128-bit integers of the soft one).
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND && (SHODOVAC_HAVE_MPFR_BACKEND || SHODOVAC_HAVE_SOFT_BACKEND)
TEST(ExtendedWithin, BackendsAgreeOnRandomValues) {
    // Values close to each other and to the tolerance, subnormals and the
    // ends of the range: every rounding must come out the same.
    std::mt19937_64 rng(5);
    auto value = [&] {
        TExtended x;
        const int kind = static_cast<int>(rng() % 4);
        x.Mantissa = rng() | 0x8000000000000000ULL;
        x.SignExp = static_cast<std::uint16_t>(kind == 0   ? rng() % 0x7FFF
                                               : kind == 1 ? 16383 + rng() % 8
                                               : kind == 2 ? rng() % 4
                                                           : 0x7FFE - rng() % 4);
        if (x.SignExp == 0) x.Mantissa >>= 1 + rng() % 63;  // subnormal
        if (rng() % 2) x.SignExp |= 0x8000;
        return x;
    };
    for (int i = 0; i < 20000; ++i) {
        const TExtended a = value();
        TExtended b = a;
        b.Mantissa ^= rng() % 16;  // mostly near a
        if (i % 3 == 0) b = value();
        TTolerance t{value(), value()};
        t.Abs.SignExp &= 0x7FFF;
        t.Rel.SignExp &= 0x7FFF;
        const bool x87 = detail::ExtendedWithinLongDouble(a, b, t);
#if SHODOVAC_HAVE_MPFR_BACKEND
        ASSERT_EQ(x87, detail::ExtendedWithinMpfr(a, b, t)) << i;
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
        ASSERT_EQ(x87, detail::ExtendedWithinSoft(a, b, t)) << i;
#endif
    }
}
#endif

namespace {

// Gives the same strings as WholeOutcome, but from a result that reports its overflow as a kind
// instead of an exception.
std::string OutcomeOf(const TWordNumber& n) {
    if (n.Kind == TWordNumber::Overflow) return "overflow";
    return Show(n.Kind == TWordNumber::Number ? std::optional<TExtended>(n.Value) : std::nullopt);
}

// Takes any callable, so that calls with different arguments can be wrapped in a lambda and run
// inside the try block.
template <class F>
std::string WholeOutcome(F convert) {
    try {
        return Show(convert());
    } catch (const EOverflow&) {
        return "overflow";
    }
}

/// Texts near every rule of the syntax and the arithmetic: short and long
/// mantissas, huge exponents, zero bytes, commas, blanks, and junk.
std::vector<std::string> ConversionTexts() {
    std::vector<std::string> texts = {"",
                                      " ",
                                      "-",
                                      "+",
                                      "  12",
                                      "12 ",
                                      "-.",
                                      ".e3",
                                      "e5",
                                      "E",
                                      "1e",
                                      "1e+",
                                      "1,5",
                                      "1.2.3",
                                      "\0"s,
                                      "-\0"
                                      "5"s,
                                      "12\0x"s,
                                      "1e4933",
                                      "-1e5120",
                                      "1e-5120"};
    std::mt19937_64 rng(77);
    const std::string junk("0123456789.,eE+- \0x", 19);
    auto digits = [&](std::size_t n) {
        std::string d;
        for (std::size_t i = 0; i < n; ++i) d += static_cast<char>('0' + rng() % 10);
        return d;
    };
    for (int i = 0; i < 4000; ++i) {
        std::string t;
        if (i % 5 == 0) {
            for (std::size_t n = rng() % 30; n > 0; --n) t += junk[rng() % junk.size()];
        } else {
            const bool longer = i % 7 == 0;
            t = std::string(rng() % 3, ' ') + (rng() % 3 == 0 ? "-" : "") +
                std::string(rng() % 4 == 0 ? rng() % 2000 : 0, '0') +
                digits(rng() % (longer ? 6000 : 40));
            if (rng() % 2) t += (rng() % 4 == 0 ? "," : ".") + digits(rng() % (longer ? 6000 : 30));
            if (rng() % 2)
                t += (rng() % 2 ? "e" : "E") + std::string(rng() % 2 ? "-" : "") +
                     (rng() % 10 == 0 ? "999999999999999999999" : "") +
                     std::to_string(rng() % 11000);
        }
        texts.push_back(t);
    }
    return texts;
}

/// The text fed in pieces cut at random places.
template <class FeedF, class EndF>
std::string Streamed(FeedF feed, EndF end, const std::string& text, bool commaIsPoint,
                     std::mt19937_64& rng) {
    // One state carries the conversion across the pieces, so a cut may fall inside a mantissa or
    // between "e" and its sign. The comma setting is made before the first piece. An empty text is
    // never fed, and its outcome comes from ending a fresh state.
    detail::TNumberState s;
    s.CommaIsPoint = commaIsPoint;
    for (std::size_t i = 0; i < text.size();) {
        // Pieces are 1 to 4 or 1 to 900 bytes long, so both tiny cuts and long runs of digits
        // occur.
        const std::size_t n =
            std::min<std::size_t>(text.size() - i, 1 + rng() % (rng() % 2 ? 4 : 900));
        feed(s, std::string_view(text).substr(i, n));
        i += n;
    }
    return OutcomeOf(end(s));
}

}  // namespace

// The conversion reads its text in pieces: wherever they are cut, each
// backend gives the bits (or the failure, or the overflow) of the whole
// text, and those of the model that checks the whole syntax first.
TEST(TNumberStream, PiecesCutAnywhereGiveTheWholeTextsOutcome) {
    std::mt19937_64 rng(5);
    for (const std::string& text : ConversionTexts()) {
        SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)) + " of " +
                     std::to_string(text.size()));
        for (const bool comma : {false, true}) {
            TNumberStream whole(comma);
            whole.Feed(text);
            const std::string expected = OutcomeOf(whole.Result());
            EXPECT_EQ(expected, comma ? OutcomeOf(WordToNumber(text))
                                      : WholeOutcome([&] { return StrToExtended(text); }));
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
            EXPECT_EQ(expected,
                      WholeOutcome([&] { return model::Convert<TLongDoubleArith>(text, comma); }));
            EXPECT_EQ(expected, Streamed(detail::FeedNumberLongDouble, detail::EndNumberLongDouble,
                                         text, comma, rng));
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
            EXPECT_EQ(expected,
                      WholeOutcome([&] { return model::Convert<TMpfrArith>(text, comma); }));
            EXPECT_EQ(expected,
                      Streamed(detail::FeedNumberMpfr, detail::EndNumberMpfr, text, comma, rng));
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
            EXPECT_EQ(expected,
                      WholeOutcome([&] { return model::Convert<TSoftArith>(text, comma); }));
            EXPECT_EQ(expected,
                      Streamed(detail::FeedNumberSoft, detail::EndNumberSoft, text, comma, rng));
#endif
        }
    }
}

TEST(TNumberStream, AHugeNumberIsReadInConstantMemoryAndStopsComputingAtItsOverflow) {
    // 64 MiB of digits given in 1 MiB pieces: the overflow is found after
    // about 4,933 digits, the rest is only read; a letter at the end makes it
    // no number at all, and leading zeros never overflow.
    const std::string piece(1 << 20, '7');
    TNumberStream n, junk, zeros;
    zeros.Feed("0.");
    for (int i = 0; i < 64; ++i) {
        n.Feed(piece);
        junk.Feed(piece);
        // The fed string is a temporary that is gone before the next call, so the stream must take
        // what it needs during Feed.
        zeros.Feed(std::string(1 << 20, '0'));
    }
    // The digits have overflowed long before this letter arrives, yet the result must be
    // NotNumber: the syntax of the whole text outranks the overflow.
    junk.Feed("x");
    // The 5 stands at decimal place 67108865, after 64 times 2^20 zeros, so the exponent moves it
    // back to 0.5. The written exponent is far above 5120, but it must be judged together with the
    // count of decimal places, which leaves -1.
    zeros.Feed("5e67108864");
    EXPECT_EQ(n.Result().Kind, TWordNumber::Overflow);
    EXPECT_EQ(junk.Result().Kind, TWordNumber::NotNumber);
    EXPECT_EQ(OutcomeOf(zeros.Result()), OutcomeOf(WordToNumber("0.5")));
}
