// SPDX-License-Identifier: MIT
#pragma once
// The program's modal dialogs: the file-open dialog and the message boxes.
// Everything goes through IDialogs so that tests can answer the dialogs and
// read the boxes without a modal loop.

#include <QString>
#include <optional>
#include <string_view>

#include "form/OpenFileDialog.h"

class QWidget;

/// The icon of a message box.
enum class TBoxIcon { Error, Information };

/// The settings of the file-open dialog.
struct TOpenDialog {
    QString FileName;
    /// Pairs of display name and patterns, all separated by '|'.
    QString Filter;
    /// The chosen filter, counted from 1.
    int FilterIndex = 1;
    /// A set of TOpenOption.
    unsigned Options = kSourceFileDialog.Options;

    /// Runs the dialog owned by Owner; true and FileName set to the chosen
    /// file's full path when the user confirms, false (FileName kept) when not.
    bool Execute(QWidget* Owner);
};

/// Where the modal dialogs come from.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    /// Runs the file-open dialog with Dialog's settings; the chosen file's
    /// full path, or nothing when the user cancels.
    virtual std::optional<QString> OpenFile(QWidget* Owner, const TOpenDialog& Dialog) = 0;
    /// Shows a message box and returns when it is closed.
    virtual void MessageBox(TBoxIcon Icon, const QString& Title, const QString& Text) = 0;
};

/// The dialogs in use: the platform's unless a test has put its own in.
[[nodiscard]] IDialogs& Dialogs();
/// Puts Replacement in use (nullptr brings the platform's back).
void SetDialogs(IDialogs* Replacement) noexcept;

/// The error box: title "Error", the error icon, one OK button.
void ShowErrorBox(const QString& Text);
/// The information box: title "Information", the information icon, one OK button.
void ShowInformationBox(const QString& Text);

/// A text of form/ (UTF-8) as a QString.
[[nodiscard]] QString FromUtf8(std::string_view Text);

/// FileName as the file-open dialog gives a confirmed choice: the full path,
/// made absolute against the current folder, without "." and "..", with the
/// platform's separators.
[[nodiscard]] QString FullPath(const QString& FileName);

/// The dialog filter "Name|*.a;*.b|..." as Qt name filters ("Name (*.a *.b)").
[[nodiscard]] QStringList QtNameFilters(const QString& Filter);
