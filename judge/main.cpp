// SPDX-License-Identifier: MIT
// shodovac-judge: the judge commands alone, with nothing beyond the C++
// runtime, for the minimal roots and sandboxes that judges run checkers in.

#include <iostream>
#include <string>
#include <vector>

#include "judge/Judge.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <csignal>
#endif

namespace {

constexpr const char* kProgram = "shodovac-judge";

/// The arguments after the program's name, as UTF-8 on Windows (whose
/// narrow arguments are in the ANSI code page), as given elsewhere.
std::vector<std::string> Arguments(int argc, char** argv) {
#ifdef _WIN32
    (void)argc;
    (void)argv;
    std::vector<std::string> args;
    int n = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    for (int i = 1; wide != nullptr && i < n; ++i) {
        const int len =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(len > 0 ? static_cast<std::size_t>(len) : 1, '\0');
        if (len > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), len, nullptr, nullptr);
        s.pop_back();
        args.push_back(std::move(s));
    }
    if (wide != nullptr) ::LocalFree(wide);
    return args;
#else
    return {argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0)};
#endif
}

int Usage(std::ostream& out) {
    out << "Judges a contest output against the answer in the convention of a judging system,\n"
           "as shodovac-cli's judge commands do, with nothing beyond the C++ runtime.\n"
           "Usage: "
        << kProgram << " COMMAND ARGUMENTS...\n\nCommands:\n";
    for (const char* c : {"validate", "testlib", "cms"}) {
        std::string row = std::string("  ") + c;
        row.resize(36, ' ');
        out << row << JudgeSummary(c) << '\n';
    }
    out << "\nRun '" << kProgram << " COMMAND --help' for a command's options.\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifndef _WIN32
    // A closed pipe is a failed write, told and ended with a judge's failure,
    // not a signal that kills the checker.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args = Arguments(argc, argv);
    if (args.empty()) return Usage(std::cerr), 2;
    if (args[0] == "--help" || args[0] == "-h") {
        Usage(std::cout);
        std::cout.flush();
        return std::cout ? 0 : 2;
    }
    if (!IsJudgeCommand(args[0])) {
        std::cerr << kProgram << ": unknown command '" << args[0] << "'\nRun '" << kProgram
                  << " --help' for more information.\n";
        return 2;
    }
    const int status = RunJudge(args, std::cout, std::cerr, kProgram);
    std::cout.flush();
    std::cerr.flush();
    return status;
}
