// Start-up: the application object, its title and icon, the main window, the
// event loop.

#include <QIcon>
#include <QTimer>
#include <cstdio>
#include <cstring>

#include "main/Application.h"
#include "main/MainWindow.h"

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
    SetApplicationTitle(QStringLiteral("Shodovač"));
    app.setWindowIcon(QIcon(QStringLiteral(":/shodovac.png")));
    app.setDesktopFileName(QStringLiteral("cz.shodovac.shodovac"));
    // The main window ends the program itself, when asked to close.
    app.setQuitOnLastWindowClosed(false);

    TfrmMain frmMain;
    // Shown from the event loop, so that a failure while showing reaches the
    // failure box like any other.
    QTimer::singleShot(0, &frmMain, [&frmMain] { frmMain.show(); });
    return TApplication::exec();
}
