// SPDX-License-Identifier: MIT
#pragma once
// The arithmetic of the conversion and the tolerance in plain integers, for
// platforms that have neither the x87 long double nor MPFR (WebAssembly): x87
// extended values kept as their bits, each operation computed exactly or with
// a sticky bit in 128 bits and rounded once to nearest even on a 64-bit
// significand, with the x87 exponent range, subnormals and overflow.

#include <cstdint>

#include "compare/extended/ExtendedValue.h"

namespace detail::soft80 {

__extension__ typedef unsigned __int128 u128;  // GCC, clang and emscripten have it

#include "compare/extended/PowersOfTenBits.inc"

constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
constexpr int kMaxBiased = 0x7FFF;
constexpr int kSubnormalUnit = -16445;  // a subnormal's significand counts 2^-16445

/// A value as significand times a power of two, the significand's top bit set.
struct TUnpacked {
    enum TKind : std::uint8_t { Zero, Finite, Infinite, NaN };
    TKind Kind = Zero;
    bool Negative = false;
    int Exponent = 0;
    std::uint64_t Significand = 0;
};

inline TUnpacked Unpack(const TExtended& x) noexcept {
    TUnpacked u;
    u.Negative = x.Negative();
    const int biased = x.SignExp & kMaxBiased;
    if (biased == kMaxBiased) {
        u.Kind = x.Mantissa == kIntegerBit ? TUnpacked::Infinite : TUnpacked::NaN;
        return u;
    }
    if (x.Mantissa == 0) return u;
    const int shift = __builtin_clzll(x.Mantissa);
    u.Kind = TUnpacked::Finite;
    u.Significand = x.Mantissa << shift;
    u.Exponent = (biased == 0 ? kSubnormalUnit : biased - 16383 - 63) - shift;
    return u;
}

inline TExtended Special(bool negative, int biased, std::uint64_t mantissa) noexcept {
    TExtended r;
    r.SignExp = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased);
    r.Mantissa = mantissa;
    return r;
}
inline TExtended Infinity(bool negative) noexcept {
    return Special(negative, kMaxBiased, kIntegerBit);
}
inline TExtended Zero(bool negative) noexcept {
    return Special(negative, 0, 0);
}
inline TExtended NaN() noexcept {
    return Special(true, kMaxBiased, 0xC000000000000000ULL);  // the x87 default NaN
}

/// m * 2^e (m nonzero) rounded to nearest even. Bits below the last place of m
/// that the operation lost must be ORed into its lowest bit, at least two
/// places below the rounding point, so that m is never taken for a tie.
inline TExtended Pack(bool negative, u128 m, int e) noexcept {
    const auto hi = static_cast<std::uint64_t>(m >> 64);
    const int lead =
        hi != 0 ? __builtin_clzll(hi) : 64 + __builtin_clzll(static_cast<std::uint64_t>(m));
    m <<= lead;
    e -= lead;  // the top bit of m is now 2^(e + 127)
    int biased = e + 127 + 16383;
    int drop = 64;
    if (biased < 1) {
        drop += 1 - biased;  // subnormal: the bits below 2^-16445 go
        biased = 0;
    }
    std::uint64_t q = 0;
    bool up = false;
    if (drop == 128) {
        up = m > (u128{1} << 127);
    } else if (drop < 128) {
        q = static_cast<std::uint64_t>(m >> drop);
        const u128 rest = m & ((u128{1} << drop) - 1);
        const u128 half = u128{1} << (drop - 1);
        up = rest > half || (rest == half && (q & 1) != 0);
    }
    if (up) {
        if (q == ~std::uint64_t{0}) {
            q = kIntegerBit;
            ++biased;
        } else {
            ++q;
            if (biased == 0 && q == kIntegerBit) biased = 1;  // rounded up to the smallest normal
        }
    }
    if (biased >= kMaxBiased) return Infinity(negative);
    return Special(negative, biased, q);
}

inline TExtended Multiply(const TExtended& x, const TExtended& y) noexcept {
    const TUnpacked a = Unpack(x), b = Unpack(y);
    const bool negative = a.Negative != b.Negative;
    if (a.Kind == TUnpacked::NaN || b.Kind == TUnpacked::NaN) return NaN();
    if (a.Kind == TUnpacked::Infinite || b.Kind == TUnpacked::Infinite)
        return a.Kind == TUnpacked::Zero || b.Kind == TUnpacked::Zero ? NaN() : Infinity(negative);
    if (a.Kind == TUnpacked::Zero || b.Kind == TUnpacked::Zero) return Zero(negative);
    return Pack(negative, u128{a.Significand} * b.Significand, a.Exponent + b.Exponent);
}

inline TExtended Divide(const TExtended& x, const TExtended& y) noexcept {
    const TUnpacked a = Unpack(x), b = Unpack(y);
    const bool negative = a.Negative != b.Negative;
    if (a.Kind == TUnpacked::NaN || b.Kind == TUnpacked::NaN ||
        (a.Kind == b.Kind && a.Kind != TUnpacked::Finite))
        return NaN();  // and 0/0, inf/inf
    if (a.Kind == TUnpacked::Infinite || b.Kind == TUnpacked::Zero) return Infinity(negative);
    if (a.Kind == TUnpacked::Zero || b.Kind == TUnpacked::Infinite) return Zero(negative);
    // 64 or 65 quotient bits, then two more and the sticky bit.
    const u128 dividend = u128{a.Significand} << 64;
    u128 q = dividend / b.Significand;
    u128 r = (dividend % b.Significand) << 2;
    q = (q << 2) | (r / b.Significand);
    r %= b.Significand;
    return Pack(negative, q | (r != 0 ? 1 : 0), a.Exponent - b.Exponent - 66);
}

