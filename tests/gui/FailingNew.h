// SPDX-License-Identifier: MIT
// The program's global operator new, replaced so that a test can make memory
// run out wherever a run asks for it.
#pragma once

#include <cstddef>

namespace failing_new {

/// While set below SIZE_MAX, every allocation of this many bytes or more
/// throws std::bad_alloc.
void FailFrom(std::size_t bytes) noexcept;

}  // namespace failing_new
