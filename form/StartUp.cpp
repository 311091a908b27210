// SPDX-License-Identifier: MIT
#include "form/StartUp.h"

#include <algorithm>

#include "form/MainForm.h"
#include "run/Version.h"

namespace {

constexpr std::string_view kAssignmentOption = "--assignment";
constexpr std::string_view kAssignmentEnding = ".shodovac";
constexpr std::string_view kUsage = "Usage: shodovac [--assignment ASSIGNMENT] [FILE]\n";

bool EndsWithIgnoringCase(std::string_view Text, std::string_view Ending) noexcept {
    if (Text.size() < Ending.size()) return false;
    const std::string_view tail = Text.substr(Text.size() - Ending.size());
    return std::equal(tail.begin(), tail.end(), Ending.begin(), [](char a, char b) {
        return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
    });
}

}  // namespace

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

std::string FilesRefusalText(std::size_t Count) {
    return "shodovac: " + std::to_string(Count) +
           " files given; the window checks one file at a time.\n" + std::string(kUsage) +
           "To check several files: shodovac-cli check FILE...\n";
}

bool IsAssignmentFileName(std::string_view Name) noexcept {
    return EndsWithIgnoringCase(Name, kAssignmentEnding);
}

TStartRequest StartRequestOf(const std::vector<std::string>& Arguments) {
    TStartRequest request;
    std::vector<std::string> assignments;  // named by --assignment
    std::vector<std::string> operands;
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& a = Arguments[i];
        if (a == kAssignmentOption) {
            if (i + 1 == Arguments.size()) {
                request.Refusal =
                    "shodovac: --assignment needs an assignment file.\n" + std::string(kUsage);
                return request;
            }
            assignments.push_back(Arguments[++i]);
        } else if (a.starts_with(std::string(kAssignmentOption) + "=")) {
            assignments.push_back(a.substr(kAssignmentOption.size() + 1));
        } else {
            operands.push_back(a);
        }
    }
    // Without --assignment, an operand's ending tells (what a double-click passes).
    if (assignments.empty()) {
        const auto files =
            std::stable_partition(operands.begin(), operands.end(),
                                  [](const std::string& o) { return IsAssignmentFileName(o); });
        assignments.assign(operands.begin(), files);
        operands.erase(operands.begin(), files);
    }
    if (assignments.size() > 1) {
        request.Refusal = "shodovac: " + std::to_string(assignments.size()) +
                          " assignments given; the window opens one at a time.\n" +
                          std::string(kUsage);
        return request;
    }
    if (RefusesFiles(operands.size())) {
        request.Refusal = FilesRefusalText(operands.size());
        return request;
    }
    if (!assignments.empty()) request.Assignment = assignments.front();
    if (!operands.empty()) request.File = operands.front();
    return request;
}

std::vector<std::string> AssignmentArguments(const std::string& Assignment) {
    return {std::string(kAssignmentOption), Assignment};
}

std::string AssignmentTitle(const TAssignment& Assignment) {
    std::string name = Assignment.Name;
    if (name.empty()) {
        const std::string& path = Assignment.Path.Display;
        const std::size_t slash = path.find_last_of("/\\");
        name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (IsAssignmentFileName(name)) name.resize(name.size() - kAssignmentEnding.size());
    }
    return std::string(kMainFormTitle) + " \u2013 " + name;
}

// The rules that CommandLineToArgvW reads back: a quoted argument, where
// backslashes are literal except before a quote, each of which is then doubled.
std::string WindowsCommandLine(const std::string& Program,
                               const std::vector<std::string>& Arguments) {
    std::string line;
    // The program's name is read up to the next quote, with no escapes at all.
    line += '"' + Program + '"';
    for (const std::string& a : Arguments) {
        line += ' ';
        if (!a.empty() && a.find_first_of(" \t\n\v\"") == std::string::npos) {
            line += a;
            continue;
        }
        line += '"';
        std::size_t backslashes = 0;
        for (const char c : a) {
            if (c == '\\') {
                ++backslashes;
                continue;
            }
            if (c == '"') backslashes = backslashes * 2 + 1;
            line.append(backslashes, '\\');
            backslashes = 0;
            line += c;
        }
        line.append(backslashes * 2, '\\');
        line += '"';
    }
    return line;
}
