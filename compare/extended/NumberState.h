// SPDX-License-Identifier: MIT
#pragma once
// Internal to the extended/ room: the state of a conversion in pieces, which
// TNumberStream holds and the backends step.

#include <cstdint>

#include "compare/extended/ExtendedValue.h"

namespace detail {

/// Where the conversion of a text given in pieces stands: the syntax read so
/// far, the mantissa's integer M (in 64 bits while it fits, else as the
/// extended value that the rounded steps have made of it), the digits after
/// the point and the exponent. Plain data: a copy goes on from the same point.
struct TNumberState {
    enum TPhase : std::uint8_t {
        Lead,       ///< blanks only so far
        Sign,       ///< a sign, or blanks: a byte must follow
        Integer,    ///< in the digits before the point
        Fraction,   ///< after the point
        ExpMark,    ///< right after 'e' or 'E'
        ExpSign,    ///< after the exponent's sign
        ExpDigits,  ///< in the exponent's digits
        Failed,     ///< not a number, whatever follows
    };
    TPhase Phase = Lead;
    bool CommaIsPoint = false;
    bool Ended = false;  ///< a zero byte ended the text
    bool Negative = false;
    bool NegativeExponent = false;
    bool Big = false;       ///< M no longer fits in Small: it is Mantissa
    bool Overflow = false;  ///< a step of the digit loop overflowed
    std::uint64_t Small = 0;
    TExtended Mantissa;
    std::int64_t FractionDigits = 0;  ///< at their full count
    std::int64_t Exponent = 0;        ///< its magnitude, clamped far beyond the range that matters

    /// Nothing that follows can change the outcome.
    [[nodiscard]] bool Settled() const noexcept { return Ended || Phase == Failed; }
};

}  // namespace detail
