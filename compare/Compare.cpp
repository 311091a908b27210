// SPDX-License-Identifier: MIT
#include "compare/Compare.h"

#include <algorithm>
#include <string>

#include "compare/Extended.h"

namespace {

// Works on ASCII alone, whatever the locale: 'a' (0x61) becomes 0x41, while 0xE1 stays as it is.
constexpr unsigned char UpperAscii(unsigned char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 0x20) : c;
}

constexpr char PointForComma(char c) noexcept {
    return c == ',' ? '.' : c;
}

}  // namespace

// Numeric wins when both are set, and case then counts: abc and ABC are no numbers, and their
// bytes differ.
TCompareMode ChooseCompareMode(bool Numeric, bool CaseInsensitive) noexcept {
    if (Numeric) return TCompareMode::Numeric;
    if (CaseInsensitive) return TCompareMode::NoCase;
    return TCompareMode::Exact;
}

TWordCompare ComparerOf(TCompareMode Mode) noexcept {
    switch (Mode) {
        case TCompareMode::Numeric:
            return CompareNumeric;
        case TCompareMode::NoCase:
            return CompareNoCase;
        // Exact comes here, as would a value outside the enum, so the result is never null.
        default:
            return CompareExact;
    }
}

bool CompareExact(std::string_view a, std::string_view b) noexcept {
    return a == b;
}

bool CompareNoCase(std::string_view a, std::string_view b) noexcept {
    // Folding never changes a length, so unequal sizes settle it, and the loop can index b by a's
    // size.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(static_cast<unsigned char>(a[i])) !=
            UpperAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool EqualCommasAsPoints(std::string_view a, std::string_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (PointForComma(a[i]) != PointForComma(b[i])) return false;
    }
    return true;
}

// 1,5 equals 1.50 as a number, and x,1 equals x.1 by the text comparison. One word that is no
// number is enough for the text comparison, so 1 and 1x differ.
bool CompareNumeric(std::string_view a, std::string_view b) {
    // Both are converted, in this order, so an overflow on either side is raised.
    const TWordNumber va = WordToNumber(a);
    if (va.Kind == TWordNumber::Overflow) throw EOverflow();
    const TWordNumber vb = WordToNumber(b);
    // Raised even when a is no number and its text alone would have decided.
    if (vb.Kind == TWordNumber::Overflow) throw EOverflow();
    if (va.Kind == TWordNumber::NotNumber || vb.Kind == TWordNumber::NotNumber)
        return EqualCommasAsPoints(a, b);
    return ExtendedEqual(va.Value, vb.Value);
}

TCompareStop CompareTokenListsAt(const TTokenList& Tested, const TTokenList& Reference,
                                 TWordCompare Compare, bool IgnoreEmpty) {
    // Walked with iterators: finding a word by its position is not free.
    auto ti = Tested.Words.begin();
    auto ri = Reference.Words.begin();
    const auto te = Tested.Words.end();
    const auto re = Reference.Words.end();
    std::int64_t n = 0;
    // The loop runs until both lists end, so that trailing empty words can still be skipped. With
    // IgnoreEmpty, {a, ""} matches {a}; without it the walk stops there with Result 1.
    while (ti != te || ri != re) {
        // Each skip starts the loop again, so a run of empty words on either side is passed before
        // the next pair is compared.
        if (IgnoreEmpty && ti != te && (*ti).empty()) {
            ++ti;
            continue;
        }
        if (IgnoreEmpty && ri != re && (*ri).empty()) {
            ++ri;
            continue;
        }
        if (ti == te || ri == re) break;
        // n counts equal pairs and leaves out skipped words, while Index() includes them. With
        // IgnoreEmpty, {"", a, b} against {a, c} gives Result 1, TestedPos 2 and ReferencePos 1.
        if (!Compare(*ti, *ri)) return {n, ti.Index(), ri.Index()};
        ++n;
        ++ti;
        ++ri;
    }
    // Only when both lists are used up is it a match; if one has words left, the result is the
    // number of equal pairs before that.
    return {ti == te && ri == re ? -1 : n, ti.Index(), ri.Index()};
}

std::int64_t CompareTokenLists(const TTokenList& Tested, const TTokenList& Reference,
                               TWordCompare Compare, bool IgnoreEmpty) {
    return CompareTokenListsAt(Tested, Reference, Compare, IgnoreEmpty).Result;
}
