// SPDX-License-Identifier: MIT
#pragma once
// One output judged against the answer, with the judge's reading or the
// window's, as a finding that each convention tells in its own way.

#include <cstdint>
#include <string>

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
    TFinding Finding = TFinding::JudgeError;
    std::string Message;  ///< one line: the first difference, or what matched
};

/// Judges the output at OutputPath ("-": standard input) against the answer file.
[[nodiscard]] TJudgement JudgeOutput(const TJudgeCall& Call, const std::string& OutputPath,
                                     const std::string& AnswerPath);
