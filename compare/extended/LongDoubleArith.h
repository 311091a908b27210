// SPDX-License-Identifier: MIT
#pragma once
// The arithmetic of the conversion on the compiler's long double, where that
// is the x87 80-bit format (GCC and Clang on x86 and x86-64). Each operation
// is rounded on its own and tells whether it overflowed.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "compare/extended/ExtendedValue.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "this backend needs the 80-bit x87 long double; build with the MPFR backend");
static_assert(std::numeric_limits<long double>::max_exponent == 16384);

namespace detail::long_double_arith {
#include "compare/extended/PowersOfTen.inc"
}  // namespace detail::long_double_arith

struct TLongDoubleArith {
    using Value = long double;

    static Value FromInteger(std::uint64_t v) noexcept { return static_cast<long double>(v); }

    static Value FromBits(const TExtended& x) noexcept {
        long double v = 0;
        unsigned char raw[sizeof(long double)] = {};
        std::memcpy(raw, &x.Mantissa, 8);
        std::memcpy(raw + 8, &x.SignExp, 2);
        std::memcpy(&v, raw, sizeof v);
        return v;
    }

    // Every operation of the conversion starts from finite values, so an
    // infinite result is always an overflow.
    [[nodiscard]] static bool MulAdd10(Value& m, int digit) noexcept {
        // volatile: each step is rounded on its own, as written.
        volatile long double t = m * 10.0L;
        if (std::isinf(static_cast<long double>(t))) return false;
        volatile long double u = t + static_cast<long double>(digit);
        if (std::isinf(static_cast<long double>(u))) return false;
        m = u;
        return true;
    }

    [[nodiscard]] static bool Scale(Value& m, int table, int index, bool divide) noexcept {
        using namespace detail::long_double_arith;
        const long double p = table == 0   ? kPow10Small[index]
                              : table == 1 ? kPow10Mid[index]
                                           : kPow10Big[index];
        volatile long double r = divide ? m / p : m * p;
        if (std::isinf(static_cast<long double>(r))) return false;
        m = r;
        return true;
    }

    static void Negate(Value& m) noexcept { m = -m; }

    static TExtended Bits(const Value& v) noexcept {
        TExtended r;
        unsigned char raw[sizeof(long double)];
        std::memcpy(raw, &v, sizeof v);
        std::memcpy(&r.Mantissa, raw, 8);
        std::memcpy(&r.SignExp, raw + 8, 2);
        return r;
    }
    static TExtended Infinity(bool negative) noexcept {
        return Bits(negative ? -std::numeric_limits<long double>::infinity()
                             : std::numeric_limits<long double>::infinity());
    }
    static TExtended ZeroBits(bool negative) noexcept { return Bits(negative ? -0.0L : 0.0L); }
};
