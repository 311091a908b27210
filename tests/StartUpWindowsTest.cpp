// SPDX-License-Identifier: MIT
// The command line that starts a window for a dropped assignment, split again
// by Windows' own CommandLineToArgvW, which is how the new window reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/files/WideText.h"
#include "compare/files/WindowsApi.h"
// after windows.h, which it needs
#include <shellapi.h>

#include "form/StartUp.h"

namespace {

std::vector<std::string> SplitByWindows(const std::string& Line) {
    const std::wstring wide = WideFromUtf8(Line).value();
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(wide.c_str(), &argc);
    if (argv == nullptr) return {};
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(Utf8FromWide(argv[i]));
    ::LocalFree(argv);
    return args;
}

TEST(StartUpWindows, EveryArgumentComesBackAsItWasGiven) {
    const std::string program = "C:\\Program Files\\Shodovač\\shodovac.exe";
    const std::vector<std::string> cases = {
        "C:\\Úlohy\\úloha 5.shodovac",
        "plain",
        "",
        "a\"b",
        "a\\\"b",
        "a\\\\\"b",
        "C:\\dir with space\\",
        "C:\\dir with space\\\\",
        "back\\slash\\",
        "tab\there",
        "\"quoted\"",
        "--assignment",
    };
    for (const std::string& c : cases) {
        SCOPED_TRACE(c);
        const std::vector<std::string> args = AssignmentArguments(c);
        std::vector<std::string> expected = {program};
        expected.insert(expected.end(), args.begin(), args.end());
        EXPECT_EQ(SplitByWindows(WindowsCommandLine(program, args)), expected);
    }
}

}  // namespace
