// SPDX-License-Identifier: MIT
// shodovac-judge: the judge commands alone, with nothing beyond the C++
// runtime, for the minimal roots and sandboxes that judges run checkers in.

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "compare/text/Utf8.h"
#include "judge/Judge.h"
#include "judge/Platform.h"
#include "run/Version.h"
#include "run/OptionTable.h"

namespace {

// Runs one judge command from the command line. main collects the arguments, answers a call for
// help itself, refuses unknown commands with status 2 and passes the rest to RunJudge, whose
// status becomes the program's. Usage builds its table from JudgeCommands, so a new command shows
// up there by itself.
constexpr const char* kProgram = "shodovac-judge";

int Usage(std::ostream& out) {
    out << "Judges a contest output against the answer in the convention of a judging system,\n"
           "as shodovac-cli's judge commands do, with nothing beyond the C++ runtime.\n"
           "Usage: "
        << kProgram
        << " [OPTIONS] COMMAND ARGUMENTS...\n\n"
           "Options:\n"
        << HelpRow("-h,--help", "Print this help message and exit")
        << HelpRow("--version", "Print the version and exit") << "\nCommands:\n";
    for (const std::string_view c : JudgeCommands()) out << HelpRow(c, JudgeSummary(c));
    out << "\nRun '" << kProgram << " COMMAND --help' for a command's options.\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    FailWritesToClosedPipes();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    if (args.empty()) return Usage(std::cerr), 2;
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "--version") {
        if (args[0] == "--version")
            std::cout << VersionText(kProgram);
        else
            Usage(std::cout);
        std::cout.flush();
        return std::cout ? 0 : 2;
    }
    if (!IsJudgeCommand(args[0])) {
        std::cerr << kProgram << ": unknown command '" << EscapedText(args[0], TEscape::Name)
                  << "'\nRun '" << kProgram << " --help' for more information.\n";
        return 2;
    }
    const int status = RunJudge(args, std::cout, std::cerr, kProgram);
    std::cout.flush();
    std::cerr.flush();
    return status;
}
