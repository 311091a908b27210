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

inline std::optional<TNumberSyntax> ParseNumber(std::string_view s) noexcept {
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
    if (i < n && s[i] == '.') {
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

/// Arith: a backend with
///   Value Zero(), void MulAdd10(Value&, int digit) (two rounded steps),
///   void Scale(Value&, int table, int index, bool divide), void Negate(Value&),
///   TExtended Bits(const Value&), TExtended Infinity(bool negative), TExtended Zero(bool).
template <class Arith>
std::optional<TExtended> Convert(std::string_view text) {
    const auto syn = ParseNumber(text);
    if (!syn) return std::nullopt;
    Arith a;
    auto m = a.Zero();
    for (char c : syn->IntDigits) a.MulAdd10(m, c - '0');
    for (char c : syn->FracDigits) a.MulAdd10(m, c - '0');
    const auto frac = static_cast<std::int64_t>(syn->FracDigits.size());
    const std::int64_t scale = syn->Exponent - frac;
    if (scale >= 5120) return a.Infinity(syn->Negative);
    if (scale <= -5120) return a.ZeroBits(syn->Negative);
    if (scale != 0) {
        const bool divide = scale < 0;
        const auto mag = static_cast<int>(divide ? -scale : scale);
        a.Scale(m, 0, mag % 32, divide);
        if ((mag / 32) % 16 != 0) a.Scale(m, 1, (mag / 32) % 16, divide);
        if (mag / 512 != 0) a.Scale(m, 2, mag / 512, divide);
    }
    if (syn->Negative) a.Negate(m);
    return a.Bits(m);
}

}  // namespace convert_detail
