// SPDX-License-Identifier: MIT
#pragma once
// Files as byte sources. The platform's calls live in one file per platform
// (FileSourcePosix.cpp, FileSourceWindows.cpp); everything else reads through
// TByteSource.

#include <memory>
#include <string>

#include "compare/files/ByteSource.h"
#include "compare/files/SystemError.h"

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
