// SPDX-License-Identifier: MIT
#pragma once
// The 80-bit extended value, what converting a word to it gives, and the
// tolerance of a comparison: plain data that the conversion's callers and its
// backends share.

#include <cstdint>
#include <stdexcept>

/// An 80-bit extended value in the x87 layout: sign and 15-bit biased exponent,
/// and a 64-bit significand with an explicit integer bit.
struct TExtended {
    std::uint64_t Mantissa = 0;
    std::uint16_t SignExp = 0;

    [[nodiscard]] bool IsZero() const noexcept { return (SignExp & 0x7FFF) == 0 && Mantissa == 0; }
    [[nodiscard]] bool Negative() const noexcept { return (SignExp & 0x8000) != 0; }
    [[nodiscard]] bool IsInfinity() const noexcept {
        return (SignExp & 0x7FFF) == 0x7FFF && Mantissa == 0x8000000000000000ULL;
    }
    friend bool operator==(const TExtended&, const TExtended&) = default;
};

/// Numeric equality: +0 equals -0; infinities are equal when their signs are.
[[nodiscard]] inline bool ExtendedEqual(const TExtended& a, const TExtended& b) noexcept {
    return (a.IsZero() && b.IsZero()) || a == b;
}

/// The floating-point overflow error: a result beyond the largest finite extended value.
class EOverflow : public std::runtime_error {
public:
    EOverflow() : std::runtime_error("Floating point overflow") {}
};

/// A word as the numeric comparison reads it: commas are points.
struct TWordNumber {
    enum TKind : std::uint8_t { NotNumber, Number, Overflow };
    TKind Kind = NotNumber;
    TExtended Value;
};
/// How far apart two numbers may be and still count as equal.
struct TTolerance {
    TExtended Abs;  ///< |tested - reference| <= Abs
    TExtended Rel;  ///< or |tested - reference| <= Rel * |reference|
};
