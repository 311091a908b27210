// SPDX-License-Identifier: MIT
// The digest stream of Soft80Digest.h through the integer backend.
#include "compare/extended/Backends.h"
#include "compare/extended/SoftArith.h"
#include "web/engine/tests/Soft80Digest.h"

namespace {
namespace s = detail::soft80;
struct TSoft {
    static TExtended Multiply(const TExtended& x, const TExtended& y) { return s::Multiply(x, y); }
    static TExtended Divide(const TExtended& x, const TExtended& y) { return s::Divide(x, y); }
    static TExtended Add(const TExtended& x, const TExtended& y) { return s::Add(x, y); }
    static TExtended Subtract(const TExtended& x, const TExtended& y) {
        return s::Add(x, s::Negated(y));
    }
    static TExtended Negated(const TExtended& x) { return s::Negated(x); }
    static bool LessEqual(const TExtended& x, const TExtended& y) { return s::LessEqual(x, y); }
    static std::optional<TExtended> Convert(const std::string& text, bool comma) {
        return detail::StrToExtendedSoft(text, comma);
    }
    static bool Within(const TExtended& t, const TExtended& r, const TTolerance& tol) {
        return detail::ExtendedWithinSoft(t, r, tol);
    }
};
}  // namespace

int main(int argc, char** argv) {
    return soft80digest::Run<TSoft>(argc, argv);
}
