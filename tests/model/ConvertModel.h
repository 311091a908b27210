// SPDX-License-Identifier: MIT
#pragma once
// The model of the conversion that the streamed one is held to: the whole
// text's syntax checked first, then M, the scale and the powers computed in
// one go, over the same arithmetic as the core's backends.

#include <cstdint>
#include <optional>
#include <string_view>

#include "compare/extended/Extended.h"

namespace model {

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

/// The conversion of a whole text with the arithmetic Arith (as
/// the room's backends define it): the value, nullopt for no number,
/// or EOverflow.
template <class Arith>
std::optional<TExtended> Convert(std::string_view text, bool CommaIsPoint) {
    const auto syn = ParseNumber(text, CommaIsPoint);
    if (!syn) return std::nullopt;
    // While M stays below 2^64 every step of the digit loop is exact.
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
        if (!a->MulAdd10(m, d)) throw EOverflow();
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
        if (!a->Scale(m, 0, mag % 32, divide)) throw EOverflow();
        if ((mag / 32) % 16 != 0 && !a->Scale(m, 1, (mag / 32) % 16, divide)) throw EOverflow();
        if (mag / 512 != 0 && !a->Scale(m, 2, mag / 512, divide)) throw EOverflow();
    }
    if (syn->Negative) a->Negate(m);
    return a->Bits(m);
}

}  // namespace model
