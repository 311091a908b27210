// SPDX-License-Identifier: MIT
// The conversion and the tolerance on the compiler's long double, where that
// is the x87 80-bit format (GCC and Clang on x86 and x86-64).

#include "compare/extended/Backends.h"
#include "compare/extended/ConvertImpl.h"
#include "compare/extended/LongDoubleArith.h"

namespace detail {

void FeedNumberLongDouble(TNumberState& State, std::string_view Piece) {
    Feed<TLongDoubleArith>(State, Piece);
}

TWordNumber EndNumberLongDouble(const TNumberState& State) {
    return End<TLongDoubleArith>(State);
}

std::optional<TExtended> StrToExtendedLongDouble(std::string_view text, bool CommaIsPoint) {
    return ConvertWhole<TLongDoubleArith>(text, CommaIsPoint);
}

bool ExtendedWithinLongDouble(const TExtended& tested, const TExtended& reference,
                              const TTolerance& tolerance) {
    // volatile: each step is rounded on its own, as the MPFR backend rounds it.
    const long double t = TLongDoubleArith::FromBits(tested);
    const long double r = TLongDoubleArith::FromBits(reference);
    volatile long double difference = t - r;
    const long double distance = std::fabs(static_cast<long double>(difference));
    if (distance <= TLongDoubleArith::FromBits(tolerance.Abs)) return true;
    volatile long double room = std::fabs(r) * TLongDoubleArith::FromBits(tolerance.Rel);
    return distance <= room;
}

}  // namespace detail
