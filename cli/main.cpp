// SPDX-License-Identifier: MIT
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Progress.h"
#include "compare/files/FileSource.h"

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard descriptor would be
    // given to it, and the file read as input or written as output.
    GuardStandardStreams();
    // A closed pipe is a failed write, which ends the command with status 2,
    // not a signal that kills it.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const bool errIsTerminal = ::isatty(STDERR_FILENO) == 1;
    // Ctrl+C must not leave a progress line on the screen.
    if (errIsTerminal) EraseProgressOnSignals(STDERR_FILENO);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = RunCli(args, std::cout, std::cerr, errIsTerminal);
    // RunCli has flushed and told of a failed write; nothing may throw at the exit.
    std::cout.exceptions(std::ios::goodbit);
    if (std::cout.bad()) return static_cast<int>(TExitCode::Failure);
    return status;
}
