// SPDX-License-Identifier: MIT
#pragma once
// A judge command's arguments as its judging system passes them, checked and
// turned into what the command compares with, and its help page.

#include <string>
#include <string_view>
#include <vector>

#include "compare/judging/JudgeCompare.h"
#include "judge/Convention.h"
#include "run/Settings.h"

/// A judge command's call, parsed.
struct TJudgeCall {
    const TJudgeConvention* Convention = nullptr;
    bool Help = false;
    /// validate: INPUT ANSWER FEEDBACK_DIR; testlib: INPUT OUTPUT ANSWER
    /// [RESULT_FILE [-appes]]; cms: INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT.
    std::vector<std::string> Operands;
    bool Window = false;           ///< --window-reading: WindowReading, not Options
    TJudgeOptions Options;         ///< the judge's own reading and comparison
    TCheckSettings WindowReading;  ///< the window's reading and comparison
    bool Appes = false;            ///< testlib: the result file in testlib's XML
};

/// Bad usage: a judge-side problem, told with a hint to use --help.
struct EJudgeUsage {
    std::string Message;
};

/// A tolerance as given: by one of our options or by a flag of the default validator.
struct TGivenTolerance {
    std::string Name, Text;
    bool Abs, Rel, Flag;
};

/// Parses Args (Args[0] the command's name) by Convention; throws EJudgeUsage.
[[nodiscard]] TJudgeCall ParseJudgeCall(const TJudgeConvention& Convention,
                                        const std::vector<std::string>& Args);
/// The command's help page, the program named as Program ("shodovac-judge").
[[nodiscard]] std::string HelpPage(const TJudgeConvention& Convention, std::string_view Program);

/// The operands of each convention: validate's and the default validator's
/// flags after them, testlib's with an optional result file and -appes, cms's.
void ReadValidateOperands(TJudgeCall& Call, std::vector<TGivenTolerance>& Given);
void ReadTestlibOperands(TJudgeCall& Call, std::vector<TGivenTolerance>& Given);
void ReadCmsOperands(TJudgeCall& Call, std::vector<TGivenTolerance>& Given);
