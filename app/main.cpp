// SPDX-License-Identifier: MIT
// Start-up: the application object, its title and icon, the main window with
// the file named on the command line, the event loop.
//
// Usage: shodovac [Qt options] [--assignment ASSIGNMENT] [FILE] | --help | --version

#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/AppIcon.h"
#include "form/MainForm.h"
#include "form/StartUp.h"
#include "window-qt/Application.h"
#include "window-qt/MainWindow.h"

namespace {
// Without any display Qt would abort with a message about plugins; say what to do.
bool NoDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return false;
    return qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
           qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}
}  // namespace

int main(int argc, char** argv) {
    // Answered before Qt starts: they need no display.
    const TStartAnswer answer =
        StartAnswerOf(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (answer != TStartAnswer::Window) {
        std::fputs(StartAnswerText(answer).c_str(), stdout);
        return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 2;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    if (NoDisplay(argc, argv)) {
        std::fputs(
            "shodovac: no display to show the window on (DISPLAY and WAYLAND_DISPLAY "
            "are unset).\nStart it on a desktop, or under a virtual display: "
            "xvfb-run -a shodovac\nTo check files without a window: shodovac-cli\n",
            stderr);
        return 1;
    }
#endif
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("shodovac"));
    SetApplicationTitle(FromUtf8(kMainFormTitle));
    app.setWindowIcon(ApplicationIcon());
    app.setDesktopFileName(QStringLiteral("cz.shodovac.shodovac"));
    // The main window ends the program itself, when asked to close.
    app.setQuitOnLastWindowClosed(false);

    // Qt has taken its own options (-platform, -style …) out; what is left names
    // the assignment and the file, by the form's rule.
    TfrmMain frmMain;
    if (const std::optional<int> status = StartWith(frmMain, QCoreApplication::arguments().mid(1)))
        return *status;
    // Shown from the event loop, so that a failure while showing reaches the
    // failure box like any other.
    QTimer::singleShot(0, &frmMain, [&frmMain] { frmMain.show(); });
    return TApplication::exec();
}
