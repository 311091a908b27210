// SPDX-License-Identifier: MIT
#pragma once
// The comparison of two stored word lists, word pair by word pair through a
// comparer: the model that the streaming comparison is held to.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compare/check/Compare.h"
#include "compare/words/TokenList.h"

/// Where a comparison of two lists stopped.
struct TCompareStop {
    std::int64_t Result = -1;    ///< as CompareTokenLists returns it
    std::int64_t TestedPos = 0;  ///< position reached in the tested list (0-based)
    std::int64_t ReferencePos = 0;
};

/// CompareTokenLists, also telling the positions where it stopped.
[[nodiscard]] inline TCompareStop CompareTokenListsAt(const TTokenList& Tested,
                                                      const TTokenList& Reference,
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

/// -1 when the lists match, else the number of word pairs that compared equal
/// before the comparison stopped. Empty words are passed over when IgnoreEmpty.
[[nodiscard]] inline std::int64_t CompareTokenLists(const TTokenList& Tested,
                                                    const TTokenList& Reference,
                                                    TWordCompare Compare, bool IgnoreEmpty) {
    return CompareTokenListsAt(Tested, Reference, Compare, IgnoreEmpty).Result;
}

/// One pair of words given to Pair in pieces of Step(bytes left) bytes: the
/// common length of both first, then the rest of the longer word, as the
/// streaming comparison gives them; the verdict.
template <class Step>
[[nodiscard]] TPairVerdict FeedInPieces(TWordPair& Pair, std::string_view Tested,
                                        std::string_view Reference, Step step) {
    Pair.Begin();
    const std::size_t common = std::min(Tested.size(), Reference.size());
    for (std::size_t i = 0; i < common;) {
        const std::size_t n = step(common - i);
        Pair.Both(Tested.data() + i, Reference.data() + i, n);
        i += n;
    }
    for (std::size_t i = common; i < Tested.size();) {
        const std::size_t n = step(Tested.size() - i);
        Pair.TestedOnly(Tested.substr(i, n));
        i += n;
    }
    for (std::size_t i = common; i < Reference.size();) {
        const std::size_t n = step(Reference.size() - i);
        Pair.ReferenceOnly(Reference.substr(i, n));
        i += n;
    }
    return Pair.End();
}
