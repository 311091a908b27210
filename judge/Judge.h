// SPDX-License-Identifier: MIT
#pragma once
// The judges' calling conventions over the core: validate (problem packages:
// Kattis problemtools, DOMjudge), testlib (testlib-style invokers) and cms
// (a CMS checker). shodovac-judge and shodovac-cli both run them through here.

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

/// The judge commands' names, in the order that lists of commands show them.
[[nodiscard]] std::vector<std::string_view> JudgeCommands();
/// Whether Name is one of the judge commands.
[[nodiscard]] bool IsJudgeCommand(std::string_view Name) noexcept;
/// A judge command's one-line description, for a list of commands.
[[nodiscard]] std::string JudgeSummary(std::string_view Name);

/// Runs a judge command: Args[0] names it, the rest are its arguments as the
/// judging system passes them. Returns the exit status of that system's
/// convention. Messages name the program as Program.
int RunJudge(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
             std::string_view Program);
