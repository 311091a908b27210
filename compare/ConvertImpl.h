// SPDX-License-Identifier: MIT
#pragma once
// The conversion of a word to a number, written once for every arithmetic
// backend. Only texts of the right form are computed, step by step in the
// order that fixes the roundings; no library parser gives those.

#include <cstdint>
#include <optional>
#include <string_view>

#include "compare/Extended.h"

namespace convert_detail {

/// The syntax of a number: checked whole before anything is computed.
struct TNumberSyntax {
    bool Negative = false;
    std::string_view IntDigits;
    std::string_view FracDigits;
    std::int64_t Exponent = 0;  // clamped far beyond the range that matters
};

constexpr std::int64_t kExponentClamp = std::int64_t{1} << 50;

inline bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

/// The syntax of s; with CommaIsPoint a comma is read as the decimal point.
inline std::optional<TNumberSyntax> ParseNumber(std::string_view s, bool CommaIsPoint) noexcept {
    // A zero byte ends the text.
    if (const auto nul = s.find('\0'); nul != std::string_view::npos) s = s.substr(0, nul);
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    TNumberSyntax r;
    if (i < n && (s[i] == '+' || s[i] == '-')) r.Negative = s[i++] == '-';
    if (i >= n) return std::nullopt;
    std::size_t b = i;
    while (i < n && IsDigit(s[i])) ++i;
    r.IntDigits = s.substr(b, i - b);
    if (i < n && (s[i] == '.' || (CommaIsPoint && s[i] == ','))) {
        b = ++i;
        while (i < n && IsDigit(s[i])) ++i;
        r.FracDigits = s.substr(b, i - b);
    }
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) negExp = s[i++] == '-';
        if (i >= n || !IsDigit(s[i])) return std::nullopt;
        std::int64_t e = 0;
        for (; i < n && IsDigit(s[i]); ++i) {
            if (e < kExponentClamp) e = e * 10 + (s[i] - '0');
        }
        r.Exponent = negExp ? -e : e;
    }
    if (i != n) return std::nullopt;
    return r;
}

/// The extended value of an integer below 2^64, exact in every backend.
inline TExtended ExtendedOfInteger(std::uint64_t m, bool negative) noexcept {
    TExtended r;
    r.SignExp = negative ? 0x8000 : 0;
    if (m == 0) return r;
    const int shift = __builtin_clzll(m);
    r.Mantissa = m << shift;
    r.SignExp = static_cast<std::uint16_t>(r.SignExp | (16383 + 63 - shift));
    return r;
}

/// Arith: a backend with
///   Value FromInteger(uint64) (exact), void MulAdd10(Value&, int digit) (two
///   rounded steps), void Scale(Value&, int table, int index, bool divide),
///   void Negate(Value&), TExtended Bits(const Value&),
///   TExtended Infinity(bool negative), TExtended ZeroBits(bool negative).
template <class Arith>
std::optional<TExtended> Convert(std::string_view text, bool CommaIsPoint) {
    const auto syn = ParseNumber(text, CommaIsPoint);
    if (!syn) return std::nullopt;
    // While M stays below 2^64 every step of the digit loop is exact, so the
    // integer gives the same M as the backend's rounded steps.
    std::uint64_t small = 0;
    std::optional<Arith> a;
    typename Arith::Value m{};
    auto digit = [&](char c) {
        const int d = c - '0';
        if (!a) {
            std::uint64_t t = 0;
            if (!__builtin_mul_overflow(small, 10u, &t) &&
                !__builtin_add_overflow(t, static_cast<std::uint64_t>(d), &t)) {
                small = t;
                return;
            }
            a.emplace();
            m = a->FromInteger(small);
        }
        a->MulAdd10(m, d);
    };
    for (char c : syn->IntDigits) digit(c);
    for (char c : syn->FracDigits) digit(c);
    const auto frac = static_cast<std::int64_t>(syn->FracDigits.size());
    const std::int64_t scale = syn->Exponent - frac;
    if (scale >= 5120) return Arith::Infinity(syn->Negative);
    if (scale <= -5120) return Arith::ZeroBits(syn->Negative);
    if (!a) {
        if (scale == 0) return ExtendedOfInteger(small, syn->Negative);
        a.emplace();
        m = a->FromInteger(small);
    }
    if (scale != 0) {
        const bool divide = scale < 0;
        const auto mag = static_cast<int>(divide ? -scale : scale);
        a->Scale(m, 0, mag % 32, divide);
        if ((mag / 32) % 16 != 0) a->Scale(m, 1, (mag / 32) % 16, divide);
        if (mag / 512 != 0) a->Scale(m, 2, mag / 512, divide);
    }
    if (syn->Negative) a->Negate(m);
    return a->Bits(m);
}

/// True when the text is no number, or a number whose conversion cannot
/// overflow; false means only the conversion itself can tell.
inline bool CannotOverflow(std::string_view text, bool CommaIsPoint) noexcept {
    const auto syn = ParseNumber(text, CommaIsPoint);
    if (!syn) return true;
    // M < 10^digits, leading zeros aside; the largest value is about 1.19e4932.
    std::int64_t digits = 0;
    bool leading = true;
    for (std::string_view part : {syn->IntDigits, syn->FracDigits}) {
        for (char c : part) {
            if (leading && c == '0') continue;
            leading = false;
            ++digits;
        }
    }
    constexpr std::int64_t kSafe = 4900;
    if (digits > kSafe) return false;  // the digit loop alone could overflow
    const std::int64_t scale = syn->Exponent - static_cast<std::int64_t>(syn->FracDigits.size());
    if (scale <= 0 || scale >= 5120) return true;  // divisions, zero or infinity
    return digits + scale <= kSafe;
}

}  // namespace convert_detail
