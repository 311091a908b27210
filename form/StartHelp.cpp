// SPDX-License-Identifier: MIT
#include "form/StartHelp.h"

#include "run/Version.h"

TStartAnswer StartAnswerOf(const std::vector<std::string>& Arguments) noexcept {
    TStartAnswer answer = TStartAnswer::Window;
    for (const std::string& a : Arguments) {
        if (a == "--help" || a == "-h") return TStartAnswer::Help;
        if (a == "--version") answer = TStartAnswer::Version;
    }
    return answer;
}

std::string StartAnswerText(TStartAnswer Answer) {
    if (Answer == TStartAnswer::Version) return VersionText("shodovac");
    if (Answer != TStartAnswer::Help) return {};
    // Laid out as shodovac-cli's pages are, which help2man reads as sections.
    return "Opens the window of Shodovač, which checks whether a text file matches one of the\n"
           "correct results that it holds (Czech user interface).\n"
           "Usage: shodovac [OPTIONS] [FILE]\n"
           "\n"
           "Operands:\n"
           "  FILE                              chosen as if confirmed in the file dialog\n"
           "                                    (one file at most); a name ending in\n"
           "                                    .shodovac is the assignment\n"
           "\n"
           "Options:\n"
           "  --assignment ASSIGNMENT           the correct results and starting settings\n"
           "                                    of an assignment file (*.shodovac) in place\n"
           "                                    of the built-in results\n"
           "  -h,--help                         Print this help message and exit\n"
           "  --version                         Print the version and exit\n"
           "\n"
           "To check files without a window: shodovac-cli check FILE...\n"
           "\n"
           "To judge contest outputs for a judging system: shodovac-judge.\n";
}
