// SPDX-License-Identifier: MIT
#pragma once
// The Win32 window's modal dialogs: the file-open dialog and the message
// boxes, the platform's own (GetOpenFileNameW, MessageBoxW), with the
// settings and captions of form/ and the failure texts of run/.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "compare/files/WindowsApi.h"
#include "form/OpenFileDialog.h"

/// The file chosen in the file-open dialog owned by Owner, as its full path;
/// nothing when the user cancels or the path is longer than the settings allow.
[[nodiscard]] std::optional<std::wstring> OpenFileDialog(HWND Owner,
                                                         const TOpenDialogSettings& Settings);

/// The error box: title "Error", the error icon, one OK button.
void ShowErrorBox(HWND Owner, std::string_view Text);
/// The information box: title "Information", the information icon, one OK button.
void ShowInformationBox(HWND Owner, std::string_view Text);
/// The box that refuses a start, owned by no window: as the error box, with
/// Text (UTF-8) whole, its lines as they are.
void ShowRefusalBox(std::string_view Text);
/// The failure box: the application's title, the error icon, OK; the message
/// (UTF-8) with its full stop (FailureBoxText).
void ShowFailureBox(HWND Owner, std::string_view Message) noexcept;
/// ... for a failure that escaped a handler (its ExceptionText).
void ShowFailureBox(HWND Owner, const std::exception_ptr& Failure) noexcept;

/// Runs an event handler; a failure that it does not catch ends it and goes
/// to the failure box, never through the system's frames.
template <class F>
void RunHandler(HWND Owner, F&& Handler) noexcept {
    try {
        Handler();
    } catch (...) {
        ShowFailureBox(Owner, std::current_exception());
    }
}

/// UTF-8 text (of form/ and run/) as wide text; a malformed sequence shows as U+FFFD.
[[nodiscard]] std::wstring Wide(std::string_view Text);
/// FileName made absolute against the current folder, without "." and "..".
[[nodiscard]] std::wstring FullPath(const std::wstring& FileName);
