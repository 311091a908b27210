// SPDX-License-Identifier: MIT
#include "form/StartFiles.h"

#include <algorithm>

#include "form/MainForm.h"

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
