// SPDX-License-Identifier: MIT
#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "cli/Console.h"
#include "cli/Progress.h"
#include "compare/files/FileSource.h"
#include "judge/Platform.h"

int main(int argc, char** argv) {
    // Before anything opens a file: a closed standard descriptor would be
    // given to it, and the file read as input or written as output.
    GuardStandardStreams();
    // A closed pipe is a failed write, which ends the command with status 2,
    // not a signal that kills it.
    FailWritesToClosedPipes();
    const bool errIsTerminal = PrepareStandardStreams();
    // Ctrl+C must not leave a progress line on the screen.
    if (errIsTerminal) EraseProgressOnSignals(kStandardErrorFd);
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    const int status = RunCli(args, std::cout, std::cerr, errIsTerminal);
    // RunCli has flushed and told of a failed write; nothing may throw at the exit.
    std::cout.exceptions(std::ios::goodbit);
    if (std::cout.bad()) return static_cast<int>(TExitCode::Failure);
    return status;
}
