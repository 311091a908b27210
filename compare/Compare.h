// SPDX-License-Identifier: MIT
#pragma once
// Word comparison: the three word comparers and the comparison of two lists.

#include <cstdint>
#include <string_view>

#include "compare/TokenList.h"

/// A word comparer: the tested list's word first, the reference list's second;
/// true when they count as equal.
using TWordCompare = bool (*)(std::string_view tested, std::string_view reference);

/// Equal byte for byte.
[[nodiscard]] bool CompareExact(std::string_view a, std::string_view b) noexcept;
/// Equal once the letters a to z are upper-cased (no other byte is folded).
[[nodiscard]] bool CompareNoCase(std::string_view a, std::string_view b) noexcept;
/// Equal numbers where both words are numbers (commas read as points), else
/// equal bytes after commas become points. Throws EOverflow.
[[nodiscard]] bool CompareNumeric(std::string_view a, std::string_view b);

/// Equal bytes once every comma of both is read as a point.
[[nodiscard]] bool EqualCommasAsPoints(std::string_view a, std::string_view b) noexcept;

/// Which comparer a comparison uses.
enum class TCompareMode : std::uint8_t { Exact, NoCase, Numeric };
/// The comparer of the comparison options: numeric, else case-insensitive, else exact.
[[nodiscard]] TCompareMode ChooseCompareMode(bool Numeric, bool CaseInsensitive) noexcept;
[[nodiscard]] TWordCompare ComparerOf(TCompareMode Mode) noexcept;
[[nodiscard]] inline TWordCompare ChooseComparer(bool Numeric, bool CaseInsensitive) noexcept {
    return ComparerOf(ChooseCompareMode(Numeric, CaseInsensitive));
}

/// -1 when the lists match, else the number of word pairs that compared equal
/// before the comparison stopped. Empty words are passed over when IgnoreEmpty.
[[nodiscard]] std::int64_t CompareTokenLists(const TTokenList& Tested, const TTokenList& Reference,
                                             TWordCompare Compare, bool IgnoreEmpty);

/// Where a comparison of two lists stopped, for explaining a mismatch.
struct TCompareStop {
    std::int64_t Result = -1;    ///< as CompareTokenLists returns it
    std::int64_t TestedPos = 0;  ///< position reached in the tested list (0-based)
    std::int64_t ReferencePos = 0;
};

/// CompareTokenLists, also telling the positions where it stopped.
[[nodiscard]] TCompareStop CompareTokenListsAt(const TTokenList& Tested,
                                               const TTokenList& Reference, TWordCompare Compare,
                                               bool IgnoreEmpty);
