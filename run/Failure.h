// SPDX-License-Identifier: MIT
#pragma once
// The text of a failure that escapes to a front end's last guard: the same
// for the window's failure box and the command line's error line.

#include <exception>
#include <string>

/// The failure's message (UTF-8): the error's own text, "Out of memory" when
/// memory ran out.
[[nodiscard]] std::string FailureText(const std::exception_ptr& Failure);
