#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "compare/Extended.h"

using namespace std::string_literals;

namespace {

#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
static_assert(std::numeric_limits<long double>::digits == 64);

TExtended Bits(long double v) {
    TExtended r;
    unsigned char raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    std::memcpy(&r.Mantissa, raw, 8);
    std::memcpy(&r.SignExp, raw + 8, 2);
    return r;
}
#endif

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
        const auto got = StrToExtended(c.Text);
        EXPECT_EQ(Show(got),
                  Show(c.Value ? std::optional<TExtended>(Bits(*c.Value)) : std::nullopt));
    }
}

TEST(StrToExtended, ValuesOnlyAnEightyBitTypeHolds) {
    // 1 + 1e-18 differs from 1 with a 64-bit significand, not with a 53-bit one.
    EXPECT_NE(Show(StrToExtended("1.000000000000000001")), Show(StrToExtended("1")));
    // Beyond the double range, in both directions; the small one is subnormal.
    const auto big = StrToExtended("1e4000");
    ASSERT_TRUE(big);
    EXPECT_FALSE(big->IsInfinity());
    EXPECT_EQ(big->SignExp & 0x7FFF, 16383 + 13287);  // 2^13287 <= 1e4000 < 2^13288
    const auto tiny = StrToExtended("1e-4950");
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->SignExp, 0);
    EXPECT_NE(tiny->Mantissa, 0u);
    EXPECT_LT(tiny->Mantissa, 0x8000000000000000ULL);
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
    volatile long double scaled = m / 1e3L;
    EXPECT_EQ(Show(StrToExtended(digits.substr(0, 30) + "." + digits.substr(30))),
              Show(Bits(scaled)));
}
#endif

TEST(StrToExtended, OverflowIsAnErrorOnEveryStep) {
    for (const std::string& text :
         {"1e4933"s, "-1e4933"s, "1" + std::string(4933, '0'),
          "9" + std::string(5000, '9') + "e-5000", "1.2e4932"s, "99e4931"s}) {
        SCOPED_TRACE(text.substr(0, 20));
        EXPECT_THROW((void)StrToExtended(text), EOverflow);
    }
    // Beyond the syntax nothing is computed: no overflow for a text that is no number.
    EXPECT_FALSE(StrToExtended("1e4933x").has_value());
    EXPECT_FALSE(StrToExtended(std::string(6000, '9') + "x").has_value());
    EXPECT_TRUE(StrToExtended("1.18e4932").has_value());
}

#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND && SHODOVAC_HAVE_MPFR_BACKEND
namespace {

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
        EXPECT_EQ(Outcome(StrToExtendedLongDouble, t), Outcome(StrToExtendedMpfr, t));
    }
}
#endif
