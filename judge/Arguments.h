// SPDX-License-Identifier: MIT
#pragma once
// A judge command's arguments as its judging system passes them, checked and
// turned into what the command compares with.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compare/judging/JudgeCompare.h"
#include "run/Settings.h"

/// The judge commands.
enum class TJudgeKind : std::uint8_t { Validate, Testlib, Cms };
/// Every judge kind, in the order that lists of the commands show them.
inline constexpr TJudgeKind kJudgeKinds[] = {TJudgeKind::Validate, TJudgeKind::Testlib,
                                             TJudgeKind::Cms};

/// A judge command's call, parsed.
struct TJudgeCall {
    TJudgeKind Kind = TJudgeKind::Validate;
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

/// The kind named Name, if it is one.
[[nodiscard]] std::optional<TJudgeKind> JudgeKindOf(std::string_view Name) noexcept;
/// The name of the command that runs Kind ("validate").
[[nodiscard]] std::string_view JudgeName(TJudgeKind Kind) noexcept;

/// Parses Args (Args[0] the command's name); throws EJudgeUsage.
[[nodiscard]] TJudgeCall ParseJudgeCall(const std::vector<std::string>& Args);

/// The command's help page and its one-line description.
[[nodiscard]] std::string HelpPage(TJudgeKind Kind, std::string_view Program);
[[nodiscard]] std::string Summary(TJudgeKind Kind);