inline TExtended Add(const TExtended& x, const TExtended& y) noexcept {
    TUnpacked a = Unpack(x), b = Unpack(y);
    if (a.Kind == TUnpacked::NaN || b.Kind == TUnpacked::NaN) return NaN();
    if (a.Kind == TUnpacked::Infinite || b.Kind == TUnpacked::Infinite) {
        if (a.Kind == b.Kind && a.Negative != b.Negative) return NaN();
        return Infinity(a.Kind == TUnpacked::Infinite ? a.Negative : b.Negative);
    }
    if (a.Kind == TUnpacked::Zero && b.Kind == TUnpacked::Zero)
        return Zero(a.Negative && b.Negative);
    if (a.Kind == TUnpacked::Zero) return y;
    if (b.Kind == TUnpacked::Zero) return x;
    if (a.Exponent < b.Exponent || (a.Exponent == b.Exponent && a.Significand < b.Significand)) {
        const TUnpacked t = a;
        a = b;
        b = t;
    }
    // Two spare bits at the top for the carry, 62 at the bottom for b's shifted bits.
    const u128 big = u128{a.Significand} << 62;
    u128 small = u128{b.Significand} << 62;
    const int d = a.Exponent - b.Exponent;
    bool lost = false;
    if (d >= 127) {
        small = 0;
        lost = true;
    } else if (d > 0) {
        lost = (small & ((u128{1} << d) - 1)) != 0;
        small >>= d;
    }
    const u128 sticky = lost ? 1 : 0;
    const u128 sum = (a.Negative == b.Negative ? big + small : big - small - sticky) | sticky;
    if (sum == 0) return Zero(false);  // exact cancellation gives +0
    return Pack(a.Negative, sum, a.Exponent - 62);
}

inline TExtended Negated(TExtended x) noexcept {
    x.SignExp ^= 0x8000;
    return x;
}
inline TExtended Absolute(TExtended x) noexcept {
    x.SignExp &= 0x7FFF;
    return x;
}

/// x <= y; false when either is a NaN.
inline bool LessEqual(const TExtended& x, const TExtended& y) noexcept {
    const TUnpacked a = Unpack(x), b = Unpack(y);
    if (a.Kind == TUnpacked::NaN || b.Kind == TUnpacked::NaN) return false;
    if (a.Kind == TUnpacked::Zero && b.Kind == TUnpacked::Zero) return true;
    const bool negative_x = a.Kind != TUnpacked::Zero && a.Negative;
    const bool negative_y = b.Kind != TUnpacked::Zero && b.Negative;
    if (negative_x != negative_y) return negative_x;
    // The same sign: the bits of the magnitudes are in their order.
    const bool below = (x.SignExp & 0x7FFF) != (y.SignExp & 0x7FFF)
                           ? (x.SignExp & 0x7FFF) < (y.SignExp & 0x7FFF)
                           : x.Mantissa <= y.Mantissa;
    const bool equal = (x.SignExp & 0x7FFF) == (y.SignExp & 0x7FFF) && x.Mantissa == y.Mantissa;
    return equal || (negative_x ? !below : below);
}

}  // namespace detail::soft80

/// The conversion's arithmetic on the bits themselves.
struct TSoftArith {
    using Value = TExtended;

    static Value FromInteger(std::uint64_t v) noexcept {
        return v == 0 ? detail::soft80::Zero(false) : detail::soft80::Pack(false, v, 0);
    }
    static Value FromBits(const TExtended& x) noexcept { return x; }

    [[nodiscard]] static bool MulAdd10(Value& m, int digit) noexcept {
        using namespace detail::soft80;
        const TExtended t = Multiply(m, kPow10SmallBits[1]);
        if (t == Infinity(t.Negative())) return false;
        const TExtended u = Add(t, FromInteger(static_cast<std::uint64_t>(digit)));
        if (u == Infinity(u.Negative())) return false;
        m = u;
        return true;
    }

    [[nodiscard]] static bool Scale(Value& m, int table, int index, bool divide) noexcept {
        using namespace detail::soft80;
        const TExtended& p = table == 0   ? kPow10SmallBits[index]
                             : table == 1 ? kPow10MidBits[index]
                                          : kPow10BigBits[index];
        const TExtended r = divide ? Divide(m, p) : Multiply(m, p);
        if (r == Infinity(r.Negative())) return false;
        m = r;
        return true;
    }

    static void Negate(Value& m) noexcept { m = detail::soft80::Negated(m); }
    static TExtended Bits(const Value& v) noexcept { return v; }
    static TExtended Infinity(bool negative) noexcept { return detail::soft80::Infinity(negative); }
    static TExtended ZeroBits(bool negative) noexcept { return detail::soft80::Zero(negative); }
};
