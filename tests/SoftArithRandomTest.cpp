// SPDX-License-Identifier: MIT
// The integer backend against x87 (and MPFR where built) on random operands:
// each operation and conversion must give the same bits. The operands mix
// random bits, values near powers of two, sparse significands whose results
// fall on ties, results below the normal range and beyond the largest value,
// and long digit strings (tests/util/Soft80Operands.h, which the page's
// engine draws from too). Usage: soft80_random [COUNT [SEED]]; COUNT (also
// from SHODOVAC_SOFT80_COUNT) counts operations and conversions together.

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "compare/extended/Backends.h"
#include "compare/extended/LongDoubleArith.h"
#include "compare/extended/SoftArith.h"
#include "tests/util/Soft80Operands.h"

namespace {

using namespace detail::soft80;

// Replaced by main with the seed asked for.
soft80operands::TSoft80Operands operands(28);

std::uint64_t Below(std::uint64_t n) {
    return operands.Below(n);
}
TExtended Value(int e) {
    return operands.Value(e);
}

long double Ld(const TExtended& x) {
    return TLongDoubleArith::FromBits(x);
}
TExtended Bits(long double v) {
    return TLongDoubleArith::Bits(v);
}

bool IsNaN(const TExtended& x) {
    return (x.SignExp & 0x7FFF) == 0x7FFF && x.Mantissa != kIntegerBit;
}

unsigned long long failures = 0;

void Expect(const char* what, const TExtended& a, const TExtended& b, const TExtended& soft,
            const TExtended& x87) {
    if (soft == x87 || (IsNaN(soft) && IsNaN(x87))) return;
    if (++failures <= 20)
        std::printf("%s %04x:%016" PRIx64 " %04x:%016" PRIx64 ": soft %04x:%016" PRIx64
                    ", x87 %04x:%016" PRIx64 "\n",
                    what, a.SignExp, a.Mantissa, b.SignExp, b.Mantissa, soft.SignExp, soft.Mantissa,
                    x87.SignExp, x87.Mantissa);
}

void Operations() {
    const int r = operands.ResultExponent();
    const TExtended a = Value(static_cast<int>(Below(0x7FFF)));
    const int ea = a.SignExp & 0x7FFF;
    // Multiply: the exponents add; divide: they subtract.
    const TExtended m = Value(r - ea + 16383);
    volatile long double p = Ld(a) * Ld(m);
    Expect("mul", a, m, Multiply(a, m), Bits(p));
    const TExtended d = Value(ea - r + 16383);
    if (!(d.IsZero())) {
        volatile long double q = Ld(a) / Ld(d);
        Expect("div", a, d, Divide(a, d), Bits(q));
    }
    // Add and subtract: operands a few places apart, far apart, or equal.
    const TExtended s = Below(16) == 0 ? Negated(a) : Value(ea - static_cast<int>(Below(140)));
    volatile long double sum = Ld(a) + Ld(s);
    Expect("add", a, s, Add(a, s), Bits(sum));
    volatile long double difference = Ld(s) - Ld(a);
    Expect("sub", s, a, Add(s, Negated(a)), Bits(difference));
    const bool le = Ld(a) <= Ld(s);
    if (LessEqual(a, s) != le) Expect("le", a, s, Zero(!le), Zero(le));
    if (LessEqual(a, a) != (Ld(a) <= Ld(a))) Expect("le", a, a, Zero(false), Zero(true));
}

std::string Outcome(std::optional<TExtended> (*convert)(std::string_view, bool),
                    const std::string& text) {
    try {
        const auto v = convert(text, operands.CommaIsPoint(text));
        if (!v) return "fails";
        char buf[40];
        std::snprintf(buf, sizeof buf, "%04x:%016" PRIx64, v->SignExp, v->Mantissa);
        return buf;
    } catch (const EOverflow&) {
        return "overflow";
    }
}

void Conversion() {
    const std::string t = operands.Text();
    const std::string soft = Outcome(detail::StrToExtendedSoft, t);
    const std::string x87 = Outcome(detail::StrToExtendedLongDouble, t);
    bool same = soft == x87;
#if SHODOVAC_HAVE_MPFR_BACKEND
    if (Below(16) == 0) same = same && soft == Outcome(detail::StrToExtendedMpfr, t);
#endif
    if (!same && ++failures <= 20)
        std::printf("conversion %s: soft %s, x87 %s\n", t.substr(0, 80).c_str(), soft.c_str(),
                    x87.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const char* env = std::getenv("SHODOVAC_SOFT80_COUNT");
    const unsigned long long count = std::strtoull(argc > 1         ? argv[1]
                                                   : env != nullptr ? env
                                                                    : "3000000",
                                                   nullptr, 10);
    operands = soft80operands::TSoft80Operands(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 28);
    const auto start = std::chrono::steady_clock::now();
    // Six operations a round, a conversion every eighth round.
    unsigned long long done = 0, conversions = 0;
    for (unsigned long long round = 0; done < count; ++round) {
        Operations();
        done += 6;
        if (round % 8 == 0) {
            Conversion();
            ++done;
            ++conversions;
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%llu operations and conversions (%llu conversions) in %.1f s: %llu differ\n", done,
                conversions, seconds, failures);
    return failures == 0 ? 0 : 1;
}
