// SPDX-License-Identifier: MIT
#include "compare/judging/JudgeNumber.h"
#include "compare/judging/UInt128.h"

#include <fast_float/fast_float.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kExponentCap = 1'000'000'000'000'000;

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

/// A number of at most 19 digits, as 128-bit arithmetic takes it.
struct TShort {
    bool Negative = false;
    std::uint64_t Mantissa = 0;
    std::int64_t Exponent = 0;
};

/// N's leading digits, at most 19: cut toward zero when it has more.
TShort ShortOf(const TJudgeNumber& n) noexcept {
    TShort s{n.Negative, 0, n.Exponent};
    const int k = std::min(n.Count, 19);
    for (int i = 0; i < k; ++i)
        s.Mantissa = s.Mantissa * 10 + static_cast<unsigned>(n.Digits[i] - '0');
    s.Exponent += n.Count - k;
    return s;
}

TWide WideOf(const TShort& n) noexcept {
    return {n.Mantissa, n.Mantissa == 0 ? 0 : n.Exponent};
}

/// |a - b| exactly, when both fit below 10^37 at the smaller exponent.
bool Difference(const TShort& a, const TShort& b, TWide& d) noexcept {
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

// ------------------------------------------------------------ decimal digits

/// A decimal that is not negative: D[0], the lowest digit, counts 10^E.
struct TBig {
    std::vector<std::uint8_t> D;
    std::int64_t E = 0;
};

/// No zero digit at either end; an empty D is 0.
void Trim(TBig& x) {
    while (!x.D.empty() && x.D.back() == 0) x.D.pop_back();
    std::size_t low = 0;
    while (low < x.D.size() && x.D[low] == 0) ++low;
    x.D.erase(x.D.begin(), x.D.begin() + static_cast<std::ptrdiff_t>(low));
    x.E = x.D.empty() ? 0 : x.E + static_cast<std::int64_t>(low);
}

/// |N|, or |N| plus one unit of its last kept digit: the bounds of a number
/// whose dropped digits are not all zero.
TBig BigOf(const TJudgeNumber& n, bool up) {
    TBig x;
    x.E = n.Exponent;
    x.D.reserve(static_cast<std::size_t>(n.Count) + 1);
    for (int i = n.Count - 1; i >= 0; --i)
        x.D.push_back(static_cast<std::uint8_t>(n.Digits[i] - '0'));
    if (up) {
        std::size_t i = 0;
        for (; i < x.D.size() && x.D[i] == 9; ++i) x.D[i] = 0;
        if (i == x.D.size()) x.D.push_back(0);
        ++x.D[i];
    }
    Trim(x);
    return x;
}

/// The exponent of the leading digit (of a number that is not 0).
std::int64_t Top(const TBig& x) noexcept {
    return x.E + static_cast<std::int64_t>(x.D.size()) - 1;
}

int DigitAt(const TBig& x, std::int64_t k) noexcept {
    return k >= x.E && k <= Top(x) ? x.D[static_cast<std::size_t>(k - x.E)] : 0;
}

int CompareBig(const TBig& a, const TBig& b) noexcept {
    if (a.D.empty() || b.D.empty()) return static_cast<int>(!a.D.empty()) - !b.D.empty();
    if (Top(a) != Top(b)) return Top(a) < Top(b) ? -1 : 1;
    for (std::int64_t k = Top(a), low = std::min(a.E, b.E); k >= low; --k) {
        const int x = DigitAt(a, k), y = DigitAt(b, k);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

/// Digits that two numbers may span together before orders of magnitude
/// decide instead of their digits.
constexpr std::int64_t kSpan = 4 * TJudgeNumber::kKept;

/// a + b, or |a - b|, of two numbers within kSpan digits of each other.
TBig Combine(const TBig& a, const TBig& b, bool subtract) {
    if (a.D.empty() || b.D.empty()) return a.D.empty() ? b : a;
    const bool swap = subtract && CompareBig(a, b) < 0;
    const TBig& x = swap ? b : a;
    const TBig& y = swap ? a : b;
    TBig r;
    r.E = std::min(x.E, y.E);
    const std::int64_t top = std::max(Top(x), Top(y)) + 1;
    r.D.resize(static_cast<std::size_t>(top - r.E + 1));
    int carry = 0;
    for (std::int64_t k = r.E; k <= top; ++k) {
        int v = DigitAt(x, k) + (subtract ? -DigitAt(y, k) : DigitAt(y, k)) + carry;
        carry = v < 0 ? -1 : v >= 10 ? 1 : 0;
        v -= carry * 10;
        r.D[static_cast<std::size_t>(k - r.E)] = static_cast<std::uint8_t>(v);
    }
    Trim(r);
    return r;
}

TBig Product(const TBig& a, const TBig& b) {
    TBig r;
    if (a.D.empty() || b.D.empty()) return r;
    // At most 800 × 800 digits: each place stays far below 2^32.
    std::vector<std::uint32_t> acc(a.D.size() + b.D.size() + 1, 0);
    for (std::size_t i = 0; i < a.D.size(); ++i)
        for (std::size_t j = 0; j < b.D.size(); ++j) acc[i + j] += a.D[i] * b.D[j];
    for (std::size_t k = 0; k + 1 < acc.size(); ++k) {
        acc[k + 1] += acc[k] / 10;
        acc[k] %= 10;
    }
    r.D.assign(acc.begin(), acc.end());
    r.E = a.E + b.E;
    Trim(r);
    return r;
}

/// Whether |x - a| <= bound for every x and a that the kept digits of Output
/// and Answer allow, in decimal digits. Where the two lie too far apart to
/// align, |x - a| < 10^(top + 1) of the larger, and only a bound that large
/// tells.
bool SurelyWithin(const TJudgeNumber& output, const TJudgeNumber& answer,
                  const TJudgeTolerance& t) {
    const bool subtract = output.Negative == answer.Negative;
    const TBig low = BigOf(answer, false);
    TBig worst;
    std::int64_t farTop = 0;
    bool far = false;
    for (const bool upX : {false, true}) {
        if (upX && !output.Sticky) continue;
        const TBig x = BigOf(output, upX);
        for (const bool upA : {false, true}) {
            if (upA && !answer.Sticky) continue;
            const TBig a = upA ? BigOf(answer, true) : low;
            if (!x.D.empty() && !a.D.empty() &&
                std::max(Top(x), Top(a)) - std::min(x.E, a.E) > kSpan) {
                far = true;
                farTop = std::max({farTop, Top(x), Top(a)});
                continue;
            }
            TBig d = Combine(x, a, subtract);
            if (CompareBig(d, worst) > 0) worst = std::move(d);
        }
    }
    // Bound: at least 10^(farTop + 1) where the numbers lie far apart.
    auto holds = [&](const TBig& bound) {
        if (far && (bound.D.empty() || Top(bound) <= farTop)) return false;
        return CompareBig(worst, bound) <= 0;
    };
    if (t.Abs && holds(BigOf(*t.Abs, false))) return true;
    return t.Rel && holds(Product(BigOf(*t.Rel, false), low));
}

bool IsDigit(unsigned char c) noexcept {
    return static_cast<unsigned>(c - '0') < 10;
}

/// 10^-k for k up to 40, each within a few units of its last place.
constexpr auto kNegPow10 = [] {
    struct {
        double v[41];
    } t{};
    t.v[0] = 1;
    for (int k = 1; k < 41; ++k) t.v[k] = t.v[k - 1] / 10;
    return t;
}();

constexpr std::uint64_t kBytes = 0x0101010101010101;

/// Eight bytes from P, the first in the lowest byte.
std::uint64_t Word(const char* p) noexcept {
    std::uint64_t w = 0;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

/// Bytes [8J, 8J + 8) of Text padded with '0' at its end, read within Text
/// only (a load that crossed what was stored just before would wait for it).
std::uint64_t PaddedWord(std::string_view text, std::size_t j) noexcept {
    constexpr std::uint64_t kZeros = kBytes * '0';
    const std::size_t start = 8 * j, n = text.size();
    if (start + 8 <= n) return Word(text.data() + start);
    if (start >= n) return kZeros;
    const std::size_t r = n - start;  // 1 to 7 bytes
    std::uint64_t w = 0;
    if (n >= 8) {
        w = Word(text.data() + n - 8) >> (8 * (8 - r));
    } else {
        for (std::size_t i = 0; i < r; ++i)
            w |= std::uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
    }
    return w | kZeros << (8 * r);
}

/// A bit for each of W's bytes that is no ASCII digit, bit i for byte i.
unsigned NonDigits(std::uint64_t w) noexcept {
    const std::uint64_t t = w ^ (kBytes * '0');  // a digit's value, 10 or more for the rest
    const std::uint64_t high =
        (((t & (kBytes * 0x7F)) + kBytes * (0x80 - 10)) | t) & (kBytes * 0x80);
    return static_cast<unsigned>(((high >> 7) * 0x0102040810204080) >> 56);
}

/// The value of eight digits, the first the most significant.
std::uint64_t EightDigits(std::uint64_t w) noexcept {
    w &= kBytes * 0x0F;
    w = w * 10 + (w >> 8);  // pairs
    w = ((w & 0x000000FF000000FF) * (100 + (1000000ull << 32)) +
         ((w >> 16) & 0x000000FF000000FF) * (1 + (10000ull << 32))) >>
        32;
    return w & 0xFFFFFFFF;
}

}  // namespace

// ------------------------------------------------------------ reading

void TJudgeNumberReader::Reset() noexcept {
    state_ = sStart;
    expNegative_ = false;
    expSaturated_ = false;
    shift_ = 0;
    exp_ = 0;
    n_.Negative = false;
    n_.Sticky = false;
    n_.Saturated = false;
    n_.Count = 0;
    n_.Exponent = 0;
}

void TJudgeNumberReader::Feed(std::string_view Piece) noexcept {
    const auto* p = reinterpret_cast<const unsigned char*>(Piece.data());
    const auto* const end = p + Piece.size();
    while (p < end) {
        switch (state_) {
            case sStart:
            case sSign:
                p = ReadStart(p);
                break;
            case sInt:
                p = ReadInteger(p, end);
                break;
            case sPoint:
                state_ = IsDigit(*p) ? sFrac : sDead;
                break;
            case sFrac:
                p = ReadFraction(p, end);
                break;
            case sExp:
            case sExpSign:
                p = ReadExponentStart(p);
                break;
            case sExpDigits:
                p = ReadExponent(p, end);
                break;
            case sDead:
                return;
        }
    }
}

const unsigned char* TJudgeNumberReader::ReadStart(const unsigned char* p) noexcept {
    if (state_ == sStart && (*p == '+' || *p == '-')) {
        n_.Negative = *p == '-';
        state_ = sSign;
        return p + 1;
    }
    if (IsDigit(*p)) {
        state_ = sInt;
    } else if (*p == '.') {
        state_ = sPoint;
        return p + 1;
    } else {
        state_ = sDead;
    }
    return p;
}

const unsigned char* TJudgeNumberReader::ReadInteger(const unsigned char* p,
                                                     const unsigned char* end) noexcept {
    for (; p < end && IsDigit(*p); ++p) {
        if (n_.Count == 0 && *p == '0') continue;
        if (n_.Count < TJudgeNumber::kKept) {
            n_.Digits[n_.Count++] = static_cast<char>(*p);
        } else {
            ++shift_;
            n_.Sticky = n_.Sticky || *p != '0';
        }
    }
    if (p == end) return p;
    if (*p == '.') {
        state_ = sFrac;
        return p + 1;
    }
    return ReadExponentMark(p);
}

const unsigned char* TJudgeNumberReader::ReadFraction(const unsigned char* p,
                                                      const unsigned char* end) noexcept {
    for (; p < end && IsDigit(*p); ++p) {
        if (n_.Count == 0 && *p == '0') {
            --shift_;
        } else if (n_.Count < TJudgeNumber::kKept) {
            n_.Digits[n_.Count++] = static_cast<char>(*p);
            --shift_;
        } else {
            n_.Sticky = n_.Sticky || *p != '0';
        }
    }
    if (p == end) return p;
    return ReadExponentMark(p);
}

const unsigned char* TJudgeNumberReader::ReadExponentMark(const unsigned char* p) noexcept {
    state_ = *p == 'e' || *p == 'E' ? sExp : sDead;
    return p + (state_ == sExp ? 1 : 0);
}

const unsigned char* TJudgeNumberReader::ReadExponentStart(const unsigned char* p) noexcept {
    if (state_ == sExp && (*p == '+' || *p == '-')) {
        expNegative_ = *p == '-';
        state_ = sExpSign;
        return p + 1;
    }
    state_ = IsDigit(*p) ? sExpDigits : sDead;
    return p;
}

const unsigned char* TJudgeNumberReader::ReadExponent(const unsigned char* p,
                                                      const unsigned char* end) noexcept {
    for (; p < end && IsDigit(*p); ++p) {
        if (exp_ < kExponentCap) exp_ = exp_ * 10 + (*p - '0');
    }
    if (exp_ >= kExponentCap) {
        expSaturated_ = true;
        exp_ = kExponentCap;
    }
    if (p < end) state_ = sDead;
    return p;
}

const TJudgeNumber* TJudgeNumberReader::Finish() noexcept {
    if (state_ != sInt && state_ != sFrac && state_ != sExpDigits) return nullptr;
    // Trailing zeros are no significant digits: the exponent takes them. Not
    // before a dropped digit that is not zero: it lies after the last kept
    // place, and a shorter significand would move it up to the last nonzero one.
    while (!n_.Sticky && n_.Count > 0 && n_.Digits[n_.Count - 1] == '0') {
        --n_.Count;
        ++shift_;
    }
    n_.Exponent = 0;
    n_.Saturated = false;
    if (n_.Count != 0) {
        // Both parts lie within ±(10^15 + a token's length): no overflow.
        const std::int64_t e = (expNegative_ ? -exp_ : exp_) + shift_;
        n_.Saturated = expSaturated_ || e > kExponentCap || e < -kExponentCap;
        n_.Exponent = std::clamp(e, -2 * kExponentCap, 2 * kExponentCap);
    }
    return &n_;
}

std::optional<TJudgeNumber> JudgeNumberOf(std::string_view Text) noexcept {
    TJudgeNumberReader r;
    r.Feed(Text);
    const TJudgeNumber* n = r.Finish();
    if (n == nullptr) return std::nullopt;
    return *n;
}

// ------------------------------------------------------------ doubles

double JudgeDouble(const TJudgeNumber& N) noexcept {
    const double sign = N.Negative ? -1.0 : 1.0;
    constexpr double kInf = std::numeric_limits<double>::infinity();
    if (N.Count == 0) return sign * 0.0;
    // Far beyond the largest double, or far below half the smallest one.
    if (N.Saturated) return N.Exponent > 0 ? sign * kInf : sign * 0.0;
    const std::int64_t top = N.Exponent + N.Count - 1;
    if (top > 400) return sign * kInf;
    if (top < -400) return sign * 0.0;
    // The kept digits, then a 1 for dropped ones that are not all zero: all
    // that rounding can depend on.
    char text[TJudgeNumber::kKept + 32];
    char* p = std::copy_n(N.Digits, N.Count, text);
    std::int64_t e = N.Exponent;
    if (N.Sticky) {
        *p++ = '1';
        --e;
    }
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, e).ptr;
    // Newer versions tell an out-of-range value by an error too; the value
    // (0 or infinity) is what counts here.
    double v = 0;
    (void)fast_float::from_chars(text, p, v);
    return sign * v;
}

std::optional<double> JudgeDoubleOf(std::string_view Text) noexcept {
    const char* first = Text.data();
    const char* const last = first + Text.size();
    // fast_float reads the reader's syntax after a sign, but also infinity
    // and NaN, and no plus sign.
    const char* p = first;
    if (p < last && (*p == '+' || *p == '-')) ++p;
    if (p == last || !(static_cast<unsigned>(*p - '0') < 10 || *p == '.')) return std::nullopt;
    if (*first == '+') first = p;
    double v = 0;
    const auto r = fast_float::from_chars(first, last, v);
    if (r.ptr != last || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
        return std::nullopt;
    return v;
}

TJudgeDoubleTolerance JudgeDoublesOf(const TJudgeTolerance& Tolerance) noexcept {
    TJudgeDoubleTolerance t;
    t.Rule = Tolerance.Rule;
    if (Tolerance.Abs) t.Abs = JudgeDouble(*Tolerance.Abs);
    if (Tolerance.Rel) t.Rel = JudgeDouble(*Tolerance.Rel);
    return t;
}

bool JudgeWithin(double Output, double Answer, const TJudgeDoubleTolerance& Tolerance) noexcept {
    if (Tolerance.Rule == TJudgeRule::Testlib) {
        // doubleCompare(expected, result, E), each half with its own E.
        if (Tolerance.Abs && std::fabs(Output - Answer) <= *Tolerance.Abs + 1E-15) return true;
        if (!Tolerance.Rel) return false;
        const double e = *Tolerance.Rel + 1E-15;
        const double low = std::min(Answer * (1.0 - e), Answer * (1.0 + e));
        const double high = std::max(Answer * (1.0 - e), Answer * (1.0 + e));
        return Output >= low && Output <= high;
    }
    // The default validator rejects when !(d <= abs) && !(d <= rel * |a|).
    const double d = std::fabs(Answer - Output);
    return (Tolerance.Abs && d <= *Tolerance.Abs) ||
           (Tolerance.Rel && d <= *Tolerance.Rel * std::fabs(Answer));
}

bool JudgeCloseInDoubles(std::string_view Output, std::string_view Answer,
                         const TJudgeDoubleTolerance& Tolerance) noexcept {
    // Tokens of up to 24 bytes, as words: padded with zeros, which a fraction
    // may take without a change of value.
    constexpr std::size_t kMost = 24;
    if (Tolerance.Rule == TJudgeRule::ExactDecimals || Output.empty() || Answer.empty() ||
        Output.size() > kMost || Answer.size() > kMost)
        return false;
    const std::uint64_t o0 = PaddedWord(Output, 0), o1 = PaddedWord(Output, 1),
                        o2 = PaddedWord(Output, 2);
    const std::uint64_t a0 = PaddedWord(Answer, 0), a1 = PaddedWord(Answer, 1),
                        a2 = PaddedWord(Answer, 2);
    // Both [sign] digits '.' digits, the sign and the point at the same places:
    // then the digits before the point agree where the padded texts do.
    const unsigned wide = (1u << Output.size()) - 1;
    const unsigned marks = (NonDigits(o0) | NonDigits(o1) << 8 | NonDigits(o2) << 16) & wide;
    if (marks !=
        ((NonDigits(a0) | NonDigits(a1) << 8 | NonDigits(a2) << 16) & ((1u << Answer.size()) - 1)))
        return false;
    const auto* o = reinterpret_cast<const unsigned char*>(Output.data());
    const std::size_t sign = o[0] == '+' || o[0] == '-' ? 1 : 0;
    const unsigned rest = marks & ~static_cast<unsigned>(sign);
    if (rest == 0 || (rest & (rest - 1)) != 0) return false;
    const auto point = static_cast<std::size_t>(__builtin_ctz(rest));
    if (point == sign || o[point] != '.') return false;
    // The first byte where the padded texts differ; past the point, or no number
    // agrees on its digits before it (nor on its sign).
    std::size_t c = kMost;
    if (const std::uint64_t x = o0 ^ a0; x != 0)
        c = static_cast<std::size_t>(__builtin_ctzll(x)) / 8;
    else if (const std::uint64_t y = o1 ^ a1; y != 0)
        c = 8 + static_cast<std::size_t>(__builtin_ctzll(y)) / 8;
    else if (const std::uint64_t z = o2 ^ a2; z != 0)
        c = 16 + static_cast<std::size_t>(__builtin_ctzll(z)) / 8;
    if (c <= point) return false;
    // Eight digits from there; those after them move the difference by less
    // than one unit of the last.
    auto eight = [c](std::uint64_t w0, std::uint64_t w1, std::uint64_t w2) {
        const std::uint64_t w[4] = {w0, w1, w2, kBytes * '0'};
        const std::size_t k = c / 8, shift = 8 * (c % 8);
        return EightDigits(shift == 0 ? w[k] : w[k] >> shift | w[k + 1] << (64 - shift));
    };
    const std::uint64_t x = eight(o0, o1, o2), y = eight(a0, a1, a2);
    const std::uint64_t units =
        (x > y ? x - y : y - x) + (std::max(Output.size(), Answer.size()) > c + 8 ? 1 : 0);
    const double unit = kNegPow10.v[c - point - 1 + 8];
    // The digits before the point: a leading one, then Places - 1 more.
    const std::size_t places = point - sign;
    const auto lead = static_cast<double>(o[sign] - '0');
    const double scale = 1 / kNegPow10.v[places - 1];
    // Both values lie below (lead + 1) × scale: each double is within 2^-53
    // of its value relatively. The slack covers the roundings of these bounds.
    constexpr double kSlack = 1e-12;
    const double apart =
        (static_cast<double>(units) * unit + (lead + 1) * scale * 0x1p-52) * (1 + kSlack);
    const double least = lead * scale * (1 - kSlack);  // of |answer|
    if (Tolerance.Abs && apart <= *Tolerance.Abs) return true;
    if (!Tolerance.Rel) return false;
    if (Tolerance.Rule == TJudgeRule::DefaultValidator) return apart <= *Tolerance.Rel * least;
    // testlib's bounds answer × (1 ± (rel + 1E-15)) each round three times.
    return *Tolerance.Rel < 0.5 && apart <= (*Tolerance.Rel - 0x1p-50) * least;
}

// ------------------------------------------------------------ exact decimals

bool JudgeCloseByDigits(std::string_view Output, std::string_view Answer,
                        const TJudgeTolerance& Tolerance) noexcept {
    if (Tolerance.Rule != TJudgeRule::ExactDecimals || !Tolerance.Abs) return false;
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
    // A tolerance of more digits is cut: smaller, so it never tells wrongly.
    return Compare(d, WideOf(ShortOf(*Tolerance.Abs))) <= 0;
}

bool JudgeWithin(const TJudgeNumber& Output, const TJudgeNumber& Answer,
                 const TJudgeTolerance& Tolerance) noexcept {
    if (Output.Saturated || Answer.Saturated) return false;
    auto fits = [](const std::optional<TJudgeNumber>& n) { return !n || n->Count <= 19; };
    const TShort x = ShortOf(Output), a = ShortOf(Answer);
    TWide d{};
    if (Output.Count <= 19 && Answer.Count <= 19 && !Output.Sticky && !Answer.Sticky &&
        fits(Tolerance.Abs) && fits(Tolerance.Rel) && Difference(x, a, d)) {
        auto rel = [&] {
            const TWide r = WideOf(ShortOf(*Tolerance.Rel));
            return TWide{r.M * a.Mantissa, r.E + a.Exponent};
        };
        return (Tolerance.Abs && Compare(d, WideOf(ShortOf(*Tolerance.Abs))) <= 0) ||
               (Tolerance.Rel && Compare(d, rel()) <= 0);
    }
    try {
        return SurelyWithin(Output, Answer, Tolerance);
    } catch (const std::bad_alloc&) {
        return false;
    }
}
