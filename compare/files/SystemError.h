// SPDX-License-Identifier: MIT
#pragma once
// The platform's error codes (errno values, Windows' GetLastError codes) and
// their texts, one file per platform (SystemErrorPosix.cpp,
// SystemErrorWindows.cpp): every platform file of the program reads its
// failures through here.

#include <string>

/// The error of a path that names something other than a regular file or a
/// folder (a FIFO, a device); no platform uses it as an error code.
constexpr int kNotARegularFile = -1;

/// The calling thread's error of the platform call that just failed (errno,
/// GetLastError()): never 0, so that a failure cannot pass for a success.
[[nodiscard]] int LastSystemError() noexcept;
/// The platform's text for one of its error codes, for example "No such file or directory".
[[nodiscard]] std::string OsErrorText(int Error);
/// A message with the system's reason for the platform's error code after
/// it, when there is one: "I/O error 5: Input/output error".
[[nodiscard]] inline std::string WithReason(const std::string& Message, int Error) {
    return Error != 0 ? Message + ": " + OsErrorText(Error) : Message;
}
