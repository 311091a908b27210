// SPDX-License-Identifier: MIT
#pragma once
// The conversion of a word to a number, written once for every arithmetic
// backend, as a machine that takes the text in pieces: the syntax is read
// byte by byte, M is built digit by digit as it comes (the integer steps while
// it fits in 64 bits, the backend's rounded steps after), the digits after the
// point and the exponent are counted at full value, and the powers of ten are
// applied once the text has ended. An overflow of the digit loop is noted when
// it happens and stands only if the text turns out to be a number. No library
// parser gives these roundings.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "compare/extended/ExtendedValue.h"
#include "compare/extended/NumberState.h"

namespace detail {

constexpr std::int64_t kExponentClamp = std::int64_t{1} << 50;

inline bool IsDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

inline std::uint64_t Load8(const char* p) noexcept {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
}

/// The end of the run of digits that starts at p, eight bytes at a time.
inline const char* DigitsEnd(const char* p, const char* e) noexcept {
    constexpr std::uint64_t k30 = 0x3030303030303030ULL;
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0ULL;
    constexpr std::uint64_t k06 = 0x0606060606060606ULL;
    constexpr std::uint64_t k10 = 0x1010101010101010ULL;
    for (; e - p >= 8; p += 8) {
        // Digits become 0 to 9: no high nibble, and no carry into bit 4 when 6 is added.
        const std::uint64_t t = Load8(p) ^ k30;
        if (((t & kHigh) | ((t + k06) & k10)) != 0) break;
    }
    while (p < e && IsDigit(*p)) ++p;
    return p;
}

/// The end of the run of copies of byte c that starts at p.
inline const char* RunEnd(const char* p, const char* e, char c) noexcept {
    const std::uint64_t all = 0x0101010101010101ULL * static_cast<unsigned char>(c);
    while (e - p >= 8 && Load8(p) == all) p += 8;
    while (p < e && *p == c) ++p;
    return p;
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

/// The digit loop over digits [p, e): M times ten plus the digit, each step
/// rounded. While M stays below 2^64 every step is exact, so the integer
/// gives the same M as the backend's rounded steps.
template <class Arith>
void AddDigits(TNumberState& s, const char* p, const char* e) {
    if (s.Overflow) return;  // only the syntax is read now
    if (!s.Big) {
        if (s.Small == 0) p = RunEnd(p, e, '0');
        for (; p < e; ++p) {
            const auto d = static_cast<std::uint64_t>(*p - '0');
            std::uint64_t t = 0;
            if (__builtin_mul_overflow(s.Small, 10u, &t) || __builtin_add_overflow(t, d, &t)) break;
            s.Small = t;
        }
        if (p == e) return;
    }
    // Beyond 2^64: the backend's rounded steps.
    Arith a;
    typename Arith::Value m = s.Big ? a.FromBits(s.Mantissa) : a.FromInteger(s.Small);
    s.Big = true;
    for (; p < e; ++p) {
        if (!a.MulAdd10(m, *p - '0')) {
            s.Overflow = true;
            return;
        }
    }
    s.Mantissa = a.Bits(m);
}

/// Reads the next bytes of the text. The syntax: blanks, an optional sign, at
/// least one further byte, digits, optionally a point and digits, optionally
/// 'e' or 'E', a sign and at least one digit, and the end; a zero byte ends
/// the text.
template <class Arith>
void Feed(TNumberState& s, std::string_view piece) {
    using P = TNumberState;
    const char* p = piece.data();
    const char* const e = p + piece.size();
    while (p < e && !s.Settled()) {
        const char c = *p;
        if (c == '\0') {
            s.Ended = true;
            return;
        }
        switch (s.Phase) {
            case P::Lead:
                if (c == ' ') {
                    p = RunEnd(p, e, ' ');
                    continue;
                }
                s.Phase = P::Sign;
                if (c == '+' || c == '-') {
                    s.Negative = c == '-';
                    ++p;
                }
                continue;
            case P::Sign:
            case P::Integer:
                if (IsDigit(c)) {
                    s.Phase = P::Integer;
                    const char* q = DigitsEnd(p, e);
                    AddDigits<Arith>(s, p, q);
                    p = q;
                    continue;
                }
                if (c == '.' || (s.CommaIsPoint && c == ',')) {
                    s.Phase = P::Fraction;
                    ++p;
                    continue;
                }
                break;
            case P::Fraction:
                if (IsDigit(c)) {
                    const char* q = DigitsEnd(p, e);
                    AddDigits<Arith>(s, p, q);
                    s.FractionDigits += q - p;
                    p = q;
                    continue;
                }
                break;
            case P::ExpMark:
                if (c == '+' || c == '-') {
                    s.NegativeExponent = c == '-';
                    s.Phase = P::ExpSign;
                    ++p;
                    continue;
                }
                [[fallthrough]];
            case P::ExpSign:
            case P::ExpDigits:
                if (IsDigit(c)) {
                    s.Phase = P::ExpDigits;
                    for (; p < e && IsDigit(*p) && s.Exponent < kExponentClamp; ++p)
                        s.Exponent = s.Exponent * 10 + (*p - '0');
                    p = DigitsEnd(p, e);
                    continue;
                }
                s.Phase = P::Failed;
                return;
            default:
                return;
        }
        // Integer or fraction: only an exponent may follow.
        if (c == 'e' || c == 'E') {
            s.Phase = P::ExpMark;
            ++p;
            continue;
        }
        s.Phase = P::Failed;
    }
}

/// The outcome of the text read so far, taken as whole: the syntax, then the
/// overflow of the digit loop, then the scale and the powers of ten.
template <class Arith>
TWordNumber End(const TNumberState& s) {
    using P = TNumberState;
    TWordNumber r;
    if (s.Phase != P::Integer && s.Phase != P::Fraction && s.Phase != P::ExpDigits) return r;
    if (s.Overflow) {
        r.Kind = TWordNumber::Overflow;
        return r;
    }
    r.Kind = TWordNumber::Number;
    const std::int64_t scale = (s.NegativeExponent ? -s.Exponent : s.Exponent) - s.FractionDigits;
    if (scale >= 5120) {
        r.Value = Arith::Infinity(s.Negative);
        return r;
    }
    if (scale <= -5120) {
        r.Value = Arith::ZeroBits(s.Negative);
        return r;
    }
    if (!s.Big && scale == 0) {
        r.Value = ExtendedOfInteger(s.Small, s.Negative);
        return r;
    }
    Arith a;
    typename Arith::Value m = s.Big ? a.FromBits(s.Mantissa) : a.FromInteger(s.Small);
    if (scale != 0) {
        const bool divide = scale < 0;
        const auto mag = static_cast<int>(divide ? -scale : scale);
        if (!a.Scale(m, 0, mag % 32, divide) ||
            ((mag / 32) % 16 != 0 && !a.Scale(m, 1, (mag / 32) % 16, divide)) ||
            (mag / 512 != 0 && !a.Scale(m, 2, mag / 512, divide))) {
            r.Kind = TWordNumber::Overflow;
            return r;
        }
    }
    if (s.Negative) a.Negate(m);
    r.Value = a.Bits(m);
    return r;
}

/// The conversion of a whole text, as StrToExtended gives it.
template <class Arith>
std::optional<TExtended> ConvertWhole(std::string_view text, bool CommaIsPoint) {
    TNumberState s;
    s.CommaIsPoint = CommaIsPoint;
    Feed<Arith>(s, text);
    const TWordNumber n = End<Arith>(s);
    if (n.Kind == TWordNumber::Overflow) throw EOverflow();
    if (n.Kind == TWordNumber::NotNumber) return std::nullopt;
    return n.Value;
}

}  // namespace detail
