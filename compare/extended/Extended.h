// SPDX-License-Identifier: MIT
#pragma once
// Words as 80-bit extended numbers: the conversion and its overflow error.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

/// An 80-bit extended value in the x87 layout: sign and 15-bit biased exponent,
/// and a 64-bit significand with an explicit integer bit.
struct TExtended {
    std::uint64_t Mantissa = 0;
    std::uint16_t SignExp = 0;

    [[nodiscard]] bool IsZero() const noexcept { return (SignExp & 0x7FFF) == 0 && Mantissa == 0; }
    [[nodiscard]] bool Negative() const noexcept { return (SignExp & 0x8000) != 0; }
    [[nodiscard]] bool IsInfinity() const noexcept {
        return (SignExp & 0x7FFF) == 0x7FFF && Mantissa == 0x8000000000000000ULL;
    }
    friend bool operator==(const TExtended&, const TExtended&) = default;
};

/// Numeric equality: +0 equals -0; infinities are equal when their signs are.
[[nodiscard]] inline bool ExtendedEqual(const TExtended& a, const TExtended& b) noexcept {
    return (a.IsZero() && b.IsZero()) || a == b;
}

/// The floating-point overflow error: a result beyond the largest finite extended value.
class EOverflow : public std::runtime_error {
public:
    EOverflow() : std::runtime_error("Floating point overflow") {}
};

/// Converts a text to an extended number: nullopt when it is not a number;
/// throws EOverflow when the value exceeds the largest finite extended value.
/// Uses the backend chosen at build time.
[[nodiscard]] std::optional<TExtended> StrToExtended(std::string_view text);

/// A word as the numeric comparison reads it: commas are points.
struct TWordNumber {
    enum TKind : std::uint8_t { NotNumber, Number, Overflow };
    TKind Kind = NotNumber;
    TExtended Value;
};
/// The word's number, or that it is none, or that converting it overflows.
[[nodiscard]] TWordNumber WordToNumber(std::string_view word);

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
        return state_.Phase == TNumberState::Failed || state_.Overflow;
    }

private:
    void FeedMore(std::string_view Piece);
    TNumberState state_;
};

/// How far apart two numbers may be and still count as equal.
struct TTolerance {
    TExtended Abs;  ///< |tested - reference| <= Abs
    TExtended Rel;  ///< or |tested - reference| <= Rel * |reference|
};
/// Whether the tested value lies within the tolerance of the reference value,
/// computed in extended precision (each operation rounded); an infinity is
/// within only of the same infinity.
[[nodiscard]] bool ExtendedWithin(const TExtended& tested, const TExtended& reference,
                                  const TTolerance& tolerance);

/// The backends, each bit for bit that of x87 extended arithmetic. The
/// conversion of a whole text throws EOverflow as StrToExtended does.
#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
void FeedNumberLongDouble(TNumberState& State, std::string_view Piece);
[[nodiscard]] TWordNumber EndNumberLongDouble(const TNumberState& State);
[[nodiscard]] std::optional<TExtended> StrToExtendedLongDouble(std::string_view text,
                                                               bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinLongDouble(const TExtended& tested, const TExtended& reference,
                                            const TTolerance& tolerance);
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
void FeedNumberMpfr(TNumberState& State, std::string_view Piece);
[[nodiscard]] TWordNumber EndNumberMpfr(const TNumberState& State);
[[nodiscard]] std::optional<TExtended> StrToExtendedMpfr(std::string_view text,
                                                         bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinMpfr(const TExtended& tested, const TExtended& reference,
                                      const TTolerance& tolerance);
#endif
