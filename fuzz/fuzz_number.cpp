// SPDX-License-Identifier: MIT
// Fuzzes the conversion of a word to an extended number and the numeric
// comparer. The input is one word, and also two words split at its first LF.
// Every backend built here must give the same bits and overflow alike, fed
// whole or in pieces cut anywhere, and so must the model that checks the
// whole syntax before it computes.

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "compare/check/Compare.h"
#include "compare/extended/Backends.h"
#include "compare/extended/Extended.h"
#include "fuzz/FuzzCommon.h"
#include "tests/model/ConvertModel.h"
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
#include "compare/extended/LongDoubleArith.h"
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
#include "compare/extended/MpfrArith.h"
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
#include "compare/extended/SoftArith.h"
#endif

using namespace fuzz;

namespace {

/// One conversion: a value, not a number (nullopt), or the overflow error.
struct TConversion {
    bool Overflow = false;
    std::optional<TExtended> Value;
    friend bool operator==(const TConversion&, const TConversion&) = default;
};

template <class F>
TConversion Run(F convert, std::string_view text) {
    TConversion r;
    try {
        r.Value = convert(text);
    } catch (const EOverflow& e) {
        FUZZ_CHECK(std::string_view(e.what()) == "Floating point overflow");
        r.Overflow = true;
    }
    return r;
}

/// The syntax as the rules state it, apart from any code of the core.
struct TSyntax {
    bool Negative = false;
    std::string Digits;      // of the mantissa, before and after the point
    std::int64_t Scale = 0;  // the exponent less the digits after the point
    bool ScaleKnown = true;  // false for exponents of more than nine digits
};

std::optional<TSyntax> ModelSyntax(std::string_view t) {
    t = t.substr(0, t.find('\0'));
    auto digit = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    TSyntax r;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) r.Negative = t[i++] == '-';
    if (i == t.size()) return std::nullopt;
    while (digit(i)) r.Digits += t[i++];
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (digit(i)) {
            r.Digits += t[i++];
            --r.Scale;
        }
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
        if (!digit(i)) return std::nullopt;
        std::int64_t e = 0;
        for (std::size_t k = 0; digit(i); ++i, ++k) {
            if (k < 9) e = e * 10 + (t[i] - '0');
            if (k == 9) r.ScaleKnown = false;
        }
        r.Scale += negative ? -e : e;
    }
    if (i != t.size()) return std::nullopt;
    return r;
}

/// One conversion fed in pieces: the cut sizes come from a generator seeded
/// by the text, so that a crash replays.
template <class FeedF, class EndF>
TConversion Streamed(FeedF feed, EndF end, std::string_view text, std::uint64_t seed) {
    detail::TNumberState s;
    for (std::size_t i = 0; i < text.size();) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const std::size_t n = std::min<std::size_t>(text.size() - i, 1 + (seed >> 59));
        feed(s, text.substr(i, n));
        i += n;
    }
    const TWordNumber r = end(s);
    TConversion c;
    c.Overflow = r.Kind == TWordNumber::Overflow;
    if (r.Kind == TWordNumber::Number) c.Value = r.Value;
    return c;
}

