// SPDX-License-Identifier: MIT
#include "window-qt/Dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <climits>

#include "form/MainForm.h"

namespace {

// The platform's dialogs, made with Qt's own widgets.
class TPlatformDialogs final : public IDialogs {
public:
    // The settings are only read here. The result goes back as the return value, and
    // TOpenDialog::Execute stores it.
    std::optional<QString> OpenFile(QWidget* Owner, const TOpenDialog& Dialog) override {
        QFileDialog dlg(Owner);
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        // With the form's options only an existing file can be confirmed, in
        // an existing folder, and the dialog has a size grip.
        dlg.setFileMode((Dialog.Options & ofFileMustExist) != 0 ? QFileDialog::ExistingFile
                                                                : QFileDialog::AnyFile);
        dlg.setSizeGripEnabled((Dialog.Options & ofEnableSizing) != 0);
        const QStringList filters = QtNameFilters(Dialog.Filter);
        dlg.setNameFilters(filters);
        // FilterIndex counts from 1 and the list from 0, so 2 picks filters.at(1). An index
        // outside the list is skipped, which leaves the dialog on its own initial filter.
        if (Dialog.FilterIndex >= 1 && Dialog.FilterIndex <= filters.size())
            dlg.selectNameFilter(filters.at(Dialog.FilterIndex - 1));
        dlg.selectFile(Dialog.FileName);
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        const QStringList chosen = dlg.selectedFiles();
        // first() needs a non-empty list, so a confirmed dialog without a file counts as
        // cancelled.
        if (chosen.isEmpty()) return std::nullopt;
        return FullPath(chosen.first());
    }

    // The box lives on the stack and owns the widgets created below as its children, so they go
    // with it when exec() has returned.
    void MessageBox(TBoxIcon Icon, const QString& Title, const QString& Text) override {
        QDialog box;
        box.setWindowTitle(Title);
        box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
        box.setObjectName(QStringLiteral("MessageBox"));

        auto* icon = new QLabel(&box);
        icon->setObjectName(QStringLiteral("icon"));
        const auto pixmap = Icon == TBoxIcon::Error ? QStyle::SP_MessageBoxCritical
                                                    : QStyle::SP_MessageBoxInformation;
        icon->setPixmap(box.style()->standardIcon(pixmap, nullptr, &box).pixmap(32, 32));
        icon->setFixedSize(32, 32);

        auto* text = new QLabel(&box);
        text->setObjectName(QStringLiteral("text"));
        // Without this the label would guess the format, and a text that looks like HTML would be
        // rendered as markup.
        text->setTextFormat(Qt::PlainText);
        // Must come before the measuring below, which uses the label's font.
        text->setFont(QApplication::font("QMessageBox"));
        text->setText(Text);
        // Lines break at word boundaries so that the text is at most half as
        // wide as the screen; the label gets exactly the size the text needs.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // A screen 1920 wide gives 960. Without a screen the limit is 400.
        const int limit = screen != nullptr ? std::max(screen->geometry().width() / 2, 1) : 400;
        const QFontMetrics fm(text->font());
        // The height is practically unbounded, so only the width shapes the result.
        const QRect need = fm.boundingRect(QRect(0, 0, limit, INT_MAX / 4),
                                           Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, Text);
        text->setWordWrap(true);
        // One spare pixel in width, but never beyond the limit: with a limit of 960, a need of 300
        // gives 301 and 960 stays 960.
        text->setFixedSize(std::min(need.width() + 1, limit), need.height());

        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        ok->setObjectName(QStringLiteral("ok"));
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

        auto* grid = new QGridLayout(&box);
        // The layout keeps the box at its size hint, so it follows the fixed size of the text.
        grid->setSizeConstraint(QLayout::SetFixedSize);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(12);
        grid->addWidget(icon, 0, 0, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(text, 0, 1, Qt::AlignTop | Qt::AlignLeft);
        grid->addWidget(ok, 1, 0, 1, 2, Qt::AlignHCenter);

        // The size has to be final before the centring below computes with it.
        box.adjustSize();
        if (screen != nullptr) {
            // The platform window tells its frame once it exists: the whole box is centred.
            box.winId();
            const QSize outer = box.frameGeometry().size();
            const QRect s = screen->geometry();
            // Adding the screen's origin keeps this right for a screen that does not start at 0.
            // An outer width of 400 on 1920 gives an offset of 760.
            box.move(s.x() + (s.width() - outer.width()) / 2,
                     s.y() + (s.height() - outer.height()) / 2);
        }
        // Esc and the title bar's close button reject the box, like OK closes it.
        box.exec();
    }
};

// Created at the first call and kept until the program ends, so the reference stays valid.
TPlatformDialogs& PlatformDialogs() {
    static TPlatformDialogs dialogs;
    return dialogs;
}

// Not owned; null means the platform's dialogs.
IDialogs* g_replacement = nullptr;

}  // namespace

// FileName is both the preselected file and the result, so a second call starts from the last
// choice unless the caller resets it.
bool TOpenDialog::Execute(QWidget* Owner) {
    const std::optional<QString> chosen = Dialogs().OpenFile(Owner, *this);
    if (!chosen) return false;
    FileName = *chosen;
    return true;
}

// Decided anew at each call, so a replacement takes effect from the next dialog on.
IDialogs& Dialogs() {
    return g_replacement != nullptr ? *g_replacement : PlatformDialogs();
}

// The caller keeps ownership, and Replacement must outlive its use here.
void SetDialogs(IDialogs* Replacement) noexcept {
    g_replacement = Replacement;
}

void ShowErrorBox(const QString& Text) {
    Dialogs().MessageBox(TBoxIcon::Error, FromUtf8(kErrorBoxTitle), Text);
}

void ShowInformationBox(const QString& Text) {
    Dialogs().MessageBox(TBoxIcon::Information, FromUtf8(kInformationBoxTitle), Text);
}

QString FromUtf8(std::string_view Text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}

// Works on the path's text alone: the file need not exist, and symbolic links are not resolved.
QString FullPath(const QString& FileName) {
    return QDir::toNativeSeparators(QFileInfo(FileName).absoluteFilePath());
}

// "Text|*.txt;*.csv|All|*.*" splits into four parts and gives "Text (*.txt *.csv)" and "All (*)".
QStringList QtNameFilters(const QString& Filter) {
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs. A last name without patterns is dropped, and an empty Filter, which splits
    // into one empty part, gives no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        // "*.*" means every name, dotted or not.
        for (QString& p : patterns)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}
