// SPDX-License-Identifier: MIT
// The digest stream of Soft80Digest.h through x87 long double, natively.
#include <limits>

#include "compare/extended/Backends.h"
#include "compare/extended/LongDoubleArith.h"
#include "web/engine/tests/Soft80Digest.h"

static_assert(std::numeric_limits<long double>::digits == 64);

namespace {
using A = TLongDoubleArith;
long double Ld(const TExtended& x) {
    return A::FromBits(x);
}
/// A result through memory, rounded to 80 bits on the way (volatile above).
TExtended Out(long double v) {
    return A::Bits(v);
}
struct TX87 {
    static TExtended Multiply(const TExtended& x, const TExtended& y) {
        volatile long double r = Ld(x) * Ld(y);
        return Out(r);
    }
    static TExtended Divide(const TExtended& x, const TExtended& y) {
        volatile long double r = Ld(x) / Ld(y);
        return Out(r);
    }
    static TExtended Add(const TExtended& x, const TExtended& y) {
        volatile long double r = Ld(x) + Ld(y);
        return Out(r);
    }
    static TExtended Subtract(const TExtended& x, const TExtended& y) {
        volatile long double r = Ld(x) - Ld(y);
        return Out(r);
    }
    static TExtended Negated(const TExtended& x) {
        TExtended r = x;
        r.SignExp ^= 0x8000;
        return r;
    }
    static bool LessEqual(const TExtended& x, const TExtended& y) { return Ld(x) <= Ld(y); }
    static std::optional<TExtended> Convert(const std::string& text, bool comma) {
        return detail::StrToExtendedLongDouble(text, comma);
    }
    static bool Within(const TExtended& t, const TExtended& r, const TTolerance& tol) {
        return detail::ExtendedWithinLongDouble(t, r, tol);
    }
};
}  // namespace

int main(int argc, char** argv) {
    return soft80digest::Run<TX87>(argc, argv);
}
