// Start-up: the application object, its title and icon, the main window, the
// event loop.

#include <QIcon>
#include <QTimer>

#include "main/Application.h"
#include "main/MainWindow.h"

int main(int argc, char** argv) {
    TApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("shodovac"));
    SetApplicationTitle(QStringLiteral("Shodovač"));
    app.setWindowIcon(QIcon(QStringLiteral(":/shodovac.png")));
    app.setDesktopFileName(QStringLiteral("shodovac"));
    // The main window ends the program itself, when asked to close.
    app.setQuitOnLastWindowClosed(false);

    TfrmMain frmMain;
    // Shown from the event loop, so that a failure while showing reaches the
    // failure box like any other.
    QTimer::singleShot(0, &frmMain, [&frmMain] { frmMain.show(); });
    return TApplication::exec();
}
