// SPDX-License-Identifier: MIT
#pragma once
// The main window in Qt widgets: the file row, the log, the two buttons, and
// the settings area below the visible part that the settings gesture reveals.
// Its controls, texts, sizes and rules come from form/; here are the widgets.

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <array>
#include <functional>
#include <optional>

#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/SettingsGesture.h"
#include "run/Assignment.h"
#include "run/Verification.h"
#include "window-qt/Dialogs.h"

class QDropEvent;
class QMimeData;
class QRadioButton;

/// A group box of radio buttons in one column; ItemIndex -1 when none is chosen.
class TRadioGroup : public QGroupBox {
public:
    TRadioGroup(const QString& Caption, const QStringList& Items, QWidget* Parent);
    [[nodiscard]] int ItemIndex() const;
    void SetItemIndex(int Index);
    [[nodiscard]] QRadioButton* Item(int Index) const {
        return items_.at(static_cast<std::size_t>(Index));
    }
    [[nodiscard]] int ItemCount() const noexcept { return static_cast<int>(items_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ArrangeItems();
    void FixTabStop();
    std::array<QRadioButton*, 3> items_{};
};

/// The log: read-only text that keeps Enter for itself and passes Tab on.
class TMemo : public QPlainTextEdit {
public:
    explicit TMemo(QWidget* Parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

/// The Qt widget that shows a control of Kind.
template <TControlKind Kind>
struct TQtWidgetOf;
template <>
struct TQtWidgetOf<TControlKind::Edit> {
    using Type = QLineEdit;
};
template <>
struct TQtWidgetOf<TControlKind::Label> {
    using Type = QLabel;
};
template <>
struct TQtWidgetOf<TControlKind::Button> {
    using Type = QPushButton;
};
template <>
struct TQtWidgetOf<TControlKind::GroupBox> {
    using Type = QGroupBox;
};
template <>
struct TQtWidgetOf<TControlKind::RadioGroup> {
    using Type = TRadioGroup;
};
template <>
struct TQtWidgetOf<TControlKind::CheckBox> {
    using Type = QCheckBox;
};
template <>
struct TQtWidgetOf<TControlKind::Memo> {
    using Type = TMemo;
};
template <TControlKind Kind>
using TQtWidget = typename TQtWidgetOf<Kind>::Type;

/// The busy pointer (Qt's override cursor) for as long as it lives.
class TBusyCursor {
public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

/// The main window.
class TfrmMain : public QDialog {
public:
    explicit TfrmMain(QWidget* Parent = nullptr);
    ~TfrmMain() override;
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    /// The widget of control Id, of the type its row's kind makes:
    /// Control<TControlId::btnCompare>() is the "Porovnej" button.
    template <TControlId Id>
    [[nodiscard]] TQtWidget<FormControl(Id).Kind>* Control() const noexcept {
        return static_cast<TQtWidget<FormControl(Id).Kind>*>(Widget(Id));
    }
    TOpenDialog OpenDialog;
    TTLArray CorrectResults;

    void btnSrcFileClick(QObject* Sender);
    void btnCompareClick(QObject* Sender);
    void btnEndClick(QObject* Sender);
    void FormShow(QObject* Sender);
    void lblInformaceMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                               int Y);

    /// What a confirmed choice of FileName, a full path, does: the path into
    /// edSourceFile, then the existence test enables btnCompare, or clears the
    /// path, disables btnCompare and shows the error box. The file dialog, a
    /// dropped file and the command line's file all end here.
    void ChooseSourceFile(const QString& FileName);

    /// The command line's file: made a full path now, against the current
    /// folder, and chosen once the window, first shown, is on the screen.
    void SetStartFile(const QString& FileName);

    /// Starts the window with Assignment, before it is first shown: its title,
    /// its settings in the controls (and those no control shows kept), and its
    /// results in place of the built-in ones.
    void SetAssignment(TAssignment Assignment);
    /// Reads the assignment file FileName for SetAssignment; false after the
    /// error box with the reason when it cannot be read.
    bool OpenAssignment(const QString& FileName);
    /// The assignment the window was started with, if any.
    [[nodiscard]] const std::optional<TAssignment>& Assignment() const noexcept {
        return assignment_;
    }

    /// Replaces what opening a dropped assignment in a new window does: by
    /// default the program is started again with it (tests catch the start).
    /// The request returns false when the start failed.
    void SetNewWindowRequest(std::function<bool(const QStringList&)> Request) {
        newWindowRequest_ = std::move(Request);
    }

    /// The client area's height.
    [[nodiscard]] int ClientHeight() const { return height(); }
    void SetClientHeight(int Height);

    /// Replaces what ending the application does (tests count the requests).
    void SetEndRequest(std::function<void()> Request) { endRequest_ = std::move(Request); }

    /// The widget of control Id, made for its row.
    [[nodiscard]] QWidget* Widget(TControlId Id) const noexcept { return widgets_[Index(Id)]; }
    /// rgControlChars.ItemIndex (-1 when no item is chosen).
    [[nodiscard]] int ControlCharsIndex() const;
    /// The settings that the controls hold now: the delimiters in the code page,
    /// the control characters' class, the comparison options.
    [[nodiscard]] TCheckSettings CheckSettings() const;
    /// The path in edSourceFile, read once per run before the load.
    [[nodiscard]] virtual TSourcePath SourceFile() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    [[nodiscard]] static std::size_t Index(TControlId Id) noexcept {
        return static_cast<std::size_t>(Id);
    }
    void CreateControls();
    [[nodiscard]] TFormValues ReadControls() const;
    void ShowControls(const TFormValues& Values);
    bool StartFileExposed();
    bool DragOverChild(QEvent* event);
    bool LabelMouseEvent(QEvent* event);
    void SetTabOrder();
    void PlaceOnDesktop();
    void FileDragEvent(QDropEvent* event);
    void ChooseLater(const QString& FileName);
    void OpenInNewWindow(const QString& Assignment);
    std::array<QWidget*, kControlCount> widgets_{};
    bool shown_ = false;
    std::optional<QString> startFile_;
    std::function<void()> endRequest_;
    std::function<bool(const QStringList&)> newWindowRequest_;
    std::optional<TAssignment> assignment_;
};

/// Gives Window the start that Arguments (the program's, after Qt's own
/// options) ask for: the assignment, then the file. The exit status when the
/// start ends there (a refusal on standard error, an assignment's error box).
[[nodiscard]] std::optional<int> StartWith(TfrmMain& Window, const QStringList& Arguments);

/// The file that a drag carries when it is one local file: its full path.
/// Nothing for several files, a web address or a file on another machine, or
/// data that names no file (plain text).
[[nodiscard]] std::optional<QString> DroppedFile(const QMimeData& Data);

/// The window's place centred on a desktop of size Desktop: each coordinate
/// (desktop − window) / 2 rounded toward zero, never below 0.
[[nodiscard]] QPoint DesktopCenterPos(QSize Desktop, QSize Window) noexcept;

/// True when Path names an existing regular file (a folder or any other kind
/// of entry counts as missing).
[[nodiscard]] bool FileExists(const QString& Path);
