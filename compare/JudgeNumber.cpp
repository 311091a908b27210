// SPDX-License-Identifier: MIT
#include "compare/JudgeNumber.h"

#include <algorithm>
#include <cmath>
#include <cstring>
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
int Digits64(std::uint64_t x) noexcept {
    if (x == 0) return 0;
    const int t = ((64 - __builtin_clzll(x)) * 1233) >> 12;
    return t + (x >= static_cast<std::uint64_t>(kPow10.v[t]) ? 1 : 0);
}

int Digits(u128 x) noexcept {
    const auto hi = static_cast<std::uint64_t>(x >> 64);
    if (hi == 0) return Digits64(static_cast<std::uint64_t>(x));
    const int t = ((128 - __builtin_clzll(hi)) * 1233) >> 12;
    return t + (x >= kPow10.v[t] ? 1 : 0);
}

/// The run of at most eight digits at P that ends before End, read eight bytes
/// at a time (eight bytes from P must be readable): its length, and its value
/// in Value. 0 on a big-endian machine, where the caller reads digit by digit.
inline __attribute__((always_inline)) int DigitRun(const unsigned char* p, const unsigned char* end,
                                                   std::uint64_t& value) noexcept {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    // A byte that is no digit gets its top bit set; a carry from it can only
    // mark later bytes, never the first such one.
    const std::uint64_t x = v ^ 0x3030303030303030u;
    const std::uint64_t other = ((x + 0x7676767676767676u) | x) & 0x8080808080808080u;
    std::ptrdiff_t k = other != 0 ? __builtin_ctzll(other) >> 3 : 8;
    if (k > end - p) k = end - p;
    if (k <= 0) return 0;
    // The digits into the high bytes, '0's before them, then pairs, fours and
    // the eight, each step multiplying the higher half up.
    if (k < 8) v = (v << (64 - 8 * k)) | (0x3030303030303030u >> (8 * k));
    v -= 0x3030303030303030u;
    v = v * 10 + (v >> 8);
    value = ((v & 0x000000FF000000FFu) * (100 + (std::uint64_t{1000000} << 32)) +
             ((v >> 16) & 0x000000FF000000FFu) * (1 + (std::uint64_t{10000} << 32))) >>
            32;
    return static_cast<int>(k);
#else
    (void)p;
    (void)end;
    (void)value;
    return 0;
#endif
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
    // The usual case: b's exponent a little above a's, and b below 10^19.
    if (b.E >= a.E && b.E - a.E <= 18 && (b.M >> 64) == 0) {
        const u128 y = b.M * kPow10.v[b.E - a.E];
        return (a.M > y) - (a.M < y);
    }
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
    // Below 10^19 scaled by at most 10^18 stays below 10^37; fewer digits may scale more.
    if ((ka > 18 || kb > 18) && (Digits(a.Mantissa) + ka > 37 || Digits(b.Mantissa) + kb > 37))
        return false;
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

namespace {

/// The number from what a reading kept.
TJudgeNumber Assemble(bool negative, std::uint64_t mantissa, bool inexact, std::int64_t shift,
                      bool expNegative, std::int64_t exp, bool expSaturated) noexcept {
    TJudgeNumber n;
    n.Negative = negative;
    n.Mantissa = mantissa;
    n.Inexact = inexact;
    if (mantissa != 0) {
        const std::int64_t e = (expNegative ? -exp : exp) + shift;
        n.Saturated = expSaturated || e > kExponentCap || e < -kExponentCap;
        n.Exponent = e;
    }
    return n;
}

}  // namespace

std::optional<TJudgeNumber> TJudgeNumberReader::Finish() const noexcept {
    if (state_ != sInt && state_ != sFrac && state_ != sExpDigits) return std::nullopt;
    return Assemble(negative_, mantissa_, inexact_, shift_, expNegative_, exp_, expSaturated_);
}

std::optional<TJudgeNumber> JudgeNumberOf(std::string_view Text, std::size_t Readable) noexcept {
    // The reader's syntax in one straight pass, for a token at hand whole.
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    const auto* const end = p + Text.size();
    const auto* const readable = p + std::max(Readable, Text.size());
    auto digit = [](unsigned char c) { return static_cast<unsigned>(c - '0') < 10; };
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    std::uint64_t mantissa = 0;
    int kept = 0;
    std::int64_t shift = 0;
    bool inexact = false, any = false;
    // Up to eight digits at a time while they surely fit among the kept ones.
    std::uint64_t run = 0;
    for (int k = 8; k == 8 && readable - p >= 8 && kept <= kKept - 8; p += k) {
        k = DigitRun(p, end, run);
        if (k == 0) break;
        any = true;
        mantissa = mantissa * static_cast<std::uint64_t>(kPow10.v[k]) + run;
        // Leading zeros are no kept digits.
        kept = kept != 0 || *p != '0' ? kept + k : Digits64(run);
    }
    for (; p < end && digit(*p); ++p) {
        any = true;
        const unsigned d = *p - '0';
        if (kept == 0 && d == 0) continue;
        if (kept < kKept) {
            mantissa = mantissa * 10 + d;
            ++kept;
        } else {
            ++shift;
            inexact = inexact || d != 0;
        }
    }
    if (p < end && *p == '.') {
        ++p;
        for (int k = 8; k == 8 && readable - p >= 8 && kept <= kKept - 8; p += k) {
            k = DigitRun(p, end, run);
            if (k == 0) break;
            any = true;
            mantissa = mantissa * static_cast<std::uint64_t>(kPow10.v[k]) + run;
            kept = kept != 0 || *p != '0' ? kept + k : Digits64(run);
            shift -= k;
        }
        for (; p < end && digit(*p); ++p) {
            any = true;
            const unsigned d = *p - '0';
            if (kept == 0 && d == 0) {
                --shift;
            } else if (kept < kKept) {
                mantissa = mantissa * 10 + d;
                ++kept;
                --shift;
            } else {
                inexact = inexact || d != 0;
            }
        }
    }
    if (!any) return std::nullopt;
    bool expNegative = false, expSaturated = false;
    std::int64_t exp = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) expNegative = *p++ == '-';
        if (p == end || !digit(*p)) return std::nullopt;
        for (; p < end && digit(*p); ++p)
            if (exp < kExponentCap) exp = exp * 10 + (*p - '0');
        if (exp >= kExponentCap) {
            expSaturated = true;
            exp = kExponentCap;
        }
    }
    if (p != end) return std::nullopt;
    return Assemble(negative, mantissa, inexact, shift, expNegative, exp, expSaturated);
}

