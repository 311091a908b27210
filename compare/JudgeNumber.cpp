// SPDX-License-Identifier: MIT
#include "compare/JudgeNumber.h"

#include <cmath>
#include <limits>

namespace {

constexpr int kKept = 19;
constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

__extension__ typedef unsigned __int128 u128;

constexpr auto kPow10 = [] {
    struct {
        u128 v[39];
    } t{};
    t.v[0] = 1;
    for (int k = 1; k < 39; ++k) t.v[k] = t.v[k - 1] * 10;
    return t;
}();

/// The decimal digits of x; 0 for 0.
int Digits(u128 x) noexcept {
    if (x == 0) return 0;
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    const int bits =
        hi != 0 ? 128 - __builtin_clzll(hi) : 64 - __builtin_clzll(static_cast<std::uint64_t>(x));
    const int t = (bits * 1233) >> 12;
    return t + (x >= kPow10.v[t] ? 1 : 0);
}

/// A value M × 10^E with M below 10^38.
struct TWide {
    u128 M;
    std::int64_t E;
};

/// The order of magnitude: the exponent of the leading digit.
std::int64_t Magnitude(const TWide& a) noexcept {
    return Digits(a.M) - 1 + a.E;
}

int Compare(const TWide& a, const TWide& b) noexcept {
    if (a.M == 0 || b.M == 0) return (a.M != 0) - (b.M != 0);
    const std::int64_t ma = Magnitude(a), mb = Magnitude(b);
    if (ma != mb) return ma < mb ? -1 : 1;
    // Of the same magnitude, the one with the larger exponent has fewer
    // digits: scaled to the other's exponent it stays below 10^38.
    u128 x = a.M, y = b.M;
    if (a.E > b.E) x *= kPow10.v[a.E - b.E];
    if (b.E > a.E) y *= kPow10.v[b.E - a.E];
    return (x > y) - (x < y);
}

TWide WideOf(const TJudgeNumber& n) noexcept {
    return {n.Mantissa, n.Mantissa == 0 ? 0 : n.Exponent};
}

/// |a - b| exactly, when both fit below 10^37 at the smaller exponent.
bool Difference(const TJudgeNumber& a, const TJudgeNumber& b, TWide& d) noexcept {
    if (a.Mantissa == 0 || b.Mantissa == 0) {
        d = WideOf(a.Mantissa == 0 ? b : a);
        return true;
    }
    const std::int64_t e = a.Exponent < b.Exponent ? a.Exponent : b.Exponent;
    const std::int64_t ka = a.Exponent - e, kb = b.Exponent - e;
    if (Digits(a.Mantissa) + ka > 37 || Digits(b.Mantissa) + kb > 37) return false;
    const u128 x = u128{a.Mantissa} * kPow10.v[ka];
    const u128 y = u128{b.Mantissa} * kPow10.v[kb];
    d = {a.Negative == b.Negative ? (x > y ? x - y : y - x) : x + y, e};
    return true;
}

/// 10^k in extended precision: 0 or infinity far out of range.
long double Pow10(std::int64_t k) noexcept {
    if (k < -6000) return 0.0L;
    if (k > 6000) return std::numeric_limits<long double>::infinity();
    return std::pow(10.0L, static_cast<long double>(k));
}

long double Scaled(const TWide& a, std::int64_t scale) noexcept {
    return static_cast<long double>(a.M) * Pow10(a.E - scale);
}

/// D <= R for D = |a - b| when the difference does not fit or a number is
/// inexact: exactly where the signs or the orders of magnitude tell, else in
/// extended precision scaled near 1.
bool AtMost(const TJudgeNumber& a, const TJudgeNumber& b, const TWide& r) noexcept {
    const TWide wa = WideOf(a), wb = WideOf(b);
    if (wa.M == 0 || wb.M == 0) {
        // The other one is inexact: D lies between its kept digits and one
        // unit of the last kept digit more.
        const TWide o = wa.M == 0 ? wb : wa;
        return Compare({o.M + 1, o.E}, r) <= 0;
    }
    const std::int64_t ma = Magnitude(wa), mb = Magnitude(wb);
    const std::int64_t large = ma > mb ? ma : mb;
    if (ma - mb >= 2 || mb - ma >= 2) {
        // |L| is the larger, |S| < |L| / 10: D = |L| - |S| with equal signs,
        // |L| + |S| with opposite ones, and lies in (0.9, 10.1) × 10^large.
        const TJudgeNumber& l = ma > mb ? a : b;
        if (r.M == 0) return false;
        if (!l.Inexact) {
            const int c = Compare(r, WideOf(l));
            if (a.Negative == b.Negative && c >= 0) return true;
            if (a.Negative != b.Negative && c <= 0) return false;
        }
        const std::int64_t mr = Magnitude(r);
        if (mr >= large + 2) return true;
        if (mr <= large - 2) return false;
    }
    const long double x = (a.Negative ? -1.0L : 1.0L) * Scaled(wa, large);
    const long double y = (b.Negative ? -1.0L : 1.0L) * Scaled(wb, large);
    return std::fabs(x - y) <= Scaled(r, large);
}

}  // namespace

