// SPDX-License-Identifier: MIT
// The conversion and the tolerance on GNU MPFR at 64-bit precision with the
// x87 exponent range and subnormals, for platforms whose long double is not
// the 80-bit format.

#include "compare/extended/Backends.h"
#include "compare/extended/ConvertImpl.h"
#include "compare/extended/MpfrArith.h"

namespace detail {

void FeedNumberMpfr(TNumberState& State, std::string_view Piece) {
    Feed<TMpfrArith>(State, Piece);
}

TWordNumber EndNumberMpfr(const TNumberState& State) {
    return End<TMpfrArith>(State);
}

std::optional<TExtended> StrToExtendedMpfr(std::string_view text, bool CommaIsPoint) {
    return ConvertWhole<TMpfrArith>(text, CommaIsPoint);
}

bool ExtendedWithinMpfr(const TExtended& tested, const TExtended& reference,
                        const TTolerance& tolerance) {
    using namespace mpfr_arith;
    Powers();
    TExponentRange range;
    TMpfrValue t, r, a, q, difference, room;
    SetBits(t.get(), tested);
    SetBits(r.get(), reference);
    SetBits(a.get(), tolerance.Abs);
    SetBits(q.get(), tolerance.Rel);
    Round(difference.get(), mpfr_sub(difference.get(), t.get(), r.get(), MPFR_RNDN));
    mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
    if (mpfr_lessequal_p(difference.get(), a.get())) return true;
    mpfr_abs(room.get(), r.get(), MPFR_RNDN);
    Round(room.get(), mpfr_mul(room.get(), room.get(), q.get(), MPFR_RNDN));
    return mpfr_lessequal_p(difference.get(), room.get()) != 0;
}

}  // namespace detail
