// SPDX-License-Identifier: MIT
#pragma once
// The files that the commands read, as the command line names them: opening
// the tested file, and the messages when a file cannot be loaded or changed.

#include <iosfwd>
#include <string>

#include "run/Verification.h"

/// A path as UTF-8 text for the messages and the log, safe to print (one file
/// per platform: PathTextPosix.cpp, PathTextWindows.cpp).
[[nodiscard]] std::string PathText(const std::string& native);
/// The tested file: "-" is standard input; with a progress line on Progress
/// when it is given.
[[nodiscard]] TTestedFile OpenTested(const std::string& Path, std::ostream* Progress);

/// Tells that a file cannot be opened or read through, with the system's
/// reason when Error gives one; the exit status of a failure.
int CannotLoad(std::ostream& Err, const std::string& Path, int Error);
/// Warns that a file changed while it was read; the exit status of a failure.
int ChangedWhileRead(std::ostream& Out, std::ostream& Err, const std::string& Path);
