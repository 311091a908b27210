// SPDX-License-Identifier: MIT
// Platforms whose vector loops are chosen at run time (x86, in SplitKernels.cpp)
// or that have none.
#include "compare/bytes/SplitKernels.h"

namespace split {

const TKernels* PlatformKernels() noexcept {
    return nullptr;
}

}  // namespace split
