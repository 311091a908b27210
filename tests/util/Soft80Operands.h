// SPDX-License-Identifier: MIT
#pragma once
// Random operands for the 80-bit backends held against each other: values
// near powers of two, sparse significands whose results fall on ties, results
// below the normal range and beyond the largest value, and decimal texts long
// and short. One stream (std::mt19937_64, the same on every platform and in
// WebAssembly) for tests/SoftArithRandomTest.cpp and web/engine/tests/Soft80Digest.h.

#include <cstdint>
#include <random>
#include <string>

#include "compare/extended/ExtendedValue.h"

namespace soft80operands {

/// The explicit integer bit of an 80-bit significand.
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

/// The operand stream of one seed. Each draw is a statement of its own: the
/// order of two draws within one expression is the compiler's, and g++ and
/// em++ differ.
class TSoft80Operands {
public:
    explicit TSoft80Operands(std::uint64_t Seed) : rng_(Seed) {}

    /// A number below n.
    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }
    /// 64 random bits.
    std::uint64_t Bits() { return rng_(); }

    /// A significand near a power of two or on it, with few bits (exact ties), or random.
    std::uint64_t Significand() {
        switch (Below(4)) {
            case 0:
                return Below(2) ? kIntegerBit + Below(16) : ~std::uint64_t{0} - Below(16);
            case 1: {
                std::uint64_t m = kIntegerBit;
                for (int n = static_cast<int>(Below(4)); n > 0; --n)
                    m |= std::uint64_t{1} << Below(64);
                return m;
            }
            default:
                return Bits() | kIntegerBit;
        }
    }

    /// A canonical value of biased exponent e (0 or below: subnormal), now and
    /// then a zero or an infinity.
    TExtended Value(int e) {
        TExtended x;
        const std::uint64_t special = Below(64);
        const bool negative = Below(2) != 0;
        if (special == 0) {
            x.SignExp = negative ? 0x8000 : 0;
            return x;
        }
        if (special == 1) {
            x.SignExp = static_cast<std::uint16_t>(0x7FFF | (negative ? 0x8000 : 0));
            x.Mantissa = kIntegerBit;
            return x;
        }
        x.Mantissa = Significand();
        if (e <= 0) {
            x.Mantissa >>= 1 + Below(63);
            e = 0;
        }
        x.SignExp = static_cast<std::uint16_t>((e > 0x7FFE ? 0x7FFE : e) | (negative ? 0x8000 : 0));
        if (x.Mantissa == 0) x.SignExp &= 0x8000;
        return x;
    }

    /// A biased exponent for a result: mostly near 1, often subnormal, at the
    /// top of the range and beyond, or on the edges where a carry crosses them.
    int ResultExponent() {
        switch (Below(6)) {
            case 0:
                return static_cast<int>(Below(0x7FFF));
            case 1:
                return -70 + static_cast<int>(Below(80));
            case 2:
                return 0x7FFE - 8 + static_cast<int>(Below(12));
            case 3:
                return Below(2) ? -2 + static_cast<int>(Below(5))
                                : 0x7FFD + static_cast<int>(Below(4));
            default:
                return 16383 - 64 + static_cast<int>(Below(128));
        }
    }

    /// n random decimal digits.
    std::string Digits(std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>('0' + Below(10));
        return s;
    }

    /// A decimal text: short or long mantissas, a point or now and then a
    /// comma, exponents over the whole range and beyond.
    std::string Text() {
        const bool longer = Below(8) == 0;
        std::string t = Below(2) ? "-" : "";
        t += Digits(Below(longer ? 700 : 30));
        if (Below(2)) {
            t += Below(4) == 0 ? "," : ".";
            t += Digits(Below(longer ? 700 : 25));
        }
        if (Below(4) != 0) {
            long e = static_cast<long>(Below(10300)) - 5150;
            if (Below(2) == 0) e += static_cast<long>(Below(70)) - 4932;
            t += "e" + std::to_string(e);
        }
        return t;
    }

    /// Whether Text's comma is its decimal point.
    [[nodiscard]] static bool CommaIsPoint(const std::string& Text) {
        return Text.find(',') != std::string::npos;
    }

private:
    std::mt19937_64 rng_;
};

}  // namespace soft80operands
