// SPDX-License-Identifier: MIT
// The error codes of Windows: GetLastError() codes.

#include "compare/files/WindowsApi.h"

#include <climits>
#include <string>
#include <string_view>

#include "compare/files/InOutError.h"
#include "compare/files/SystemError.h"
#include "compare/files/WideText.h"

// Reads the calling thread's last Windows error as a nonzero int, and turns such codes into text
// or into an EInOutError that keeps the platform's code beside the table's.
int LastSystemError() noexcept {
    const DWORD e = ::GetLastError();
    // A code above INT_MAX would turn negative in the cast: 0xFFFFFFFF would become -1, which is
    // kNotARegularFile.
    return e == 0 || e > INT_MAX ? ERROR_GEN_FAILURE : static_cast<int>(e);
}

std::string OsErrorText(int Error) {
    if (Error == kNotARegularFile) return "Not a regular file";
    wchar_t* text = nullptr;
    // The system allocates the buffer and stores its address in text, hence the cast; inserts such
    // as %1 stay as they are, since no arguments are passed.
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(Error), 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
    std::wstring_view w(text, text != nullptr ? n : 0);
    while (!w.empty() && (w.back() == L'\n' || w.back() == L'\r')) w.remove_suffix(1);
    std::string s = Utf8FromWide(w);
    // Freed only now, because w views this buffer until s holds its own copy.
    if (text != nullptr) ::LocalFree(text);
    return s.empty() ? "Unknown error " + std::to_string(Error) : s;
}

EInOutError EInOutError::FromOsError(int err) {
    int code = 0;
    switch (err) {
        case ERROR_FILE_NOT_FOUND:
            code = 2;
            break;
        case ERROR_PATH_NOT_FOUND:
            code = 3;
            break;
        case ERROR_TOO_MANY_OPEN_FILES:
            code = 4;
            break;
        case ERROR_ACCESS_DENIED:
        // A file held open elsewhere counts as access denied: Code() gives 5, OsError() keeps 32.
        case ERROR_SHARING_VIOLATION:
            code = 5;
            break;
        case ERROR_HANDLE_EOF:
            code = 100;
            break;
        case ERROR_DISK_FULL:
            code = 101;
            break;
        default:
            // Some Windows codes equal the table's (100 is ERROR_TOO_MANY_SEMAPHORES):
            // never reuse its messages for them.
            return {err, err, "I/O error " + std::to_string(err)};
    }
    return {code, err, MessageFor(code)};
}
