// SPDX-License-Identifier: MIT
#pragma once
// The standard streams as the commands write to them, one file per platform
// (ConsolePosix.cpp, ConsoleWindows.cpp). Files and pipes get the bytes as
// they are; a Windows console shows the UTF-8 text as text.

/// Readies std::cout and std::cerr before anything is written; true when
/// standard error is a terminal that can show the progress line.
[[nodiscard]] bool PrepareStandardStreams();

/// Standard error's descriptor, for EraseProgressOnSignals.
inline constexpr int kStandardErrorFd = 2;
