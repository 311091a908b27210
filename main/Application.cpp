#include "main/Application.h"

#include <new>

#include "main/Dialogs.h"

namespace {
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
    return Title().isEmpty() ? QCoreApplication::applicationName() : Title();
}

void SetApplicationTitle(const QString& NewTitle) {
    Title() = NewTitle;
}

QString FailureMessage(const std::exception_ptr& Failure) {
    QString message;
    try {
        std::rethrow_exception(Failure);
    } catch (const std::bad_alloc&) {
        message = QStringLiteral("Out of memory");
    } catch (const std::exception& e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Unknown failure");
    }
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
