// SPDX-License-Identifier: MIT
#include "window-win32/Dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "form/MainForm.h"
#include "run/Failure.h"

namespace {

// The dialog's filter as Windows takes it: the '|' separators as NULs, two at the end.
std::wstring DialogFilter(std::string_view Filter) {
    std::wstring filter = Wide(Filter);
    std::replace(filter.begin(), filter.end(), L'|', L'\0');
    // The list ends at an empty string, so the last pattern needs its own NUL and one more:
    // "Text|*.txt" becomes "Text", NUL, "*.txt", NUL, NUL.
    filter.append(2, L'\0');
    return filter;
}

// The Explorer style and the request to keep the current folder are set whatever Options holds;
// FullPath resolves relative names against that folder.
DWORD DialogFlags(unsigned Options) {
    DWORD flags = OFN_EXPLORER | OFN_NOCHANGEDIR;
    if ((Options & ofHideReadOnly) != 0) flags |= OFN_HIDEREADONLY;
    if ((Options & ofPathMustExist) != 0) flags |= OFN_PATHMUSTEXIST;
    if ((Options & ofFileMustExist) != 0) flags |= OFN_FILEMUSTEXIST;
    if ((Options & ofEnableSizing) != 0) flags |= OFN_ENABLESIZING;
    return flags;
}

void Box(HWND Owner, std::string_view Title, std::string_view Text, UINT Icon) {
    const std::wstring title = Wide(Title);
    const std::wstring text = Wide(Text);
    ::MessageBoxW(Owner, text.c_str(), title.c_str(), MB_OK | Icon);
}

}  // namespace

std::optional<std::wstring> OpenFileDialog(HWND Owner, const TOpenDialogSettings& Settings) {
    // The name box starts with the settings' name, and a confirmed path has
    // room for MaxPathLength characters and its NUL.
    std::vector<wchar_t> name(Settings.MaxPathLength + 1, L'\0');
    const std::wstring start = Wide(Settings.FileName);
    // A longer name is cut to MaxPathLength, so the last element stays NUL and the dialog gets a
    // terminated string.
    std::copy_n(start.begin(), std::min(start.size(), Settings.MaxPathLength), name.begin());
    // Kept in a local because ofn holds only a pointer to it, which must stay valid until the
    // dialog returns.
    const std::wstring filter = DialogFilter(Settings.Filter);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Owner;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(Settings.FilterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.Flags = DialogFlags(Settings.Options);
    // Zero means a cancel as well as an error such as a path too long for the buffer; the caller
    // sees no difference.
    if (::GetOpenFileNameW(&ofn) == 0) return std::nullopt;
    // Built from the pointer, so the text stops at the first NUL and the buffer's unused tail is
    // left out.
    return std::wstring(name.data());
}

void ShowErrorBox(HWND Owner, std::string_view Text) {
    Box(Owner, kErrorBoxTitle, Text, MB_ICONERROR);
}

void ShowInformationBox(HWND Owner, std::string_view Text) {
    Box(Owner, kInformationBoxTitle, Text, MB_ICONINFORMATION);
}

void ShowRefusalBox(std::string_view Text) {
    // A last line feed would show as an empty line at the box's foot.
    while (!Text.empty() && Text.back() == '\n') Text.remove_suffix(1);
    Box(nullptr, kErrorBoxTitle, Text, MB_ICONERROR);
}

// RunHandler calls this from its catch block and is noexcept too: an exception escaping here would
// end the program.
void ShowFailureBox(HWND Owner, std::string_view Message) noexcept {
    try {
        Box(Owner, kMainFormTitle, FailureBoxText(std::string(Message)), MB_ICONERROR);
    } catch (...) {
        // Out of memory even for the box: the program goes on without it.
    }
}

void ShowFailureBox(HWND Owner, const std::exception_ptr& Failure) noexcept {
    try {
        ShowFailureBox(Owner, ExceptionText(Failure));
    } catch (...) {
    }
}

std::wstring Wide(std::string_view Text) {
    // MultiByteToWideChar takes an int length and fails on 0, so empty and oversized texts give an
    // empty result before the cast.
    if (Text.empty() || Text.size() > INT_MAX) return {};
    const int len = static_cast<int>(Text.size());
    // The first call only measures. With an explicit length no NUL is counted: the two bytes of
    // "ě" give n = 1.
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, Text.data(), len, nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, Text.data(), len, wide.data(), n);
    return wide;
}

std::wstring FullPath(const std::wstring& FileName) {
    // Here the size counts the NUL, while a successful second call does not: for "C:\a.txt" size
    // is 9 and got is 8.
    const DWORD size = ::GetFullPathNameW(FileName.c_str(), 0, nullptr, nullptr);
    if (size == 0) return FileName;
    std::wstring full(size, L'\0');
    const DWORD got = ::GetFullPathNameW(FileName.c_str(), size, full.data(), nullptr);
    // got reaches size when the path no longer fits, as after a change of the current folder
    // between the calls; the name then comes back unchanged.
    if (got == 0 || got >= size) return FileName;
    full.resize(got);
    return full;
}
