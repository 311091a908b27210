// SPDX-License-Identifier: MIT
#pragma once
// Unsigned 128-bit arithmetic for the judges' exact numbers: the compiler's own
// type where it has one (64-bit targets), two 64-bit halves elsewhere (32-bit
// Windows), with the few operations the judges use, all modulo 2^128.

#include <cstdint>

/// Two 64-bit halves, as unsigned __int128 behaves; constexpr throughout.
class TUInt128 {
public:
    /// 0.
    constexpr TUInt128() noexcept = default;
    /// A 64-bit value, widened.
    constexpr TUInt128(std::uint64_t low) noexcept : Lo(low) {}
    /// The low 64 bits, as a cast of unsigned __int128 gives them.
    [[nodiscard]] constexpr explicit operator std::uint64_t() const noexcept { return Lo; }

    /// The product modulo 2^128.
    [[nodiscard]] friend constexpr TUInt128 operator*(TUInt128 a, TUInt128 b) noexcept {
        TUInt128 r = Product(a.Lo, b.Lo);
        r.Hi += a.Hi * b.Lo + a.Lo * b.Hi;
        return r;
    }
    /// The sum modulo 2^128.
    [[nodiscard]] friend constexpr TUInt128 operator+(TUInt128 a, TUInt128 b) noexcept {
        TUInt128 r;
        r.Lo = a.Lo + b.Lo;
        r.Hi = a.Hi + b.Hi + (r.Lo < a.Lo ? 1 : 0);
        return r;
    }
    /// The difference modulo 2^128.
    [[nodiscard]] friend constexpr TUInt128 operator-(TUInt128 a, TUInt128 b) noexcept {
        TUInt128 r;
        r.Lo = a.Lo - b.Lo;
        r.Hi = a.Hi - b.Hi - (a.Lo < b.Lo ? 1 : 0);
        return r;
    }
    /// A shift right by 0 to 127 bits.
    [[nodiscard]] friend constexpr TUInt128 operator>>(TUInt128 a, int n) noexcept {
        if (n == 0) return a;
        TUInt128 r;
        if (n >= 64) {
            r.Lo = a.Hi >> (n - 64);
        } else {
            r.Lo = (a.Lo >> n) | (a.Hi << (64 - n));
            r.Hi = a.Hi >> n;
        }
        return r;
    }
    /// *this * b, kept.
    constexpr TUInt128& operator*=(TUInt128 b) noexcept { return *this = *this * b; }
    /// Equal halves.
    [[nodiscard]] friend constexpr bool operator==(TUInt128 a, TUInt128 b) noexcept = default;
    /// The order of the values.
    [[nodiscard]] friend constexpr auto operator<=>(TUInt128 a, TUInt128 b) noexcept {
        return a.Hi != b.Hi ? a.Hi <=> b.Hi : a.Lo <=> b.Lo;
    }

private:
    /// The full product of two 64-bit values, from four 32-bit ones.
    [[nodiscard]] static constexpr TUInt128 Product(std::uint64_t a, std::uint64_t b) noexcept {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        TUInt128 r;
        r.Lo = (middle << 32) | (p00 & 0xFFFFFFFFu);
        r.Hi = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
        return r;
    }

    std::uint64_t Lo = 0;
    std::uint64_t Hi = 0;
};

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 u128;
#else
using u128 = TUInt128;
#endif
