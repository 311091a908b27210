// SPDX-License-Identifier: MIT
// The standard streams on POSIX systems: bytes as they are, wherever they go.
#include <unistd.h>

#include <ios>

#include "cli/Console.h"

bool PrepareStandardStreams() {
    std::ios::sync_with_stdio(false);
    return ::isatty(STDERR_FILENO) == 1;
}
