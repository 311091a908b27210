// SPDX-License-Identifier: MIT
#pragma once
// The time stamp of the load line: the local date and time in the user's
// regional settings. One implementation per platform's source of those
// settings (TimeStampQt.cpp: Qt's locale; TimeStampWindows.cpp: Windows'
// regional settings), both over the rule of TimeStampRule.h.

#include <chrono>
#include <string>

/// The load line's time stamp of a moment (a run's load time), in UTF-8: the
/// local time in the system's regional settings. The window and the command
/// line both show this one.
[[nodiscard]] std::string LoadTimeStamp(std::chrono::system_clock::time_point When);

/// Reads the regional settings again, as a window does when the system
/// announces their change (on Windows, WM_SETTINGCHANGE); the stamps that
/// follow use the new ones.
void ReloadRegionalSettings() noexcept;
