// SPDX-License-Identifier: MIT
#pragma once
// The texts of failures: one that escapes to a front end's last guard (the
// same for the window's failure box and the command line's error line), and
// the failure box's full stop.

#include <exception>
#include <string>

/// What lack of memory is told as, wherever it is caught.
inline constexpr const char* kOutOfMemoryText = "Out of memory";

/// The message (UTF-8) of a failure that escaped: the error's own text,
/// kOutOfMemoryText when memory ran out.
[[nodiscard]] std::string ExceptionText(const std::exception_ptr& Failure);
/// The failure box's text for a message: a full stop is added when the last
/// character's code is above the full stop's.
[[nodiscard]] std::string FailureBoxText(std::string Message);
