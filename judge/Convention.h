// SPDX-License-Identifier: MIT
#pragma once
// The judges' conventions as one table: everything that differs from one
// judging system to the next is a field of its row (judge/Judge.cpp holds the
// rows), and the code around them reads the row.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "compare/judging/JudgeCompare.h"

struct TJudgeCall;
struct TGivenTolerance;
enum class TFinding : std::uint8_t;

/// The exit status of each finding in a convention.
struct TJudgeExits {
    int Accepted;
    int Wrong;
    int Malformed;   ///< with a tolerance: a number missing, an early end, more after the answer
    int NoOutput;    ///< the output cannot be opened
    int JudgeError;  ///< a judge-side problem, bad usage and an output that cannot be read included

    [[nodiscard]] int Of(TFinding Finding) const noexcept;
};

/// One judging system's convention.
struct TJudgeConvention {
    std::string_view Name;          ///< the command: "validate"
    std::string_view Summary;       ///< one line, for lists of the commands and the help page
    std::string_view Operands;      ///< as the usage line names them
    std::string_view OperandsText;  ///< what they are
    std::string_view Footer;        ///< the help page's last lines: the reading, the statuses
    bool TestlibOptions;            ///< takes testlib's --testset T and --group G (not used)
    TJudgeOptions Reading;          ///< its own reading and comparison, as its peers read
    TJudgeRule ToleranceRule;       ///< how its peers compare numbers within a tolerance
    TJudgeExits Exits;
    /// Checks the operands (validate: reads the flags after them, their
    /// tolerances into Given); throws EJudgeUsage.
    void (*ReadOperands)(TJudgeCall& Call, std::vector<TGivenTolerance>& Given);
    /// Judges the call's output and tells the finding as the judging system
    /// reads it; the exit status.
    int (*Tell)(const TJudgeCall& Call, std::ostream& Out, std::ostream& Err,
                const std::string& Who);
    /// Tells a failure that ended the judging (Message, UTF-8); the exit status.
    int (*Fail)(const TJudgeCall& Call, const std::string& Message, std::ostream& Err,
                const std::string& Who);
};

/// Every convention, in the order that lists of the commands show them.
[[nodiscard]] const std::vector<TJudgeConvention>& JudgeConventions();
/// The convention of the command Name, or nullptr.
[[nodiscard]] const TJudgeConvention* FindJudgeConvention(std::string_view Name);
