#include "compare/Compare.h"

#include <algorithm>
#include <string>

#include "compare/Extended.h"

namespace {

constexpr unsigned char UpperAscii(unsigned char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 0x20) : c;
}

/// The word with every comma turned into a point, copied only when needed.
std::string_view CommasToPoints(std::string_view w, std::string& storage) {
    if (w.find(',') == std::string_view::npos) return w;
    storage.assign(w);
    std::replace(storage.begin(), storage.end(), ',', '.');
    return storage;
}

}  // namespace

TWordCompare ChooseComparer(bool Numeric, bool CaseInsensitive) noexcept {
    if (Numeric) return CompareNumeric;
    if (CaseInsensitive) return CompareNoCase;
    return CompareExact;
}

bool CompareExact(std::string_view a, std::string_view b) noexcept {
    return a == b;
}

bool CompareNoCase(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(static_cast<unsigned char>(a[i])) !=
            UpperAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool CompareNumeric(std::string_view a, std::string_view b) {
    std::string sa;
    std::string sb;
    const std::string_view ca = CommasToPoints(a, sa);
    const std::string_view cb = CommasToPoints(b, sb);
    // Both are converted, in this order, so an overflow on either side is raised.
    const auto va = StrToExtended(ca);
    const auto vb = StrToExtended(cb);
    if (!va || !vb) return ca == cb;
    return ExtendedEqual(*va, *vb);
}

TCompareStop CompareTokenListsAt(const TTokenList& Tested, const TTokenList& Reference,
                                 TWordCompare Compare, bool IgnoreEmpty) {
    // Walked with iterators: finding a word by its position is not free.
    auto ti = Tested.Words.begin();
    auto ri = Reference.Words.begin();
    const auto te = Tested.Words.end();
    const auto re = Reference.Words.end();
    std::int64_t n = 0;
    while (ti != te || ri != re) {
        if (IgnoreEmpty && ti != te && (*ti).empty()) {
            ++ti;
            continue;
        }
        if (IgnoreEmpty && ri != re && (*ri).empty()) {
            ++ri;
            continue;
        }
        if (ti == te || ri == re) break;
        if (!Compare(*ti, *ri)) return {n, ti.Index(), ri.Index()};
        ++n;
        ++ti;
        ++ri;
    }
    return {ti == te && ri == re ? -1 : n, ti.Index(), ri.Index()};
}

std::int64_t CompareTokenLists(const TTokenList& Tested, const TTokenList& Reference,
                               TWordCompare Compare, bool IgnoreEmpty) {
    return CompareTokenListsAt(Tested, Reference, Compare, IgnoreEmpty).Result;
}
