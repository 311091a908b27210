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

void TWordPair::Begin() noexcept {
    related_ = true;
    forked_ = false;
    tested_ = TNumberStream();
}

// Has to run before a byte that differs is fed to tested_, or the copy would start the reference
// word with the tested word's byte.
void TWordPair::Fork() noexcept {
    // The reference word's bytes so far are the tested word's: so is its conversion.
    reference_ = tested_;
    forked_ = true;
}

void TWordPair::Both(const char* Tested, const char* Reference, std::size_t n) {
    switch (mode_) {
        case TCompareMode::Exact:
            // An empty view may hold a null pointer, which memcmp must not get even for zero
            // bytes.
            if (related_ && n != 0) related_ = std::memcmp(Tested, Reference, n) == 0;
            return;
        case TCompareMode::NoCase:
            if (related_) related_ = pieces::EqualFolded<pieces::UpperAscii>(Tested, Reference, n);
            return;
        case TCompareMode::Numeric:
            break;
    }
    if (!forked_) {
        // The shared prefix is converted once: for "12.5" and "12.7", same is 3, "12." goes to
        // tested_, and after the fork "5" and "7" go to separate streams.
        const std::size_t same = pieces::SameBytes(Tested, Reference, n);
        tested_.Feed({Tested, same});
        if (same == n) return;
        Fork();
        Tested += same;
        Reference += same;
        n -= same;
    }
    // A fork does not clear related_ by itself: "1,5" and "1.5" fork at the comma, yet still count
    // as the same bytes.
    if (related_) related_ = pieces::EqualFolded<pieces::PointForComma>(Tested, Reference, n);
    tested_.Feed({Tested, n});
    reference_.Feed({Reference, n});
}

void TWordPair::Alone(TNumberStream& Side, std::string_view Bytes) {
    if (Bytes.empty()) return;
    related_ = false;  // one word is longer
    if (mode_ != TCompareMode::Numeric) return;
    // One word is a prefix of the other so far: for "1.5" and "1.50" both streams hold "1.5", then
    // only the longer word's gets the "0".
    if (!forked_) Fork();
    Side.Feed(Bytes);
}

void TWordPair::TestedOnly(std::string_view Tested) {
    Alone(tested_, Tested);
}

void TWordPair::ReferenceOnly(std::string_view Reference) {
    Alone(reference_, Reference);
}

TPairVerdict TWordPair::End() const {
    const bool sameBytes = related_;
    if (mode_ != TCompareMode::Numeric)
        return sameBytes ? TPairVerdict::Equal : TPairVerdict::Unequal;
    // Both are converted, so an overflow on either side stands.
    const TWordNumber a = tested_.Result();
    // Never forked means identical words, so they are equal even when they are not numbers.
    if (!forked_)
        return a.Kind == TWordNumber::Overflow ? TPairVerdict::Overflow : TPairVerdict::Equal;
    const TWordNumber b = reference_.Result();
    if (a.Kind == TWordNumber::Overflow || b.Kind == TWordNumber::Overflow)
        return TPairVerdict::Overflow;
    // Without two numbers the bytes decide, commas read as points.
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
    return (forked_ ? reference_ : tested_).Result().Kind == TWordNumber::Overflow;
}

TPairVerdict CompareWords(TCompareMode Mode, const TTolerance* Tolerance, std::string_view Tested,
                          std::string_view Reference) {
    TWordPair pair(Mode, Tolerance);
    pair.Begin();
    const std::size_t n = std::min(Tested.size(), Reference.size());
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
