// SPDX-License-Identifier: MIT
#pragma once
// The value of an optional that a test goes on with: one that holds none
// fails the test at once (gtest reports the exception), as an ASSERT would,
// and no test reads past the check.

#include <optional>
#include <stdexcept>

/// Value's value; throws when it holds none.
template <class T>
T Held(const std::optional<T>& Value) {
    if (!Value) throw std::logic_error("an optional that the test needs holds no value");
    return *Value;
}
