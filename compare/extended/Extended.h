// SPDX-License-Identifier: MIT
#pragma once
// Words as 80-bit extended numbers: the conversion and its overflow error.

#include <optional>
#include <string_view>

#include "compare/extended/ExtendedValue.h"
#include "compare/extended/NumberState.h"

/// Converts a text to an extended number: nullopt when it is not a number;
/// throws EOverflow when the value exceeds the largest finite extended value.
/// Uses the backend chosen at build time.
[[nodiscard]] std::optional<TExtended> StrToExtended(std::string_view text);

/// The word's number, or that it is none, or that converting it overflows.
[[nodiscard]] TWordNumber WordToNumber(std::string_view word);

/// The conversion of a text given in pieces, in constant memory: the same
/// steps in the same order as StrToExtended of the whole text, so the same
/// value, failure or overflow wherever the pieces are cut.
class TNumberStream {
public:
    explicit TNumberStream(bool CommaIsPoint = true) noexcept {
        state_.CommaIsPoint = CommaIsPoint;
    }
    /// The next bytes of the text.
    void Feed(std::string_view Piece) {
        if (!state_.Settled() && !Piece.empty()) FeedMore(Piece);
    }
    /// The outcome of the text fed so far, taken as whole.
    [[nodiscard]] TWordNumber Result() const;
    /// No bytes that follow can make a number within the range of it: it is
    /// no number whatever follows, or its digits have overflowed.
    [[nodiscard]] bool NeverInRange() const noexcept {
        return state_.Phase == detail::TNumberState::Failed || state_.Overflow;
    }

private:
    void FeedMore(std::string_view Piece);
    detail::TNumberState state_;
};

/// Whether the tested value lies within the tolerance of the reference value,
/// computed in extended precision (each operation rounded); an infinity is
/// within only of the same infinity.
[[nodiscard]] bool ExtendedWithin(const TExtended& tested, const TExtended& reference,
                                  const TTolerance& tolerance);
