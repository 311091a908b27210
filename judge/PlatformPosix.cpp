// SPDX-License-Identifier: MIT
// The judges' platform calls on POSIX systems.

#include <sys/stat.h>

#include <csignal>

#include "judge/Platform.h"

TPathKind PathKindOf(const std::string& Path) {
    struct stat st{};
    // Any stat failure counts as Missing, even a denied permission; a link to a folder is a
    // Folder.
    if (::stat(Path.c_str(), &st) != 0) return TPathKind::Missing;
    return S_ISDIR(st.st_mode) ? TPathKind::Folder : TPathKind::Other;
}

std::vector<std::string> ProgramArguments(int Argc, char** Argv) {
    // With Argc 0 both ends equal Argv, so the list is empty.
    return {Argv + (Argc > 0 ? 1 : 0), Argv + (Argc > 0 ? Argc : 0)};
}

void FailWritesToClosedPipes() {
    // Writes then fail with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
}
