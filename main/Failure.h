// SPDX-License-Identifier: MIT
#pragma once
// The text of a failure that ended a run or a handler, the same for the
// window's failure box and the command line's error lines.

#include <QString>
#include <exception>

/// The message of the failure: the error's own text, "Out of memory" when
/// memory ran out.
[[nodiscard]] QString FailureText(const std::exception_ptr& Failure);
