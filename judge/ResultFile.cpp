// SPDX-License-Identifier: MIT
#include "judge/ResultFile.h"

#include "compare/files/FileSource.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>

namespace {

// Writes a judge's result files through the platform's own calls, with one implementation for
// Windows and one for other systems. In both, Open rejects unusable paths, opens the file without
// emptying it, checks on the open handle that it is a regular file and only then cuts it to zero
// length. The object it returns owns the handle: Write loops until all bytes are out, Close
// reports the closing error, and the destructor closes whatever was not closed before. Failures
// travel as int codes, with 0 for success.
int LastError() {
    const DWORD e = ::GetLastError();
    // A failure must not come out as 0, which callers read as success, so 0 and codes too large
    // for an int become ERROR_GEN_FAILURE.
    return e == 0 || e > INT_MAX ? ERROR_GEN_FAILURE : static_cast<int>(e);
}

class THandleFile final : public TResultFile {
public:
    explicit THandleFile(HANDLE h) : h_(h) {}
    ~THandleFile() override {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    int Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            // WriteFile takes a 32-bit count, so long texts go out in pieces of at most 1 GiB: 2.5
            // GiB takes pieces of 1, 1 and 0.5 GiB.
            const auto n = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD done = 0;
            if (!::WriteFile(h_, bytes.data(), n, &done, nullptr)) return LastError();
            bytes.remove_prefix(done);
        }
        return 0;
    }
    int Close() override {
        // The member is cleared before the close, even if that fails, so that the destructor does
        // not close the handle a second time.
        const HANDLE h = std::exchange(h_, INVALID_HANDLE_VALUE);
        return ::CloseHandle(h) ? 0 : LastError();
    }

private:
    HANDLE h_;
};

}  // namespace

std::unique_ptr<TResultFile> TResultFile::Open(const std::string& Path, int& Error) {
    const int len = static_cast<int>(std::min<std::size_t>(Path.size(), INT_MAX));
    // With no buffer this call only counts the wide characters. Malformed UTF-8 gives 0 because of
    // MB_ERR_INVALID_CHARS and is refused below.
    const int wideLen =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Path.data(), len, nullptr, 0);
    // CreateFileW stops at the first NUL, so a path with one inside would open a different,
    // shorter name.
    if (Path.empty() || wideLen <= 0 || Path.find('\0') != std::string::npos) {
        Error = ERROR_INVALID_NAME;
        return nullptr;
    }
    std::wstring wide(static_cast<std::size_t>(wideLen), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Path.data(), len, wide.data(), wideLen);
    // OPEN_ALWAYS keeps existing content, where CREATE_ALWAYS would empty the file before its type
    // is known.
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        Error = LastError();
        return nullptr;
    }
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        Error = kNotARegularFile;
        return nullptr;
    }
    // The file pointer is still at 0 after opening, so setting the end here empties the file.
    if (!::SetEndOfFile(h)) {
        Error = LastError();
        ::CloseHandle(h);
        return nullptr;
    }
    return std::make_unique<THandleFile>(h);
}

#else

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {

class TFdFile final : public TResultFile {
public:
    explicit TFdFile(int fd) : fd_(fd) {}
    ~TFdFile() override {
        if (fd_ >= 0) ::close(fd_);
    }
    int Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                // A signal arrived before anything was written; the same bytes are tried again.
                if (errno == EINTR) continue;
                return errno;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return 0;
    }
    int Close() override {
        // No retry on EINTR: the descriptor is gone either way.
        return ::close(std::exchange(fd_, -1)) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<TResultFile> TResultFile::Open(const std::string& Path, int& Error) {
    if (Path.empty() || Path.find('\0') != std::string::npos) {
        Error = Path.empty() ? ENOENT : EINVAL;
        return nullptr;
    }
    struct stat st{};
    // Looking before opening spares a device or FIFO from being opened at all. A failing stat is
    // no error yet, since the file may still have to be created.
    if (::stat(Path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Error = S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile;
        return nullptr;
    }
    // Non-blocking, so that a FIFO put there in between fails (or opens at
    // once) rather than waiting for a reader; emptied only once it is known
    // to be a regular file.
    const int fd =
        ::open(Path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENXIO is what a non-blocking open for writing gives on a FIFO that nobody reads.
        Error = errno == ENXIO ? kNotARegularFile : errno;
        return nullptr;
    }
    // Checked again on the descriptor, because the path may have come to name something else since
    // the stat.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Error = S_ISREG(st.st_mode) ? errno : kNotARegularFile;
        ::close(fd);
        return nullptr;
    }
    // O_NONBLOCK served only the opening and is cleared for the writes. If the flags cannot be
    // read, they are left as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if ((flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) || ::ftruncate(fd, 0) != 0) {
        Error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TFdFile>(fd);
}

#endif
