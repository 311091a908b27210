// SPDX-License-Identifier: MIT
#pragma once
// One output judged against the answer, with the judge's reading or the
// window's, as a finding that each convention tells in its own way.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "judge/Arguments.h"

/// How an output fared.
enum class TFinding : std::uint8_t {
    Accepted,
    Wrong,         ///< it differs from the answer
    Malformed,     ///< with a tolerance: it lacks a number, ends early or goes on
    NoOutput,      ///< it cannot be opened
    OutputFailed,  ///< reading it failed: never the contestant's doing
    JudgeError,    ///< the answer cannot be read
};

struct TJudgement {
    TJudgement() = default;
    TJudgement(TFinding F, std::string M) : Finding(F), Message(std::move(M)) {}

    TFinding Finding = TFinding::JudgeError;
    std::string Message;  ///< one line: the first difference, or what matched
    /// Wrong or Malformed, with the judge's own reading: the byte offsets in
    /// the answer and in the output where the difference lies.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> Position;
};

/// Judges the output at OutputPath ("-": standard input) against the answer file.
[[nodiscard]] TJudgement JudgeOutput(const TJudgeCall& Call, const std::string& OutputPath,
                                     const std::string& AnswerPath);
