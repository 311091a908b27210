// SPDX-License-Identifier: MIT
#pragma once
// The application object: its title, and the failure box for any failure that
// escapes an event handler.

#include <QApplication>
#include <QString>
#include <exception>

/// The application: a QApplication whose event dispatch reports escaping
/// failures in the failure box and goes on.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

/// The application title: it names the program and titles the failure box.
[[nodiscard]] QString ApplicationTitle();
void SetApplicationTitle(const QString& Title);

/// The failure box: the application title, the error icon, OK; the message
/// with its full stop (FailureBoxText).
void ShowFailureBox(const QString& Message) noexcept;
/// ... for a failure that escaped a handler (its ExceptionText).
void ShowFailureBox(const std::exception_ptr& Failure) noexcept;

/// Runs an event handler; a failure that it does not catch ends it and goes
/// to the failure box, without unwinding through the toolkit's frames.
template <class F>
void RunHandler(F&& Handler) noexcept {
    try {
        Handler();
    } catch (...) {
        ShowFailureBox(std::current_exception());
    }
}
