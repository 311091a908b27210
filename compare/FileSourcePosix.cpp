// SPDX-License-Identifier: MIT
// The file calls on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "compare/FileSource.h"
#include "compare/InOutError.h"

// Serves regular files and standard input as byte sources over POSIX descriptors, and maps errno
// values to error codes with messages. OpenRegularFile checks the path before and after opening
// it, then gives the descriptor and its size to a TFdSource that owns it. Read counts the bytes
// delivered and Close looks at the size once more, so SizeChanged gives its full answer only after
// Close.
EInOutError EInOutError::FromOsError(int err) {
    int code = 0;
    switch (err) {
        case ENOENT:
            code = 2;
            break;
        case EMFILE:
        case ENFILE:
            code = 4;
            break;
        case EACCES:
        case EPERM:
            code = 5;
            break;
        case ENOSPC:
            code = 101;
            break;
        default:
            // errno values overlap the table's codes (EIO is 5): never reuse its messages.
            return {err, err, "I/O error " + std::to_string(err)};
    }
    return {code, err, MessageFor(code)};
}

namespace {

class TFdSource final : public TByteSource {
public:
    TFdSource(int fd, std::uint64_t size, bool owned) : fd_(fd), size_(size), owned_(owned) {}
    ~TFdSource() override {
        if (owned_ && fd_ >= 0) ::close(fd_);
    }
    TFdSource(const TFdSource&) = delete;
    TFdSource& operator=(const TFdSource&) = delete;

    // Returns the byte count, 0 at the end of input, or the negated errno; a read interrupted by a
    // signal is retried.
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        for (;;) {
            const ssize_t r = ::read(fd_, buf, n);
            if (r >= 0) {
                read_ += static_cast<std::uint64_t>(r);
                return r;
            }
            if (errno != EINTR) return -errno;
        }
    }
    int Close() override {
        // Clearing fd_ first makes a second Close return 0 and keeps the destructor from closing a
        // descriptor number that may since have been reused.
        const int fd = std::exchange(fd_, -1);
        if (!owned_ || fd < 0) return 0;
        struct stat st{};
        if (::fstat(fd, &st) == 0 && static_cast<std::uint64_t>(st.st_size) != size_)
            changed_ = true;
        // No retry on EINTR: the descriptor is gone either way.
        return ::close(fd) == 0 ? 0 : errno;
    }
    [[nodiscard]] std::uint64_t SizeHint() const override { return size_; }
    [[nodiscard]] bool SizeChanged() const override {
        // Growth shows even before Close: with a size of 100, having read 120 bytes is enough.
        return owned_ && (changed_ || read_ > size_);
    }

private:
    int fd_;
    std::uint64_t size_;
    bool owned_;
    std::uint64_t read_ = 0;
    bool changed_ = false;
};

}  // namespace

std::unique_ptr<TByteSource> OpenRegularFile(const std::string& Path, int* Error) {
    auto fail = [&](int err) -> std::unique_ptr<TByteSource> {
        if (Error != nullptr) *Error = err;
        return nullptr;
    };
    if (Path.empty()) return fail(ENOENT);
    // c_str() would end at the embedded NUL, so a different, shorter path would be opened.
    if (Path.find('\0') != std::string::npos) return fail(EINVAL);
    // Such a path is not even opened (opening a device can act on it); the
    // non-blocking open and the second test cover a swap in between.
    struct stat st{};
    if (::stat(Path.c_str(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile);
    // Without O_NONBLOCK, opening a FIFO for reading would wait for a writer.
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // When fstat fails, st is taken to hold the regular mode from stat, which selects errno.
        // It is saved before close can overwrite it.
        const int err = S_ISREG(st.st_mode) ? errno : kNotARegularFile;
        ::close(fd);
        return fail(err);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::make_unique<TFdSource>(fd, static_cast<std::uint64_t>(st.st_size), true);
}

std::unique_ptr<TByteSource> OpenStandardInput() {
#if defined(F_SETPIPE_SZ)
    // A larger pipe lets the writer run further ahead between reads.
    struct stat st{};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode))
        (void)::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
    // Not owned, so neither Close nor the destructor closes descriptor 0.
    return std::make_unique<TFdSource>(STDIN_FILENO, 0, false);
}

bool IsRegularFile(const std::string& Path) {
    if (Path.empty() || Path.find('\0') != std::string::npos) return false;
    struct stat st{};
    return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string OsErrorText(int Error) {
    if (Error == kNotARegularFile) return "Not a regular file";
    return std::strerror(Error);
}
