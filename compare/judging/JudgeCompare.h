// SPDX-License-Identifier: MIT
#pragma once
// A judge's comparison of an output with the answer: both read once, in
// step, token by token, until the first difference. Memory does not grow
// with the files nor with a token's length.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "compare/judging/JudgeNumber.h"
#include "compare/judging/JudgeReader.h"

/// How a judge compares.
struct TJudgeOptions {
    TJudgeBlanks Blanks = TJudgeBlanks::Ascii6;
    bool CaseInsensitive = false;  ///< ASCII letters match either case
    bool SpaceSensitive = false;   ///< the blanks around the tokens must match too
    /// With a tolerance, an answer token that is a number needs an output
    /// token that is a number within it; without, every token is text.
    std::optional<TJudgeTolerance> Tolerance;
    bool SkipOutputBom = false;  ///< a UTF-8 byte-order mark opening the output is passed over
    /// A token in a message is shown to this many bytes: from its start, or,
    /// where two tokens differ too far in for that, from a little before the
    /// first byte that differs (see JudgeShownFrom).
    std::size_t ShownBytes = 40;
    std::size_t BlockSize = TJudgeReader::kDefaultBlock;
};

/// Why a comparison stopped.
enum class TJudgeStop : std::uint8_t {
    Match,         ///< both files ended together
    Differ,        ///< a pair of tokens differs
    NotNumber,     ///< the answer's token is a number, the output's is not
    OutputEnded,   ///< the output ended while the answer goes on
    OutputLonger,  ///< the answer ended while the output goes on
    SpacesDiffer,  ///< the blanks differ (space-sensitive)
    OutputFailed,  ///< reading the output failed
    AnswerFailed,  ///< reading the answer failed
};

/// Where a comparison stopped in one file.
struct TJudgeSpot {
    std::uint64_t Line = 0;      ///< from 1
    std::uint64_t LastLine = 0;  ///< at the end of the file: its last line (a final LF ends it)
    std::uint64_t Token = 0;   ///< the token's place in its line, from 1; 0 for a blank or the end
    std::uint64_t Offset = 0;  ///< the byte offset of the token, the blank or the end
    bool Present = false;      ///< false at the end of the file
    std::string Bytes;  ///< bytes of the token from From on, or the one blank byte that differs
    std::uint64_t From = 0;  ///< where in the token Bytes begin
    bool Cut = false;        ///< the token goes on after Bytes
};

/// The bytes shown before the first that differs, where a common beginning is cut.
inline constexpr std::uint64_t kJudgeShownBefore = 15;

/// Where two tokens that first differ at byte Differ are shown from: their
/// start when ShownBytes from there show the difference with a few bytes after
/// it, else kJudgeShownBefore bytes before it, so that a long common beginning
/// is cut.
[[nodiscard]] constexpr std::uint64_t JudgeShownFrom(std::uint64_t Differ,
                                                     std::size_t ShownBytes) noexcept {
    constexpr std::uint64_t kAfter = 10;
    return Differ + kAfter <= ShownBytes || Differ < kJudgeShownBefore ? 0
                                                                       : Differ - kJudgeShownBefore;
}

/// How a comparison ended.
struct TJudgeOutcome {
    TJudgeStop Stop = TJudgeStop::Match;
    bool Numbers = false;  ///< Differ: two numbers farther apart than the tolerance
    TJudgeSpot Output, Answer;
    int Error = 0;  ///< OutputFailed, AnswerFailed: the platform's code
};

/// Compares Output with Answer (both read to where they differ, and closed).
[[nodiscard]] TJudgeOutcome JudgeCompare(TByteSource& Output, TByteSource& Answer,
                                         const TJudgeOptions& Options);

/// The outcome in one line of text, tokens escaped as EscapeWord does, an
/// ellipsis where a token is cut: "token 2 on line 3 of the output has "3.6"
/// where token 2 on line 3 of the answer has "3.5"".
[[nodiscard]] std::string JudgeMessage(const TJudgeOutcome& Outcome);
