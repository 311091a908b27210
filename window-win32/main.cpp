// SPDX-License-Identifier: MIT
// Start-up of the Win32 window: the file named on the command line, the main
// window, the message loop.
//
// Usage: shodovac.exe [--assignment ASSIGNMENT] [FILE] | --help | --version

#include <cstdio>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "compare/files/WideText.h"
#include "compare/files/WindowsApi.h"
// after windows.h, which it needs
#include <shellapi.h>

#include "form/MainForm.h"
#include "form/StartUp.h"
#include "window-win32/Dialogs.h"
#include "window-win32/MainWindow.h"

namespace {

// The command line's arguments after the program's name, as Windows splits them.
std::vector<std::wstring> Arguments() {
    int argc = 0;
    LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argv == nullptr) return {};
    std::vector<std::wstring> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ::LocalFree(argv);
    return args;
}

// The form's refusal: on a console's standard error when there is one, and
// in a box, since a window program mostly has none.
int Refuse(const std::string& Text) {
    std::fputs(Text.c_str(), stderr);
    ShowRefusalBox(Text);
    return kRefusedStartStatus;
}

// The help or the version: in a box, since the window has no console, and on
// standard output too, for whoever started it with one redirected.
int Answer(TStartAnswer What) {
    const std::string text = StartAnswerText(What);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    ShowInformationBox(nullptr, text);
    return 0;
}

int Run(HINSTANCE Instance, int CmdShow) {
    std::vector<std::string> arguments;
    for (const std::wstring& a : Arguments()) arguments.push_back(Utf8FromWide(a));
    if (const TStartAnswer what = StartAnswerOf(arguments); what != TStartAnswer::Window)
        return Answer(what);
    const TStartRequest start = StartRequestOf(arguments);
    if (!start.Refusal.empty()) return Refuse(start.Refusal);
    TfrmMain frmMain(Instance);
    if (!start.Assignment.empty()) {
        // The core opens UTF-8 paths through the wide API.
        auto read = ReadAssignment({start.Assignment, start.Assignment});
        if (const auto* error = std::get_if<TAssignmentError>(&read)) {
            ShowErrorBox(nullptr, AssignmentErrorText(*error, TTextLanguage::Czech));
            return kRefusedStartStatus;
        }
        frmMain.SetAssignment(std::get<TAssignment>(std::move(read)));
    }
    // Chosen once the window is on the screen, as if confirmed in the file dialog.
    if (!start.File.empty()) frmMain.SetStartFile(Wide(start.File));
    frmMain.Show(CmdShow);
    return RunMessageLoop(frmMain);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE Instance, HINSTANCE /*Previous*/, PWSTR /*CommandLine*/,
                    int CmdShow) {
    try {
        return Run(Instance, CmdShow);
    } catch (...) {
        ShowFailureBox(nullptr, std::current_exception());
        return 1;
    }
}
