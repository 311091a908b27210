// SPDX-License-Identifier: MIT
#include "run/ShortestText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

std::string ToChars(double V) {
    char buf[400];
    return {buf, std::to_chars(buf, buf + sizeof buf, V).ptr};
}

TEST(ShortestText, LaysOutAsToCharsDoes) {
    // Ties of fixed and scientific, integers past 2^53 (written exactly),
    // powers of two whose shortest digits are not the nearest, the extremes.
    const double cases[] = {0.0,
                            -0.0,
                            1e-6,
                            0.001,
                            100,
                            1e15,
                            1e16,
                            1e22,
                            1e23,
                            0x1.ac53a7e04bcdap+66,
                            0x1p-44,
                            0x1p-24,
                            5e-324,
                            std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            0.1,
                            -2.5e-300,
                            9007199254740993.0};
    for (const double v : cases) EXPECT_EQ(ShortestText(v), ToChars(v)) << std::hexfloat << v;
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(ShortestText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(ShortestText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

TEST(ShortestText, AgreesWithToCharsOnRandomDoubles) {
    std::mt19937_64 random(20270101);
    int differ = 0;
    for (int i = 0; i < 40000 && differ < 5; ++i) {
        // Any bit pattern, and small integers scaled by powers of two, where
        // the two layouts meet.
        const double any = std::bit_cast<double>(random());
        const double scaled = std::ldexp(static_cast<double>(random() % 100000),
                                         static_cast<int>(random() % 120) - 60);
        for (const double v : {any, scaled}) {
            if (!std::isfinite(v) || ShortestText(v) == ToChars(v)) continue;
            ++differ;
            ADD_FAILURE() << std::hexfloat << v << ": " << ShortestText(v) << " against "
                          << ToChars(v);
        }
    }
}

}  // namespace
