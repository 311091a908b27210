// SPDX-License-Identifier: MIT
#pragma once
// Words as 80-bit extended numbers: the conversion and its overflow error.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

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

/// Converts a text to an extended number: nullopt when it is not a number;
/// throws EOverflow when the value exceeds the largest finite extended value.
/// Uses the backend chosen at build time.
[[nodiscard]] std::optional<TExtended> StrToExtended(std::string_view text);

/// A word as the numeric comparison reads it: commas are points.
struct TWordNumber {
    enum TKind : std::uint8_t { NotNumber, Number, Overflow };
    TKind Kind = NotNumber;
    TExtended Value;
};
/// The word's number, or that it is none, or that converting it overflows.
[[nodiscard]] TWordNumber WordToNumber(std::string_view word);
/// Cheap: true when the word is no number or surely converts without overflow.
[[nodiscard]] bool WordCannotOverflow(std::string_view word) noexcept;

/// How far apart two numbers may be and still count as equal.
struct TTolerance {
    TExtended Abs;  ///< |tested - reference| <= Abs
    TExtended Rel;  ///< or |tested - reference| <= Rel * |reference|
};
/// Whether the tested value lies within the tolerance of the reference value,
/// computed in extended precision (each operation rounded); an infinity is
/// within only of the same infinity.
[[nodiscard]] bool ExtendedWithin(const TExtended& tested, const TExtended& reference,
                                  const TTolerance& tolerance);

/// The backends, each bit for bit that of x87 extended arithmetic.
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
[[nodiscard]] std::optional<TExtended> StrToExtendedLongDouble(std::string_view text,
                                                               bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinLongDouble(const TExtended& tested, const TExtended& reference,
                                            const TTolerance& tolerance);
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
[[nodiscard]] std::optional<TExtended> StrToExtendedMpfr(std::string_view text,
                                                         bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinMpfr(const TExtended& tested, const TExtended& reference,
                                      const TTolerance& tolerance);
#endif
