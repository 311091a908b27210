// SPDX-License-Identifier: MIT
// The conversion and the tolerance in plain integer arithmetic, for platforms
// that have neither the x87 long double nor MPFR.

#include "compare/extended/Backends.h"
#include "compare/extended/ConvertImpl.h"
#include "compare/extended/SoftArith.h"

namespace detail {

void FeedNumberSoft(TNumberState& State, std::string_view Piece) {
    Feed<TSoftArith>(State, Piece);
}

TWordNumber EndNumberSoft(const TNumberState& State) {
    return End<TSoftArith>(State);
}

std::optional<TExtended> StrToExtendedSoft(std::string_view text, bool CommaIsPoint) {
    return ConvertWhole<TSoftArith>(text, CommaIsPoint);
}

bool ExtendedWithinSoft(const TExtended& tested, const TExtended& reference,
                        const TTolerance& tolerance) {
    using namespace soft80;
    // Each step rounded on its own, as the other backends round it.
    const TExtended distance = Absolute(Add(tested, Negated(reference)));
    if (LessEqual(distance, tolerance.Abs)) return true;
    return LessEqual(distance, Multiply(Absolute(reference), tolerance.Rel));
}

}  // namespace detail
