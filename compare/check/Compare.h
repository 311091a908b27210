// SPDX-License-Identifier: MIT
#pragma once
// Word comparison: the comparison of one pair of words, which every
// comparison of words calls, and the three word comparers over it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compare/extended/Extended.h"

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

/// Which comparer a comparison uses.
enum class TCompareMode : std::uint8_t { Exact, NoCase, Numeric };
/// The comparer of the comparison options: numeric, else case-insensitive, else exact.
[[nodiscard]] TCompareMode ChooseCompareMode(bool Numeric, bool CaseInsensitive) noexcept;
[[nodiscard]] TWordCompare ComparerOf(TCompareMode Mode) noexcept;

/// How a pair of words compares: equal, unequal, or converting either word overflowed.
enum class TPairVerdict : std::uint8_t { Equal, Unequal, Overflow };

/// The tested word's conversion (numeric), made once for every pair that
/// compares that word: its pieces come one at a time, each pair takes the
/// piece at hand, and a pair whose reference word parts from the tested word
/// takes the conversion as it stood at that place.
class TTestedNumber {
public:
    /// Starts a new word.
    void Begin() noexcept;
    /// The word's next piece is at hand, none of it converted yet. It stays
    /// where it is until EndPiece.
    void Piece(std::string_view Bytes) noexcept;
    /// The conversion of the word up to Here, a place in the piece at hand.
    [[nodiscard]] TNumberStream Upto(const char* Here);
    /// Every pair has taken the piece at hand: it is converted whole.
    void EndPiece();
    /// The conversion of the pieces ended so far.
    [[nodiscard]] const TNumberStream& Number() const noexcept { return number_; }
    /// Number()'s outcome, worked out once however many pairs ask.
    [[nodiscard]] const TWordNumber& Result() const;

private:
    TNumberStream number_;      ///< the word up to at_ bytes into the piece
    TNumberStream pieceStart_;  ///< the word before the piece, once number_ went into it
    std::string_view piece_;
    std::size_t at_ = 0;
    bool keptStart_ = false;
    mutable bool haveResult_ = false;
    mutable TWordNumber result_;
};

/// The comparison of one pair of words under one comparer (and, numeric, a
/// tolerance), the tested word first: each word may come whole or in pieces
/// cut anywhere, and nothing of either is kept. The bytes are compared as they
/// come; numeric, each word is converted as it comes, the reference word only
/// from where the two first differ (the same bytes are the same number).
class TWordPair {
public:
    /// Tolerance: numeric only, numbers this close count as equal (nullptr: exact equality).
    explicit TWordPair(TCompareMode Mode, const TTolerance* Tolerance = nullptr) noexcept
        : mode_(Mode), tolerance_(Tolerance) {}
    /// The tested word converted in Tested, which the caller shares among the
    /// pairs of that word: it gives each tested piece to Tested before the
    /// pairs take it (Both, TestedOnly), and ends it before any pair ends.
    TWordPair(TCompareMode Mode, const TTolerance* Tolerance, TTestedNumber& Tested) noexcept
        : mode_(Mode), tolerance_(Tolerance), shared_(&Tested) {}
    /// Starts a new pair.
    void Begin() noexcept;
    /// The next n bytes of both words, which stand at the same place in each.
    void Both(const char* Tested, const char* Reference, std::size_t n);
    /// Bytes of the tested word past the end of the reference word.
    void TestedOnly(std::string_view Tested);
    /// Bytes of the reference word past the end of the tested word.
    void ReferenceOnly(std::string_view Reference);
    /// The verdict, once both words have come whole.
    [[nodiscard]] TPairVerdict End() const;
    /// No more bytes of the tested word can make the pair equal: the verdict
    /// (unequal, or an overflow) waits only for the rest of the reference word.
    [[nodiscard]] bool TestedDecided() const noexcept {
        return !related_ && (mode_ != TCompareMode::Numeric || TestedNumber().NeverInRange());
    }
    /// End() is Overflow because the reference word's conversion overflows.
    [[nodiscard]] bool ReferenceOverflows() const;

private:
    /// The words part at Tested (in the tested piece at hand; nullptr: at the
    /// end of the tested word): the reference word's conversion starts from
    /// the tested word's there.
    void Fork(const char* Tested);
    [[nodiscard]] const TNumberStream& TestedNumber() const noexcept {
        return shared_ != nullptr ? shared_->Number() : tested_;
    }
    [[nodiscard]] TWordNumber TestedResult() const {
        return shared_ != nullptr ? shared_->Result() : tested_.Result();
    }

    TCompareMode mode_;
    const TTolerance* tolerance_;
    TTestedNumber* shared_ = nullptr;
    /// The bytes so far are equal as the comparer reads them, and neither word is longer.
    bool related_ = true;
    bool forked_ = false;  ///< (numeric) the bytes differed: reference_ converts the reference word
    TNumberStream tested_;  ///< (not shared) the tested word's conversion
    TNumberStream reference_;
};

/// One pair of whole words, as TWordPair judges it.
[[nodiscard]] TPairVerdict CompareWords(TCompareMode Mode, const TTolerance* Tolerance,
                                        std::string_view Tested, std::string_view Reference);
