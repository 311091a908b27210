// SPDX-License-Identifier: MIT
#pragma once
// The main window on the Win32 API: the standard BUTTON, EDIT and STATIC
// controls of form/'s table, a dialog frame of fixed size, and the dialog
// keyboard. Its controls, texts, sizes and rules come from form/ and run/;
// here are the windows.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "compare/files/WindowsApi.h"
#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/SettingsGesture.h"
#include "run/Assignment.h"
#include "run/Verification.h"

/// One control of the table as made: its row, its window, a radio group's items.
struct TMadeControl {
    const TFormControl* Row;
    HWND Handle;
    std::array<HWND, 3> Items{};
};

/// The main window.
class TfrmMain {
public:
    /// Creates the window, hidden, and its controls in their start-up state.
    explicit TfrmMain(HINSTANCE Instance);
    ~TfrmMain();
    TfrmMain(const TfrmMain&) = delete;
    TfrmMain& operator=(const TfrmMain&) = delete;

    TTLArray CorrectResults;

    /// The window itself.
    [[nodiscard]] HWND Handle() const noexcept { return handle_; }
    /// Shows the window the first time: the built-in results, the place
    /// centred on the desktop, then the command line's file.
    void Show(int CmdShow);
    /// The command line's file: made a full path now, chosen once the window is shown.
    void SetStartFile(const std::wstring& FileName);
    /// Starts the window with Assignment, before it is first shown: its title,
    /// its settings in the controls (and those no control shows kept), and its
    /// results in place of the built-in ones.
    void SetAssignment(TAssignment Assignment);
    /// What a confirmed choice of a full path does: the path into
    /// edSourceFile, then the existence test enables btnCompare, or clears the
    /// path, disables btnCompare and shows the error box.
    void ChooseSourceFile(const std::wstring& FileName);
    /// Enter, Esc and the dialog keys of a message meant for the window;
    /// true when the message was handled.
    [[nodiscard]] bool PreTranslate(MSG& Message);
    /// After each message: the focused push button, else btnCompare, shows
    /// as the default button, as in a dialog.
    void FollowFocus();

    void btnSrcFileClick();
    void btnCompareClick();
    void btnEndClick();
    void FormShow();
    void lblInformaceMouseDown(TMouseButton Button, TShiftState Shift);

    /// The client area's height in design pixels.
    [[nodiscard]] int ClientHeight() const noexcept { return clientHeight_; }
    void SetClientHeight(int Height);
    /// The settings that the controls hold now.
    [[nodiscard]] TCheckSettings CheckSettings() const;
    /// The path in edSourceFile, read once per run before the load.
    [[nodiscard]] TSourcePath SourceFile() const;
    /// The made control of Id.
    [[nodiscard]] const TMadeControl& Control(TControlId Id) const noexcept;
    /// The window of control Id.
    [[nodiscard]] HWND Handle(TControlId Id) const noexcept { return Control(Id).Handle; }

private:
    static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM W, LPARAM L) noexcept;
    static LRESULT CALLBACK LabelProc(HWND Label, UINT Msg, WPARAM W, LPARAM L) noexcept;
    LRESULT OnMessage(UINT Msg, WPARAM W, LPARAM L);
    void Command(HWND Button);
    void Clicked(WPARAM W, LPARAM L);
    void NextControl(WPARAM W, LPARAM L);
    [[nodiscard]] static LRESULT LogColours(HDC Dc);
    void ChoosePending();
    void DpiChanged(UINT Dpi, const RECT& Suggested);
    void CreateControls();
    void SetTabOrder();
    void Layout();
    void ApplyDpi(UINT Dpi);
    void ResizeToClient(bool Centre);
    void ChooseLater(std::wstring FileName);
    void Dropped(WPARAM Handle);
    void OpenInNewWindow(const std::wstring& Assignment);
    [[nodiscard]] TFormValues ReadControls() const;
    void ShowControls(const TFormValues& Values);
    void Activated(WPARAM State);
    [[nodiscard]] int Px(int Design) const noexcept;
    void CondenseWindowFont();
    [[nodiscard]] bool IsPushButton(HWND Candidate) const noexcept;
    [[nodiscard]] HWND DefaultButton() const noexcept;

    HINSTANCE instance_;
    HWND handle_{};
    std::vector<TMadeControl> made_;
    HFONT windowFont_{};
    HFONT delimiterFont_{};
    UINT dpi_ = 96;
    int clientHeight_ = kStartClientHeight;
    bool shown_ = false;
    std::optional<std::wstring> startFile_;
    std::vector<std::wstring> pending_;
    std::optional<TAssignment> assignment_;
    WNDPROC labelProc_{};
    HWND focus_{};  // the control with the focus when the window was left
};

/// The message loop of the main window, until it is destroyed; the exit code.
[[nodiscard]] int RunMessageLoop(TfrmMain& Form);