bool JudgeCloseByDigits(std::string_view Output, std::string_view Answer,
                        const TJudgeTolerance& Tolerance) noexcept {
    if (!Tolerance.Abs) return false;
    auto digit = [](char c) { return static_cast<unsigned>(c - '0') < 10; };
    const std::size_t n = std::min(Output.size(), Answer.size());
    std::size_t c = 0;
    while (c < n && Output[c] == Answer[c]) ++c;
    // The common beginning: [sign] digits '.' digits.
    const std::string_view s = Output.substr(0, c);
    std::size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    bool anyDigit = false;
    for (; i < c && digit(s[i]); ++i) anyDigit = true;
    if (i == c || s[i] != '.') return false;
    const std::size_t point = ++i;
    for (; i < c && digit(s[i]); ++i) anyDigit = true;
    if (i != c) return false;
    // The rests: digits alone, few enough for 64 bits.
    auto rest = [&](std::string_view r, std::uint64_t& v) {
        if (r.size() > 19) return false;
        v = 0;
        for (const char ch : r) {
            if (!digit(ch)) return false;
            v = v * 10 + static_cast<unsigned>(ch - '0');
        }
        return true;
    };
    std::uint64_t x = 0, y = 0;
    const std::size_t lx = Output.size() - c, ly = Answer.size() - c;
    if (!rest(Output.substr(c), x) || !rest(Answer.substr(c), y)) return false;
    if (!anyDigit && (lx == 0 || ly == 0)) return false;
    // The same sign and the same digits before: the difference is the rests'.
    const std::size_t l = std::max(lx, ly);
    const u128 a = u128{x} * kPow10.v[l - lx], b = u128{y} * kPow10.v[l - ly];
    const TWide d{a > b ? a - b : b - a, -static_cast<std::int64_t>(c - point + l)};
    return Compare(d, WideOf(*Tolerance.Abs)) <= 0;
}

bool JudgeWithin(const TJudgeNumber& Output, const TJudgeNumber& Answer,
                 const TJudgeTolerance& Tolerance) noexcept {
    if (Output.Saturated || Answer.Saturated) return false;
    auto rel = [&] {
        const TWide r = WideOf(*Tolerance.Rel);
        return TWide{r.M * Answer.Mantissa, r.E + Answer.Exponent};
    };
    TWide d{};
    if (!Output.Inexact && !Answer.Inexact && Difference(Output, Answer, d))
        return (Tolerance.Abs && Compare(d, WideOf(*Tolerance.Abs)) <= 0) ||
               (Tolerance.Rel && Compare(d, rel()) <= 0);
    return (Tolerance.Abs && AtMost(Output, Answer, WideOf(*Tolerance.Abs))) ||
           (Tolerance.Rel && AtMost(Output, Answer, rel()));
}
