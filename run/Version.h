// SPDX-License-Identifier: MIT
#pragma once
// The one version of every program, the project's own (CMake's
// PROJECT_VERSION), and the --version answer that each program gives.

#include <string>
#include <string_view>

/// The programs' version: "0.1.0".
[[nodiscard]] std::string_view ProgramVersion() noexcept;
/// The --version answer of Program: "Program (Shodovač) VERSION" and a line
/// with the licence, each ending with a line feed.
[[nodiscard]] std::string VersionText(std::string_view Program);
