// SPDX-License-Identifier: MIT
#include "main/Application.h"

#include "main/Dialogs.h"
#include "main/Failure.h"

namespace {
// Keeps exceptions from event handlers inside the application and shows them in an error box.
// notify catches them and ShowFailureBox words them through FailureMessage, under the title that
// SetApplicationTitle last stored, or the application's name while that is empty.
QString& Title() {
    static QString title;
    return title;
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    // Qt does not support exceptions passing through its event loop, so they end here and the
    // event counts as not handled.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailureBox(std::current_exception());
        return false;
    }
}

QString ApplicationTitle() {
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

void SetApplicationTitle(const QString& NewTitle) {
    Title() = NewTitle;
}

QString FailureMessage(const std::exception_ptr& Failure) {
    QString message = FailureText(Failure);
    // Letters and digits sort after '.', so "Out of memory" gets a full stop, while a text ending
    // in '.', '!' or ')' stays as it is.
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) message += QLatin1Char('.');
    return message;
}

void ShowFailureBox(const std::exception_ptr& Failure) noexcept {
    try {
        Dialogs().MessageBox(TBoxIcon::Error, ApplicationTitle(), FailureMessage(Failure));
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}
