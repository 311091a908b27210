// SPDX-License-Identifier: MIT
// The conversion on the compiler's long double, where that is the x87
// 80-bit format (GCC and Clang on x86 and x86-64).

#include <cmath>
#include <cstring>
#include <limits>

#include "compare/ConvertImpl.h"
#include "compare/Extended.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "this backend needs the 80-bit x87 long double; build with the MPFR backend");
static_assert(std::numeric_limits<long double>::max_exponent == 16384);

namespace {

#include "compare/PowersOfTen.inc"

struct TLongDoubleArith {
    using Value = long double;

    // Every operation of the conversion starts from finite values, so an
    // infinite result is always an overflow.
    static void Check(long double v) {
        if (std::isinf(v)) throw EOverflow();
    }

    static Value FromInteger(std::uint64_t v) noexcept { return static_cast<long double>(v); }

    static void MulAdd10(Value& m, int digit) {
        // volatile: each step is rounded on its own, as written.
        volatile long double t = m * 10.0L;
        Check(t);
        volatile long double u = t + static_cast<long double>(digit);
        Check(u);
        m = u;
    }

    static void Scale(Value& m, int table, int index, bool divide) {
        const long double p = table == 0   ? kPow10Small[index]
                              : table == 1 ? kPow10Mid[index]
                                           : kPow10Big[index];
        volatile long double r = divide ? m / p : m * p;
        Check(r);
        m = r;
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

}  // namespace

std::optional<TExtended> StrToExtendedLongDouble(std::string_view text, bool CommaIsPoint) {
    return convert_detail::Convert<TLongDoubleArith>(text, CommaIsPoint);
}

namespace {

long double FromBits(const TExtended& x) noexcept {
    long double v = 0;
    unsigned char raw[sizeof(long double)] = {};
    std::memcpy(raw, &x.Mantissa, 8);
    std::memcpy(raw + 8, &x.SignExp, 2);
    std::memcpy(&v, raw, sizeof v);
    return v;
}

}  // namespace

bool ExtendedWithinLongDouble(const TExtended& tested, const TExtended& reference,
                              const TTolerance& tolerance) {
    // volatile: each step is rounded on its own, as the MPFR backend rounds it.
    const long double t = FromBits(tested);
    const long double r = FromBits(reference);
    volatile long double difference = t - r;
    const long double distance = std::fabs(static_cast<long double>(difference));
    if (distance <= FromBits(tolerance.Abs)) return true;
    volatile long double room = std::fabs(r) * FromBits(tolerance.Rel);
    return distance <= room;
}
