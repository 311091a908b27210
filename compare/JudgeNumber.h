// SPDX-License-Identifier: MIT
#pragma once
// Numbers as the judges read them: decimals with a point, read a piece at a
// time in bounded state, and compared within a tolerance exactly where wide
// integers hold them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// A decimal number: Mantissa × 10^Exponent, with its sign.
struct TJudgeNumber {
    bool Negative = false;
    std::uint64_t Mantissa = 0;  ///< the leading significant digits, at most 19
    std::int64_t Exponent = 0;
    bool Inexact = false;    ///< a nonzero digit after the 19th was dropped
    bool Saturated = false;  ///< the exponent lies beyond ±10^15: too far to compare
};

/// Reads a token as [+-] digits [. digits] [(e|E) [+-] digits], with a digit
/// before or after the point; nothing else (no comma, no hexadecimal, no
/// infinity or NaN) is a number.
class TJudgeNumberReader {
public:
    void Reset() noexcept { *this = TJudgeNumberReader(); }
    /// Reads the token's next bytes.
    void Feed(std::string_view Piece) noexcept;
    /// The token can no longer be a number, whatever follows.
    [[nodiscard]] bool Dead() const noexcept { return state_ == sDead; }
    /// After the token's last byte: its number, or nothing when it is none.
    [[nodiscard]] std::optional<TJudgeNumber> Finish() const noexcept;

private:
    enum TState : std::uint8_t {
        sStart,
        sSign,
        sInt,
        sPoint,
        sFrac,
        sExp,
        sExpSign,
        sExpDigits,
        sDead
    };
    TState state_ = sStart;
    bool negative_ = false;
    bool expNegative_ = false;
    bool inexact_ = false;
    bool expSaturated_ = false;
    int kept_ = 0;
    std::uint64_t mantissa_ = 0;
    std::int64_t shift_ = 0;  // the point's place against the kept digits
    std::int64_t exp_ = 0;
};

/// A whole text as a number. Readable: how many bytes from Text's start may be
/// read (at least its size), so that digits are read eight at a time.
[[nodiscard]] std::optional<TJudgeNumber> JudgeNumberOf(std::string_view Text,
                                                        std::size_t Readable = 0) noexcept;

/// How far a number may lie from the answer's: within either bound suffices.
struct TJudgeTolerance {
    std::optional<TJudgeNumber> Abs;  ///< |output - answer| <= Abs
    std::optional<TJudgeNumber> Rel;  ///< |output - answer| <= Rel × |answer|
};

/// True when Output and Answer are decimals without an exponent that agree up
/// to their point and beyond, and the digits after their common beginning put
/// them within the absolute tolerance; false when those digits do not tell.
/// Numbers near each other mostly share their beginning: no need to read all.
[[nodiscard]] bool JudgeCloseByDigits(std::string_view Output, std::string_view Answer,
                                      const TJudgeTolerance& Tolerance) noexcept;

/// Whether Output lies within the tolerance of Answer. Exact where both and
/// their difference fit 128-bit integers; else decided by orders of magnitude
/// where they tell, and in extended precision where they do not. A number with
/// a saturated exponent lies within nothing.
[[nodiscard]] bool JudgeWithin(const TJudgeNumber& Output, const TJudgeNumber& Answer,
                               const TJudgeTolerance& Tolerance) noexcept;
