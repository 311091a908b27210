// SPDX-License-Identifier: MIT
#include "window-qt/Application.h"

#include "run/Failure.h"
#include "window-qt/Dialogs.h"

namespace {
// Stops exceptions from escaping through Qt's event delivery and shows them in an error box.
// notify hands what it catches to ShowFailureBox, which turns it into text and takes the box title
// from ApplicationTitle. The title lives in one static string shared by its getter and setter.
QString& Title() {
    static QString title;
    return title;
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowFailureBox(std::current_exception());
        return false;
    }
}

QString ApplicationTitle() {
    // Setting an empty title brings the application name back.
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

void SetApplicationTitle(const QString& NewTitle) {
    Title() = NewTitle;
}

void ShowFailureBox(const QString& Message) noexcept {
    try {
        Dialogs().MessageBox(TBoxIcon::Error, ApplicationTitle(),
                             QString::fromStdString(FailureBoxText(Message.toStdString())));
    } catch (...) {
        // Nothing is left to report with; the program goes on.
    }
}

void ShowFailureBox(const std::exception_ptr& Failure) noexcept {
    try {
        // The overload called here handles its own exceptions, so the catch below serves only the
        // making of the text.
        ShowFailureBox(QString::fromStdString(ExceptionText(Failure)));
        return;
    } catch (...) {
    }
}