TConversion CheckConversion(std::string_view text) {
    const TConversion main = Run(StrToExtended, text);
    std::uint64_t seed = text.size();
    for (const char c : text) seed = seed * 31 + static_cast<unsigned char>(c);
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
    FUZZ_CHECK(Run([](std::string_view t) { return detail::StrToExtendedLongDouble(t); }, text) ==
               main);
    FUZZ_CHECK(Run([](std::string_view t) { return model::Convert<TLongDoubleArith>(t, false); },
                   text) == main);
    FUZZ_CHECK(Streamed(detail::FeedNumberLongDouble, detail::EndNumberLongDouble, text, seed) ==
               main);
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
    FUZZ_CHECK(Run([](std::string_view t) { return detail::StrToExtendedMpfr(t); }, text) == main);
    FUZZ_CHECK(Run([](std::string_view t) { return model::Convert<TMpfrArith>(t, false); }, text) ==
               main);
    FUZZ_CHECK(Streamed(detail::FeedNumberMpfr, detail::EndNumberMpfr, text, seed) == main);
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
    FUZZ_CHECK(Run([](std::string_view t) { return detail::StrToExtendedSoft(t); }, text) == main);
    FUZZ_CHECK(Run([](std::string_view t) { return model::Convert<TSoftArith>(t, false); }, text) ==
               main);
    FUZZ_CHECK(Streamed(detail::FeedNumberSoft, detail::EndNumberSoft, text, seed) == main);
#endif

    const auto syntax = ModelSyntax(text);
    if (main.Overflow) {
        FUZZ_CHECK(syntax.has_value());
        return main;
    }
    FUZZ_CHECK(main.Value.has_value() == syntax.has_value());
    if (!main.Value) return main;

    const TExtended v = *main.Value;
    FUZZ_CHECK(v.Negative() == syntax->Negative);
    // A valid encoding: never a NaN, the integer bit set exactly for normal values.
    const int exponent = v.SignExp & 0x7FFF;
    const bool integerBit = (v.Mantissa >> 63) != 0;
    if (exponent == 0x7FFF) {
        FUZZ_CHECK(v.IsInfinity());
    } else {
        FUZZ_CHECK(integerBit == (exponent != 0));
    }
    // Up to 19 digits the digit loop is exact, and so are the powers of ten up
    // to 10^27: then the value is that of one rounded operation.
    if (syntax->Digits.size() <= 19 && syntax->ScaleKnown && syntax->Scale >= -27 &&
        syntax->Scale <= 27) {
        std::uint64_t n = 0;
        for (const char c : syntax->Digits) n = n * 10 + static_cast<std::uint64_t>(c - '0');
        if (syntax->Scale == 0) FUZZ_CHECK(v == model::ExtendedOfInteger(n, syntax->Negative));
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
        long double power = 1.0L;
        for (std::int64_t k = 0; k < std::abs(syntax->Scale); ++k) power *= 10.0L;
        volatile long double m = static_cast<long double>(n);
        volatile long double x = syntax->Scale < 0 ? m / power : m * power;
        if (syntax->Negative) x = -x;
        TExtended e;
        const long double copy = x;
        static_assert(sizeof(long double) >= 10);
        std::memcpy(&e.Mantissa, &copy, 8);
        std::memcpy(&e.SignExp, reinterpret_cast<const char*>(&copy) + 8, 2);
        FUZZ_CHECK(v == e);
#endif
    }
    return main;
}

/// The tolerance test: the backends agree, a value is within any tolerance of
/// itself, and an infinity only of itself.
void CheckTolerance(const TExtended& a, const TExtended& b) {
    TExtended absA = a, absB = b;
    absA.SignExp &= 0x7FFF;
    absB.SignExp &= 0x7FFF;
    const TTolerance tolerances[] = {{absB, TExtended{}}, {TExtended{}, absA}, {absA, absB}};
    for (const TTolerance& t : tolerances) {
        const bool within = ExtendedWithin(a, b, t);
        if (!a.IsInfinity() && !b.IsInfinity() && !ExtendedEqual(a, b)) {
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND && SHODOVAC_HAVE_MPFR_BACKEND
            FUZZ_CHECK(detail::ExtendedWithinLongDouble(a, b, t) ==
                       detail::ExtendedWithinMpfr(a, b, t));
#endif
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND && SHODOVAC_HAVE_SOFT_BACKEND
            FUZZ_CHECK(detail::ExtendedWithinLongDouble(a, b, t) ==
                       detail::ExtendedWithinSoft(a, b, t));
#endif
        }
        FUZZ_CHECK(ExtendedWithin(a, a, t));
        if (ExtendedEqual(a, b)) FUZZ_CHECK(within);
        if (a.IsInfinity() || b.IsInfinity()) FUZZ_CHECK(within == ExtendedEqual(a, b));
    }
}

std::string CommasToPoints(std::string_view w) {
    std::string r(w);
    std::replace(r.begin(), r.end(), ',', '.');
    return r;
}

/// CompareNumeric as an outcome: 0 unequal, 1 equal, 2 the overflow error.
int Numeric(std::string_view a, std::string_view b) {
    try {
        return CompareNumeric(a, b) ? 1 : 0;
    } catch (const EOverflow&) {
        return 2;
    }
}

void CheckCompare(std::string_view a, std::string_view b) {
    const std::string ca = CommasToPoints(a);
    const std::string cb = CommasToPoints(b);
    const TConversion va = CheckConversion(ca);
    const TConversion vb = CheckConversion(cb);
    int expected;
    if (va.Overflow || vb.Overflow) {
        expected = 2;
    } else if (va.Value && vb.Value) {
        expected = ExtendedEqual(*va.Value, *vb.Value) ? 1 : 0;
    } else {
        expected = ca == cb ? 1 : 0;
    }
    FUZZ_CHECK(Numeric(a, b) == expected);
    FUZZ_CHECK(Numeric(b, a) == expected);
    FUZZ_CHECK(Numeric(a, a) == (va.Overflow ? 2 : 1));
    if (va.Value && vb.Value) CheckTolerance(*va.Value, *vb.Value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckConversion(text);
    const std::size_t lf = text.find('\n');
    if (lf != std::string_view::npos) {
        CheckCompare(text.substr(0, lf), text.substr(lf + 1));
    } else {
        CheckCompare(text, "0");
    }
    return 0;
}
