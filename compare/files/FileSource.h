// SPDX-License-Identifier: MIT
#pragma once
// Files as byte sources. The platform's calls live in one file per platform
// (FileSourcePosix.cpp, FileSourceWindows.cpp); everything else reads through
// TByteSource.

#include <memory>
#include <string>

#include "compare/files/ByteSource.h"

/// The error of a path that names something other than a regular file or a
/// folder (a FIFO, a device); no platform uses it as an error code.
constexpr int kNotARegularFile = -1;

/// Opens a regular file for reading. A FIFO or a device could block or never
/// end, so any other kind of path is refused: nullptr, with the platform's
/// error code in *Error when asked.
[[nodiscard]] std::unique_ptr<TByteSource> OpenRegularFile(const std::string& Path,
                                                           int* Error = nullptr);
/// Opens the null device on each standard descriptor (input, output, error)
/// that is closed, so that no file opened later takes its place and is read or
/// written as one of them. Call it first thing in main: a standard input that
/// was closed stays an error for OpenStandardInput.
void GuardStandardStreams();
/// Standard input, whatever it is (a pipe, a file, a terminal); closing it
/// leaves the descriptor open. nullptr when the process has none (it was
/// closed), with the platform's error code in *Error when asked.
[[nodiscard]] std::unique_ptr<TByteSource> OpenStandardInput(int* Error = nullptr);
/// True when Path names an existing regular file (the rule of OpenRegularFile).
[[nodiscard]] bool IsRegularFile(const std::string& Path);
/// The platform's text for one of its error codes, for example "No such file or directory".
[[nodiscard]] std::string OsErrorText(int Error);
/// A message with the system's reason for the platform's error code after
/// it, when there is one: "I/O error 5: Input/output error".
[[nodiscard]] inline std::string WithReason(const std::string& Message, int Error) {
    return Error != 0 ? Message + ": " + OsErrorText(Error) : Message;
}