void TJudgeNumberReader::Feed(std::string_view Piece) noexcept {
    auto digit = [](unsigned char c) { return static_cast<unsigned>(c - '0') < 10; };
    const auto* p = reinterpret_cast<const unsigned char*>(Piece.data());
    const auto* const end = p + Piece.size();
    while (p < end) {
        switch (state_) {
            case sStart:
                if (*p == '+' || *p == '-') {
                    negative_ = *p == '-';
                    state_ = sSign;
                    ++p;
                    break;
                }
                [[fallthrough]];
            case sSign:
                if (digit(*p)) {
                    state_ = sInt;
                } else if (*p == '.') {
                    state_ = sPoint;
                    ++p;
                } else {
                    state_ = sDead;
                }
                break;
            case sInt:
                for (; p < end && digit(*p); ++p) {
                    const unsigned d = *p - '0';
                    if (kept_ == 0 && d == 0) continue;
                    if (kept_ < kKept) {
                        mantissa_ = mantissa_ * 10 + d;
                        ++kept_;
                    } else {
                        ++shift_;
                        inexact_ = inexact_ || d != 0;
                    }
                }
                if (p == end) break;
                if (*p == '.') {
                    state_ = sFrac;
                    ++p;
                } else {
                    state_ = *p == 'e' || *p == 'E' ? sExp : sDead;
                    p += state_ == sExp ? 1 : 0;
                }
                break;
            case sPoint:
                state_ = digit(*p) ? sFrac : sDead;
                break;
            case sFrac:
                for (; p < end && digit(*p); ++p) {
                    const unsigned d = *p - '0';
                    if (kept_ == 0 && d == 0) {
                        --shift_;
                    } else if (kept_ < kKept) {
                        mantissa_ = mantissa_ * 10 + d;
                        ++kept_;
                        --shift_;
                    } else {
                        inexact_ = inexact_ || d != 0;
                    }
                }
                if (p == end) break;
                state_ = *p == 'e' || *p == 'E' ? sExp : sDead;
                p += state_ == sExp ? 1 : 0;
                break;
            case sExp:
                if (*p == '+' || *p == '-') {
                    expNegative_ = *p == '-';
                    state_ = sExpSign;
                    ++p;
                    break;
                }
                [[fallthrough]];
            case sExpSign:
                state_ = digit(*p) ? sExpDigits : sDead;
                break;
            case sExpDigits:
                for (; p < end && digit(*p); ++p) {
                    if (exp_ < kExponentCap) exp_ = exp_ * 10 + (*p - '0');
                }
                if (exp_ >= kExponentCap) {
                    expSaturated_ = true;
                    exp_ = kExponentCap;
                }
                if (p < end) state_ = sDead;
                break;
            case sDead:
                return;
        }
    }
}

std::optional<TJudgeNumber> TJudgeNumberReader::Finish() const noexcept {
    if (state_ != sInt && state_ != sFrac && state_ != sExpDigits) return std::nullopt;
    TJudgeNumber n;
    n.Negative = negative_;
    n.Mantissa = mantissa_;
    n.Inexact = inexact_;
    if (mantissa_ != 0) {
        const std::int64_t e = (expNegative_ ? -exp_ : exp_) + shift_;
        n.Saturated = expSaturated_ || e > kExponentCap || e < -kExponentCap;
        n.Exponent = e;
    }
    return n;
}

std::optional<TJudgeNumber> JudgeNumberOf(std::string_view Text) noexcept {
    TJudgeNumberReader r;
    r.Feed(Text);
    return r.Finish();
}

bool JudgeWithin(const TJudgeNumber& Output, const TJudgeNumber& Answer,
                 const TJudgeTolerance& Tolerance) noexcept {
    if (Output.Saturated || Answer.Saturated) return false;
    std::optional<TWide> abs, rel;
    if (Tolerance.Abs) abs = WideOf(*Tolerance.Abs);
    if (Tolerance.Rel) {
        const TWide r = WideOf(*Tolerance.Rel);
        rel = TWide{r.M * Answer.Mantissa, r.E + Answer.Exponent};
    }
    TWide d{};
    if (!Output.Inexact && !Answer.Inexact && Difference(Output, Answer, d))
        return (abs && Compare(d, *abs) <= 0) || (rel && Compare(d, *rel) <= 0);
    return (abs && AtMost(Output, Answer, *abs)) || (rel && AtMost(Output, Answer, *rel));
}
