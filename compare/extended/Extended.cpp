// SPDX-License-Identifier: MIT
#include "compare/extended/Extended.h"

#include "compare/extended/Backends.h"

void TNumberStream::FeedMore(std::string_view Piece) {
#if SHODOVAC_USE_MPFR
    detail::FeedNumberMpfr(state_, Piece);
#elif SHODOVAC_USE_SOFT
    detail::FeedNumberSoft(state_, Piece);
#else
    detail::FeedNumberLongDouble(state_, Piece);
#endif
}

TWordNumber TNumberStream::Result() const {
#if SHODOVAC_USE_MPFR
    return detail::EndNumberMpfr(state_);
#elif SHODOVAC_USE_SOFT
    return detail::EndNumberSoft(state_);
#else
    return detail::EndNumberLongDouble(state_);
#endif
}

std::optional<TExtended> StrToExtended(std::string_view text) {
    // With false a comma is not a point: "1,5" is no number here, while WordToNumber reads it as
    // 1.5.
    TNumberStream n(false);
    n.Feed(text);
    const TWordNumber r = n.Result();
    if (r.Kind == TWordNumber::Overflow) throw EOverflow();
    if (r.Kind == TWordNumber::NotNumber) return std::nullopt;
    return r.Value;
}

TWordNumber WordToNumber(std::string_view word) {
    TNumberStream n(true);
    n.Feed(word);
    return n.Result();
}

bool ExtendedWithin(const TExtended& tested, const TExtended& reference,
                    const TTolerance& tolerance) {
    if (ExtendedEqual(tested, reference)) return true;
    // An infinite difference is no distance that a tolerance covers.
    if (tested.IsInfinity() || reference.IsInfinity()) return false;
#if SHODOVAC_USE_MPFR
    return detail::ExtendedWithinMpfr(tested, reference, tolerance);
#elif SHODOVAC_USE_SOFT
    return detail::ExtendedWithinSoft(tested, reference, tolerance);
#else
    return detail::ExtendedWithinLongDouble(tested, reference, tolerance);
#endif
}
