// SPDX-License-Identifier: MIT
// The spool's temporary file on Windows: in the user's temporary folder,
// deleted by the system when its handle closes.

#include "compare/files/WindowsApi.h"

#include <algorithm>
#include <climits>
#include <string_view>

#include "cli/Command.h"
#include "cli/Spool.h"
#include "compare/files/SystemError.h"
#include "compare/files/WideText.h"

namespace {

// The header stores the handle as an integer so that it needs no Windows header; this turns it
// back.
HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

namespace detail {

TSpoolFile::TSpoolFile(const std::string& Path) : path_(Path) {
    wchar_t dir[MAX_PATH + 1] = {};
    const DWORD dirLen = ::GetTempPathW(MAX_PATH + 1, dir);
    // GetTempPathW returns 0 on failure and the needed size when the buffer is too small, so a
    // length above MAX_PATH is a failure too. The text %TEMP% then serves only for the message.
    dir_ = dirLen > 0 && dirLen <= MAX_PATH ? Utf8FromWide({dir, dirLen}) : std::string("%TEMP%");
    wchar_t name[MAX_PATH] = {};
    // With 0 as its number, GetTempFileNameW picks a free name and creates an empty file to claim
    // it.
    if (dirLen == 0 || dirLen > MAX_PATH || ::GetTempFileNameW(dir, L"sho", 0, name) == 0)
        throw EFileError{path_,
                         WithReason("cannot make a temporary file in " + dir_, LastSystemError())};
    // The file already exists, so CREATE_ALWAYS opens it over again, now with deletion on close.
    // Share mode 0 keeps other opens out while the handle lives.
    const HANDLE h = ::CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        // Taken before DeleteFileW, which can overwrite the last error.
        const int error = LastSystemError();
        ::DeleteFileW(name);
        throw EFileError{path_, WithReason("cannot make a temporary file in " + dir_, error)};
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
}

// Closing the handle is also what deletes the file.
TSpoolFile::~TSpoolFile() {
    ::CloseHandle(HandleOf(handle_));
}

void TSpoolFile::Append(const char* Bytes, std::size_t Size) {
    while (Size > 0) {
        // WriteFile takes a 32-bit count, so a pass is capped at 1 GiB; 3 GiB takes at least three
        // passes.
        const auto want = static_cast<DWORD>(std::min<std::size_t>(Size, std::size_t{1} << 30));
        DWORD done = 0;
        const bool written = ::WriteFile(HandleOf(handle_), Bytes, want, &done, nullptr) != 0;
        // A success that wrote nothing would repeat forever, so it is reported as a full disk.
        if (!written || done == 0)
            throw EFileError{path_, WithReason("cannot write a temporary file in " + dir_,
                                               written ? ERROR_DISK_FULL : LastSystemError())};
        Bytes += done;
        Size -= done;
    }
}

std::ptrdiff_t TSpoolFile::ReadAt(char* Buf, std::size_t Size, std::uint64_t Offset) const {
    OVERLAPPED at{};
    // The 64-bit offset goes in as two halves: 5 GiB is 0x140000000, so OffsetHigh is 1 and Offset
    // is 0x40000000.
    at.Offset = static_cast<DWORD>(Offset);
    at.OffsetHigh = static_cast<DWORD>(Offset >> 32);
    // A larger request is cut to 1 GiB; the caller gets a short count and reads on from there.
    const auto want = static_cast<DWORD>(std::min<std::size_t>(Size, std::size_t{1} << 30));
    DWORD got = 0;
    if (::ReadFile(HandleOf(handle_), Buf, want, &got, &at))
        return static_cast<std::ptrdiff_t>(got);
    const int error = LastSystemError();
    // A read at the end with an explicit offset fails with ERROR_HANDLE_EOF, which becomes the 0
    // that callers expect there.
    return error == ERROR_HANDLE_EOF ? 0 : -static_cast<std::ptrdiff_t>(error);
}

}  // namespace detail
