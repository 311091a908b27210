// SPDX-License-Identifier: MIT
#include "compare/check/Compare.h"

#include <algorithm>
#include <cstring>

#include "compare/pieces/Pieces.h"

// Judges one pair of words under one of three comparers. Begin resets the pair, Both takes bytes
// that stand at the same place in each word, TestedOnly and ReferenceOnly take what the longer
// word has left, and End gives the verdict. Numeric mode also converts as the bytes come, with one
// number stream until the words part and two after that. CompareWords runs this sequence over
// whole words, and the bool comparers reduce its verdict.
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
        default:
            return CompareExact;
    }
}

void TTestedNumber::Begin() noexcept {
    number_ = TNumberStream();
    piece_ = {};
    at_ = 0;
    keptStart_ = false;
    haveResult_ = false;
}

void TTestedNumber::Piece(std::string_view Bytes) noexcept {
    piece_ = Bytes;
    at_ = 0;
    keptStart_ = false;
}

TNumberStream TTestedNumber::Upto(const char* Here) {
    const auto at = static_cast<std::size_t>(Here - piece_.data());
    if (at >= at_) {
        // Pairs that part later in the piece go on from here; one that parts
        // earlier, from the piece's start.
        if (at_ == 0 && at != 0) {
            pieceStart_ = number_;
            keptStart_ = true;
        }
        number_.Feed(piece_.substr(at_, at - at_));
        at_ = at;
        haveResult_ = false;
        return number_;
    }
    TNumberStream earlier = pieceStart_;
    earlier.Feed(piece_.substr(0, at));
    return earlier;
}

void TTestedNumber::EndPiece() {
    number_.Feed(piece_.substr(at_));
    at_ = piece_.size();
    haveResult_ = false;
}

const TWordNumber& TTestedNumber::Result() const {
    if (!haveResult_) {
        result_ = number_.Result();
        haveResult_ = true;
    }
    return result_;
}

void TWordPair::Begin() noexcept {
    related_ = true;
    forked_ = false;
    if (shared_ == nullptr) tested_ = TNumberStream();
}

void TWordPair::Fork(const char* Tested) {
    // The reference word's bytes so far are the tested word's: so is its conversion.
    if (shared_ == nullptr)
        reference_ = tested_;
    else
        reference_ = Tested != nullptr ? shared_->Upto(Tested) : shared_->Number();
    forked_ = true;
}

void TWordPair::Both(const char* Tested, const char* Reference, std::size_t n) {
    switch (mode_) {
        case TCompareMode::Exact:
            if (related_ && n != 0) related_ = std::memcmp(Tested, Reference, n) == 0;
            return;
        case TCompareMode::NoCase:
            if (related_) related_ = pieces::EqualFolded<pieces::UpperAscii>(Tested, Reference, n);
            return;
        case TCompareMode::Numeric:
            break;
    }
    if (!forked_) {
        const std::size_t same = pieces::SameBytes(Tested, Reference, n);
        if (shared_ == nullptr) tested_.Feed({Tested, same});
        if (same == n) return;
        Fork(Tested + same);
        Tested += same;
        Reference += same;
        n -= same;
    }
    if (related_) related_ = pieces::EqualFolded<pieces::PointForComma>(Tested, Reference, n);
    if (shared_ == nullptr) tested_.Feed({Tested, n});
    reference_.Feed({Reference, n});
}

void TWordPair::TestedOnly(std::string_view Tested) {
    if (Tested.empty()) return;
    related_ = false;  // the tested word is longer
    if (mode_ != TCompareMode::Numeric) return;
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): a place, read as no string
    if (!forked_) Fork(Tested.data());
    if (shared_ == nullptr) tested_.Feed(Tested);
}

void TWordPair::ReferenceOnly(std::string_view Reference) {
    if (Reference.empty()) return;
    related_ = false;  // the reference word is longer
    if (mode_ != TCompareMode::Numeric) return;
    if (!forked_) Fork(nullptr);
    reference_.Feed(Reference);
}

TPairVerdict TWordPair::End() const {
    const bool sameBytes = related_;
    if (mode_ != TCompareMode::Numeric)
        return sameBytes ? TPairVerdict::Equal : TPairVerdict::Unequal;
    // Both are converted, so an overflow on either side stands.
    const TWordNumber a = TestedResult();
    if (!forked_)
        return a.Kind == TWordNumber::Overflow ? TPairVerdict::Overflow : TPairVerdict::Equal;
    const TWordNumber b = reference_.Result();
    if (a.Kind == TWordNumber::Overflow || b.Kind == TWordNumber::Overflow)
        return TPairVerdict::Overflow;
    if (a.Kind == TWordNumber::NotNumber || b.Kind == TWordNumber::NotNumber)
        return sameBytes ? TPairVerdict::Equal : TPairVerdict::Unequal;
    if (ExtendedEqual(a.Value, b.Value)) return TPairVerdict::Equal;
    return tolerance_ != nullptr && ExtendedWithin(a.Value, b.Value, *tolerance_)
               ? TPairVerdict::Equal
               : TPairVerdict::Unequal;
}

bool TWordPair::ReferenceOverflows() const {
    if (mode_ != TCompareMode::Numeric) return false;
    // Unforked, the reference word's bytes are the tested word's.
    if (!forked_) return TestedResult().Kind == TWordNumber::Overflow;
    return reference_.Result().Kind == TWordNumber::Overflow;
}

TPairVerdict CompareWords(TCompareMode Mode, const TTolerance* Tolerance, std::string_view Tested,
                          std::string_view Reference) {
    TWordPair pair(Mode, Tolerance);
    pair.Begin();
    const std::size_t n = std::min(Tested.size(), Reference.size());
    // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): n is within both
    pair.Both(Tested.data(), Reference.data(), n);
    // At most one remainder has bytes; Alone ignores the empty one, so words of equal length stay
    // related.
    pair.TestedOnly(Tested.substr(n));
    pair.ReferenceOnly(Reference.substr(n));
    return pair.End();
}

bool CompareExact(std::string_view a, std::string_view b) noexcept {
    return CompareWords(TCompareMode::Exact, nullptr, a, b) == TPairVerdict::Equal;
}

bool CompareNoCase(std::string_view a, std::string_view b) noexcept {
    return CompareWords(TCompareMode::NoCase, nullptr, a, b) == TPairVerdict::Equal;
}

bool CompareNumeric(std::string_view a, std::string_view b) {
    const TPairVerdict v = CompareWords(TCompareMode::Numeric, nullptr, a, b);
    if (v == TPairVerdict::Overflow) throw EOverflow();
    return v == TPairVerdict::Equal;
}
