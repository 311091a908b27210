// SPDX-License-Identifier: MIT
#include "compare/Extended.h"

#include "compare/ConvertImpl.h"

namespace {

// Turns words into 80-bit extended numbers and compares them within a tolerance, leaving the
// arithmetic to the backend that SHODOVAC_USE_MPFR selects at build time. StrToExtended lets
// EOverflow reach its caller, while WordToNumber catches it and returns it as a kind.
std::optional<TExtended> Convert(std::string_view text, bool commaIsPoint) {
#if SHODOVAC_USE_MPFR
    return StrToExtendedMpfr(text, commaIsPoint);
#else
    return StrToExtendedLongDouble(text, commaIsPoint);
#endif
}

}  // namespace

std::optional<TExtended> StrToExtended(std::string_view text) {
    return Convert(text, false);
}

TWordNumber WordToNumber(std::string_view word) {
    TWordNumber r;
    try {
        if (const auto v = Convert(word, true)) {
            r.Kind = TWordNumber::Number;
            r.Value = *v;
        }
    } catch (const EOverflow&) {
        r.Kind = TWordNumber::Overflow;
    }
    return r;
}

// Passes the same comma setting as WordToNumber, so both read a word alike.
bool WordCannotOverflow(std::string_view word) noexcept {
    return convert_detail::CannotOverflow(word, true);
}

bool ExtendedWithin(const TExtended& tested, const TExtended& reference,
                    const TTolerance& tolerance) {
    // Must precede the infinity test, which would otherwise reject two equal infinities.
    if (ExtendedEqual(tested, reference)) return true;
    // An infinite difference is no distance that a tolerance covers.
    if (tested.IsInfinity() || reference.IsInfinity()) return false;
#if SHODOVAC_USE_MPFR
    return ExtendedWithinMpfr(tested, reference, tolerance);
#else
    return ExtendedWithinLongDouble(tested, reference, tolerance);
#endif
}
