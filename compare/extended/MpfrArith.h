// SPDX-License-Identifier: MIT
#pragma once
// The arithmetic of the conversion on GNU MPFR at 64-bit precision with the
// x87 exponent range and subnormals, for platforms whose long double is not
// the 80-bit format. Each operation is rounded on its own and tells whether
// it overflowed.

#include <cstdint>
#include <cstdio>
#include <stdint.h>  // NOLINT: mpfr.h wants uintmax_t before it
#define MPFR_USE_INTMAX_T 1
#include <mpfr.h>

#include "compare/extended/ExtendedValue.h"

namespace detail::mpfr_arith {

// x87 extended: 64-bit significand, largest value below 2^16384, smallest
// subnormal 2^-16445. MPFR writes values as 0.1xxx * 2^e.
constexpr mpfr_prec_t kPrecision = 64;
constexpr mpfr_exp_t kEmax = 16384;
constexpr mpfr_exp_t kEmin = -16444;

/// Sets the x87 exponent range while it lives and restores the caller's.
class TExponentRange {
public:
    TExponentRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(kEmin);
        mpfr_set_emax(kEmax);
    }
    ~TExponentRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    TExponentRange(const TExponentRange&) = delete;
    TExponentRange& operator=(const TExponentRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

class TMpfrValue {
public:
    TMpfrValue() { mpfr_init2(v_, kPrecision); }
    ~TMpfrValue() { mpfr_clear(v_); }
    TMpfrValue(const TMpfrValue&) = delete;
    TMpfrValue& operator=(const TMpfrValue&) = delete;
    mpfr_ptr get() noexcept { return v_; }
    mpfr_srcptr get() const noexcept { return v_; }

private:
    mpfr_t v_;
};

/// The nearest 64-bit values of the powers of ten.
struct TPowerTables {
    mpfr_t Small[32];
    mpfr_t Mid[16];
    mpfr_t Big[10];
    TPowerTables() {
        TExponentRange range;
        auto init = [](mpfr_t x, unsigned long exponent) {
            mpfr_init2(x, kPrecision);
            mpfr_ui_pow_ui(x, 10, exponent, MPFR_RNDN);
        };
        for (unsigned k = 0; k < 32; ++k) init(Small[k], k);
        for (unsigned k = 0; k < 16; ++k) init(Mid[k], 32 * k);
        for (unsigned k = 0; k < 10; ++k) init(Big[k], 512 * k);
    }
    ~TPowerTables() {
        for (auto& x : Small) mpfr_clear(x);
        for (auto& x : Mid) mpfr_clear(x);
        for (auto& x : Big) mpfr_clear(x);
    }
    TPowerTables(const TPowerTables&) = delete;
    TPowerTables& operator=(const TPowerTables&) = delete;
};

/// The tables, computed once.
inline const TPowerTables& Powers() {
    static const TPowerTables tables;
    return tables;
}

/// The extended bits of a value in the x87 range.
inline TExtended BitsOf(mpfr_srcptr v) {
    TExtended r;
    const std::uint16_t sign = mpfr_signbit(v) ? 0x8000 : 0;
    if (mpfr_zero_p(v)) {
        r.SignExp = sign;
        return r;
    }
    if (mpfr_inf_p(v)) {
        r.SignExp = sign | 0x7FFF;
        r.Mantissa = 0x8000000000000000ULL;
        return r;
    }
    // Scale to an integer significand in a wide exponent range.
    const mpfr_exp_t e = mpfr_get_exp(v);  // |v| = 0.1xxx * 2^e
    const long biased = static_cast<long>(e) - 1 + 16383;
    mpfr_exp_t emin = mpfr_get_emin();
    mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    TMpfrValue t;
    mpfr_abs(t.get(), v, MPFR_RNDN);
    if (biased >= 1) {
        mpfr_mul_2si(t.get(), t.get(), 64 - e, MPFR_RNDN);
        r.SignExp = static_cast<std::uint16_t>(sign | biased);
    } else {
        // Subnormal: the significand counts units of 2^-16445.
        mpfr_mul_2si(t.get(), t.get(), 16445, MPFR_RNDN);
        r.SignExp = sign;
    }
    r.Mantissa = static_cast<std::uint64_t>(mpfr_get_uj(t.get(), MPFR_RNDN));
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return r;
}

/// An extended value in MPFR, exactly: the significand times its power of two.
inline void SetBits(mpfr_ptr v, const TExtended& x) {
    if (x.IsInfinity()) {
        mpfr_set_inf(v, x.Negative() ? -1 : 1);
        return;
    }
    const int biased = x.SignExp & 0x7FFF;
    mpfr_set_uj(v, x.Mantissa, MPFR_RNDN);
    // A normal value's integer bit stands for 2^(biased - 16383); a subnormal's
    // significand counts units of 2^-16445.
    mpfr_mul_2si(v, v, biased != 0 ? biased - 16383 - 63 : -16445, MPFR_RNDN);
    if (x.Negative()) mpfr_neg(v, v, MPFR_RNDN);
}

/// One rounded operation's result, rounded again into the subnormal range;
/// false when it overflowed.
inline bool Round(mpfr_ptr x, int inexact) {
    mpfr_subnormalize(x, inexact, MPFR_RNDN);
    return !mpfr_inf_p(x);
}

}  // namespace detail::mpfr_arith

/// The conversion's arithmetic: one value, in the x87 exponent range while
/// the object lives.
struct TMpfrArith {
    using Value = mpfr_ptr;
    // The tables first: they are built outside any conversion's range.
    const detail::mpfr_arith::TPowerTables& powers = detail::mpfr_arith::Powers();
    detail::mpfr_arith::TExponentRange range;
    detail::mpfr_arith::TMpfrValue m;

    mpfr_ptr FromInteger(std::uint64_t v) {
        mpfr_set_uj(m.get(), v, MPFR_RNDN);  // exact at 64 bits
        return m.get();
    }
    mpfr_ptr FromBits(const TExtended& x) {
        detail::mpfr_arith::SetBits(m.get(), x);
        return m.get();
    }
    [[nodiscard]] static bool MulAdd10(mpfr_ptr x, int digit) {
        return detail::mpfr_arith::Round(x, mpfr_mul_ui(x, x, 10, MPFR_RNDN)) &&
               detail::mpfr_arith::Round(
                   x, mpfr_add_ui(x, x, static_cast<unsigned long>(digit), MPFR_RNDN));
    }
    [[nodiscard]] bool Scale(mpfr_ptr x, int table, int index, bool divide) const {
        mpfr_srcptr q = table == 0   ? powers.Small[index]
                        : table == 1 ? powers.Mid[index]
                                     : powers.Big[index];
        return detail::mpfr_arith::Round(
            x, divide ? mpfr_div(x, x, q, MPFR_RNDN) : mpfr_mul(x, x, q, MPFR_RNDN));
    }
    static void Negate(mpfr_ptr x) { mpfr_neg(x, x, MPFR_RNDN); }
    static TExtended Bits(mpfr_ptr x) { return detail::mpfr_arith::BitsOf(x); }
    static TExtended Infinity(bool negative) {
        TExtended r;
        r.SignExp = static_cast<std::uint16_t>((negative ? 0x8000 : 0) | 0x7FFF);
        r.Mantissa = 0x8000000000000000ULL;
        return r;
    }
    static TExtended ZeroBits(bool negative) {
        TExtended r;
        r.SignExp = negative ? 0x8000 : 0;
        return r;
    }
};
