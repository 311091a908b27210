// SPDX-License-Identifier: MIT
// The result files on Windows: paths arrive as UTF-8 and are opened as wide text.

#include "compare/files/WindowsApi.h"

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

#include "compare/files/SystemError.h"
#include "compare/files/WideText.h"
#include "judge/ResultFile.h"

namespace {

// Writes result files through Win32 handles, taking UTF-8 paths. Open turns the path into wide
// text, opens the file with its content intact, makes sure it is a disk file and then empties it.
// The THandleFile it returns owns the handle; Write and Close give 0 or a system error code, and
// the destructor closes a handle that Close has not taken.
class THandleFile final : public TResultFile {
public:
    explicit THandleFile(HANDLE h) : h_(h) {}
    ~THandleFile() override {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    int Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            // WriteFile's count is a DWORD, so one call gets at most 1 GiB and the loop goes on
            // after the bytes reported as done.
            const auto n = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD done = 0;
            if (!::WriteFile(h_, bytes.data(), n, &done, nullptr)) return LastSystemError();
            bytes.remove_prefix(done);
        }
        return 0;
    }
    int Close() override {
        const HANDLE h = std::exchange(h_, INVALID_HANDLE_VALUE);
        return ::CloseHandle(h) ? 0 : LastSystemError();
    }

private:
    HANDLE h_;
};

}  // namespace

std::unique_ptr<TResultFile> TResultFile::Open(const std::string& Path, int& Error) {
    // An inner NUL would cut the name short in CreateFileW, so such a path is refused like an
    // empty one or one that does not convert.
    const std::optional<std::wstring> wide =
        Path.empty() || Path.find('\0') != std::string::npos ? std::nullopt : WideFromUtf8(Path);
    if (!wide) {
        Error = ERROR_INVALID_NAME;
        return nullptr;
    }
    const HANDLE h = ::CreateFileW(wide->c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Error = LastSystemError();
        return nullptr;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        Error = kNotARegularFile;
        return nullptr;
    }
    // Empties the file, as the pointer stands at 0 after opening. This waits for the type check
    // above.
    if (!::SetEndOfFile(h)) {
        // Taken before CloseHandle, which may replace the thread's last error.
        Error = LastSystemError();
        ::CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<THandleFile>(h);
}
