// SPDX-License-Identifier: MIT
// The file calls on Windows. Paths arrive as UTF-8 and are opened as wide text.

#include "compare/files/WindowsApi.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "compare/files/FileSource.h"
#include "compare/files/WideText.h"

namespace {

bool EqualsAsciiNoCase(std::wstring_view a, std::wstring_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        auto fold = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
        return fold(x) == fold(y);
    });
}

bool IsDrivePath(std::wstring_view p) {
    return p.size() >= 3 && ((p[0] >= L'A' && p[0] <= L'Z') || (p[0] >= L'a' && p[0] <= L'z')) &&
           p[1] == L':' && p[2] == L'\\';
}

/// "server\share\...", with a share that is not the pipe or mailslot namespace
/// of a server: those are not files.
bool IsShare(std::wstring_view p) {
    const std::size_t slash = p.find(L'\\');
    if (slash == 0 || slash == std::wstring_view::npos) return false;
    std::wstring_view share = p.substr(slash + 1);
    share = share.substr(0, share.find(L'\\'));
    return !share.empty() && !EqualsAsciiNoCase(share, L"pipe") &&
           !EqualsAsciiNoCase(share, L"mailslot");
}

/// The long-path form (\\?\) of a full path that names the file system, or
/// nothing for a device, a pipe or anything else behind \\.\ or \\?\.
std::optional<std::wstring> FileSystemForm(std::wstring_view full) {
    const bool prefixed = full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\");
    std::wstring_view rest = prefixed ? full.substr(4) : full;
    if (IsDrivePath(rest)) return L"\\\\?\\" + std::wstring(rest);
    if (prefixed) {
        if (rest.size() < 4 || !EqualsAsciiNoCase(rest.substr(0, 4), L"UNC\\")) return {};
        rest.remove_prefix(4);
    } else if (rest.starts_with(L"\\\\")) {
        rest.remove_prefix(2);
    } else {
        return {};
    }
    if (!IsShare(rest)) return {};
    return L"\\\\?\\UNC\\" + std::wstring(rest);
}

/// The path as Windows opens it: UTF-8 to wide text, made full (GetFullPathNameW
/// turns a device name such as NUL or CON into \\.\NUL) and put in the
/// long-path form, so that a path longer than MAX_PATH opens too. A path that
/// names no file, or that Windows cannot name, gives nothing and an error.
std::optional<std::wstring> ResolvePath(const std::string& path, int& err) {
    if (path.empty()) {
        err = ERROR_PATH_NOT_FOUND;
        return {};
    }
    if (path.find('\0') != std::string::npos || path.size() > INT_MAX) {
        err = ERROR_INVALID_NAME;
        return {};
    }
    std::optional<std::wstring> converted = WideFromUtf8(path);
    if (!converted) {
        err = LastSystemError();
        return {};
    }
    std::wstring wide = std::move(*converted);

    std::wstring full;
    if (wide.starts_with(L"\\\\?\\")) {
        full = std::move(wide);  // taken as written, as Windows does
    } else {
        for (DWORD size = MAX_PATH;;) {
            full.assign(size, L'\0');
            const DWORD n = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
            if (n == 0) {
                err = LastSystemError();
                return {};
            }
            if (n < size) {
                full.resize(n);
                break;
            }
            size = n;  // the size needed, the terminator included
        }
    }
    auto form = FileSystemForm(full);
    if (!form) err = kNotARegularFile;
    return form;
}

std::uint64_t SizeOf(const BY_HANDLE_FILE_INFORMATION& info) {
    return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

/// Standard input, or a regular file that is watched for changes from its
/// opening to its closing. Others cannot write or replace the file meanwhile
/// (it is shared for reading only); the watch is the POSIX one all the same.
class THandleSource final : public TByteSource {
public:
    /// Standard input: never closed here, never held to anything.
    explicit THandleSource(HANDLE handle) : handle_(handle) {}
    THandleSource(HANDLE handle, const BY_HANDLE_FILE_INFORMATION& info)
        : handle_(handle), owned_(true), size_(SizeOf(info)), written_(info.ftLastWriteTime) {}
    ~THandleSource() override {
        if (owned_ && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
    }
    THandleSource(const THandleSource&) = delete;
    THandleSource& operator=(const THandleSource&) = delete;

    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        const auto want = static_cast<DWORD>(std::min<std::size_t>(n, std::size_t{1} << 30));
        DWORD got = 0;
        if (::ReadFile(handle_, buf, want, &got, nullptr)) {
            read_ += got;
            // The end came before the size seen at open: the file was cut.
            if (got == 0 && size_ != 0 && read_ < size_) changed_ = true;
            return static_cast<std::ptrdiff_t>(got);
        }
        const int err = LastSystemError();
        // The writing end of a pipe was closed: that is the end of the input.
        if (err == ERROR_BROKEN_PIPE) return 0;
        return -static_cast<std::ptrdiff_t>(err);
    }
    int Close() override {
        const HANDLE h = std::exchange(handle_, INVALID_HANDLE_VALUE);
        if (!owned_ || h == INVALID_HANDLE_VALUE) return 0;
        BY_HANDLE_FILE_INFORMATION now{};
        if (!::GetFileInformationByHandle(h, &now) || SizeOf(now) != size_ ||
            ::CompareFileTime(&now.ftLastWriteTime, &written_) != 0)
            changed_ = true;
        return ::CloseHandle(h) ? 0 : LastSystemError();
    }
    [[nodiscard]] std::uint64_t SizeHint() const override { return size_; }
    [[nodiscard]] bool Changed() const override {
        return owned_ && (changed_ || (size_ != 0 && read_ > size_));
    }

private:
    HANDLE handle_;
    bool owned_ = false;
    std::uint64_t size_ = 0;  // a file empty at open has no size to hold it to
    FILETIME written_{};
    std::uint64_t read_ = 0;
    bool changed_ = false;
};

}  // namespace

std::unique_ptr<TByteSource> OpenRegularFile(const std::string& Path, int* Error) {
    auto fail = [&](int err) -> std::unique_ptr<TByteSource> {
        if (Error != nullptr) *Error = err;
        return nullptr;
    };
    int err = 0;
    const auto path = ResolvePath(Path, err);
    if (!path) return fail(err);
    // Others may read the file meanwhile but not write it; a file that another
    // handle holds open for writing fails here with a sharing violation. A
    // folder fails with access denied, as opening a folder as a file does.
    const HANDLE h =
        ::CreateFileW(path->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return fail(LastSystemError());
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        err = kNotARegularFile;
    } else if (!::GetFileInformationByHandle(h, &info)) {
        err = LastSystemError();
    }
    if (err != 0) {
        ::CloseHandle(h);
        return fail(err);
    }
    return std::make_unique<THandleSource>(h, info);
}

void GuardStandardStreams() {
    // Nothing to do: a handle opened later never becomes a standard one.
}

std::unique_ptr<TByteSource> OpenStandardInput(int* Error) {
    const HANDLE h = ::GetStdHandle(STD_INPUT_HANDLE);
    if (h == nullptr || h == INVALID_HANDLE_VALUE) {
        if (Error != nullptr) *Error = ERROR_INVALID_HANDLE;
        return nullptr;
    }
    return std::make_unique<THandleSource>(h);
}

bool IsRegularFile(const std::string& Path) {
    int err = 0;
    const auto path = ResolvePath(Path, err);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    return path && ::GetFileAttributesExW(path->c_str(), GetFileExInfoStandard, &data) &&
           (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
