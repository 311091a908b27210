// SPDX-License-Identifier: MIT
#pragma once
// Numbers as the judges read them: decimals with a point, read a piece at a
// time in bounded state. By default each is the double nearest to it and the
// comparison is the checker's own in doubles; with exact decimals, compared
// exactly within a tolerance.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// A decimal number: Digits × 10^Exponent, with its sign, however long its text.
struct TJudgeNumber {
    /// Significant digits kept: more than the 768 that rounding to the nearest
    /// double can depend on; beyond them only whether one is nonzero counts.
    static constexpr int kKept = 800;
    bool Negative = false;
    bool Sticky = false;     ///< a nonzero digit after the kept ones was dropped
    bool Saturated = false;  ///< the exponent lies beyond ±10^15: too far to compare
    /// Digits kept, 0 for 0: no leading zero, and no trailing one unless Sticky
    /// (then all kKept digits are kept, so the dropped ones begin after them).
    int Count = 0;
    std::int64_t Exponent = 0;  ///< of the last kept digit
    char Digits[kKept];

    [[nodiscard]] std::string_view Significand() const noexcept {
        return {Digits, static_cast<std::size_t>(Count)};
    }
};

/// Reads a token as [+-] digits [. digits] [(e|E) [+-] digits], with a digit
/// before or after the point; nothing else (no comma, no hexadecimal, no
/// infinity or NaN) is a number.
class TJudgeNumberReader {
public:
    void Reset() noexcept;
    /// Reads the token's next bytes.
    void Feed(std::string_view Piece) noexcept;
    /// The token can no longer be a number, whatever follows.
    [[nodiscard]] bool Dead() const noexcept { return state_ == sDead; }
    /// After the token's last byte: its number, or nothing when it is none.
    /// Valid until the next Reset or Feed.
    [[nodiscard]] const TJudgeNumber* Finish() noexcept;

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
    // One step of Feed each, from a byte at p (before end) on: where it stopped.
    const unsigned char* ReadStart(const unsigned char* p) noexcept;
    const unsigned char* ReadInteger(const unsigned char* p, const unsigned char* end) noexcept;
    const unsigned char* ReadFraction(const unsigned char* p, const unsigned char* end) noexcept;
    const unsigned char* ReadExponentMark(const unsigned char* p) noexcept;
    const unsigned char* ReadExponentStart(const unsigned char* p) noexcept;
    const unsigned char* ReadExponent(const unsigned char* p, const unsigned char* end) noexcept;

    TState state_ = sStart;
    bool expNegative_ = false;
    bool expSaturated_ = false;
    std::int64_t shift_ = 0;  // the point's place against the kept digits
    std::int64_t exp_ = 0;
    TJudgeNumber n_;
};

/// A whole text as a number.
[[nodiscard]] std::optional<TJudgeNumber> JudgeNumberOf(std::string_view Text) noexcept;

/// The double nearest to N (ties to even), as strtod rounds it: infinite
/// beyond the range of a double.
[[nodiscard]] double JudgeDouble(const TJudgeNumber& N) noexcept;

/// A whole text as the double nearest to it, when it is a number as the
/// reader has it; infinite beyond the range of a double.
[[nodiscard]] std::optional<double> JudgeDoubleOf(std::string_view Text) noexcept;

/// Whose comparison of numbers a judge follows.
enum class TJudgeRule : std::uint8_t {
    DefaultValidator,  ///< the problem-package default validator's, in doubles
    Testlib,           ///< testlib's doubleCompare, in doubles
    ExactDecimals,     ///< the decimals as written, exactly
};

/// How far a number may lie from the answer's: within either bound suffices.
struct TJudgeTolerance {
    TJudgeRule Rule = TJudgeRule::DefaultValidator;
    std::optional<TJudgeNumber> Abs;  ///< |output - answer| <= Abs
    std::optional<TJudgeNumber> Rel;  ///< |output - answer| <= Rel × |answer|
};

/// The bounds of a tolerance as doubles, for the rules that compare doubles.
struct TJudgeDoubleTolerance {
    TJudgeRule Rule = TJudgeRule::DefaultValidator;
    std::optional<double> Abs, Rel;
};
[[nodiscard]] TJudgeDoubleTolerance JudgeDoublesOf(const TJudgeTolerance& Tolerance) noexcept;

/// Whether Output lies within the tolerance of Answer, both finite doubles:
/// DefaultValidator: !(|a - o| > abs) or !(|a - o| > rel × |a|) as the default
/// validator writes it; Testlib: testlib's doubleCompare(a, o, E) with its
/// 1E-15, the absolute half with abs and the relative half with rel.
[[nodiscard]] bool JudgeWithin(double Output, double Answer,
                               const TJudgeDoubleTolerance& Tolerance) noexcept;

/// True when Output and Answer are decimals without an exponent that agree in
/// their sign, their digits before the point (at most 19, one at least) and
/// the point, and the digits after their common beginning put them within the
/// tolerance in doubles, however each rounds to its double; false when those
/// digits do not tell. Most numbers that are within share that much: their
/// doubles are not needed. For the rules in doubles only.
[[nodiscard]] bool JudgeCloseInDoubles(std::string_view Output, std::string_view Answer,
                                       const TJudgeDoubleTolerance& Tolerance) noexcept;

/// True when Output and Answer are decimals without an exponent that agree up
/// to their point and beyond, and the digits after their common beginning put
/// them within the absolute tolerance; false when those digits do not tell.
/// Numbers near each other mostly share their beginning: no need to read all.
/// Exact: for the exact rule only.
[[nodiscard]] bool JudgeCloseByDigits(std::string_view Output, std::string_view Answer,
                                      const TJudgeTolerance& Tolerance) noexcept;

/// Whether Output lies within the tolerance of Answer, the decimals as written.
/// Exact where both and their difference fit 128-bit integers, else in decimal
/// digits. Where a dropped digit (Sticky) or orders of magnitude too far apart
/// to align leave it open, or an exponent is saturated, it is not within.
[[nodiscard]] bool JudgeWithin(const TJudgeNumber& Output, const TJudgeNumber& Answer,
                               const TJudgeTolerance& Tolerance) noexcept;
