// SPDX-License-Identifier: MIT
// The file calls on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <cerrno>
#include <optional>
#include <string>
#include <utility>

#include "compare/files/FileSource.h"

namespace {

/// What tells one state of a file from another.
struct TStamp {
    dev_t Dev;
    ino_t Ino;
    off_t Size;
    timespec MTime;

    explicit TStamp(const struct stat& st)
        : Dev(st.st_dev), Ino(st.st_ino), Size(st.st_size), MTime(st.st_mtim) {}
    [[nodiscard]] bool SameFile(const struct stat& st) const {
        return st.st_dev == Dev && st.st_ino == Ino;
    }
    [[nodiscard]] bool SameState(const struct stat& st) const {
        return SameFile(st) && st.st_size == Size && st.st_mtim.tv_sec == MTime.tv_sec &&
               st.st_mtim.tv_nsec == MTime.tv_nsec;
    }
};

/// A file of the kernel's own (procfs, sysfs): its size is 0 or a placeholder
/// (sysfs says 4096), never what a read gives.
bool HasNoRealSize(int fd) {
#if defined(__linux__)
    struct statfs fs{};
    return ::fstatfs(fd, &fs) == 0 && (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC);
#else
    (void)fd;
    return false;
#endif
}

/// Standard input, or a regular file that is watched for changes from its
/// opening to its closing.
class TFdSource final : public TByteSource {
public:
    /// Standard input: never closed here, never held to anything.
    TFdSource() : fd_(STDIN_FILENO) {}
    TFdSource(int fd, std::string path, const struct stat& st)
        : fd_(fd), path_(std::move(path)), stamp_(st) {
        // A file empty at open has no size to hold it to (procfs says 0).
        if (st.st_size > 0 && !HasNoRealSize(fd))
            heldSize_ = static_cast<std::uint64_t>(st.st_size);
    }
    ~TFdSource() override {
        if (stamp_ && fd_ >= 0) ::close(fd_);
    }
    TFdSource(const TFdSource&) = delete;
    TFdSource& operator=(const TFdSource&) = delete;

    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        for (;;) {
            const ssize_t r = ::read(fd_, buf, n);
            if (r >= 0) {
                read_ += static_cast<std::uint64_t>(r);
                // The end came before the size seen at open: the file was cut,
                // whatever size it has again by the close.
                if (r == 0 && read_ < heldSize_) changed_ = true;
                return r;
            }
            if (errno != EINTR) return -errno;
        }
    }
    int Close() override {
        const int fd = std::exchange(fd_, -1);
        if (!stamp_ || fd < 0) return 0;
        // Written in place keeps the size but not the modification time;
        // replaced (renamed over, removed) leaves the path to another file or none.
        struct stat st{};
        if (::fstat(fd, &st) != 0 || !stamp_->SameState(st)) changed_ = true;
        if (::stat(path_.c_str(), &st) != 0 || !stamp_->SameFile(st)) changed_ = true;
        // No retry on EINTR: the descriptor is gone either way.
        return ::close(fd) == 0 ? 0 : errno;
    }
    [[nodiscard]] std::uint64_t SizeHint() const override { return heldSize_; }
    [[nodiscard]] bool Changed() const override {
        return stamp_ && (changed_ || (heldSize_ > 0 && read_ > heldSize_));
    }

private:
    int fd_;
    std::string path_;
    std::optional<TStamp> stamp_;  // none for standard input
    std::uint64_t heldSize_ = 0;   // the size at open that the reads are held to; 0: none
    std::uint64_t read_ = 0;
    bool changed_ = false;
};

bool stdinClosed = false;

bool IsClosed(int fd) {
    return ::fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

}  // namespace

std::unique_ptr<TByteSource> OpenRegularFile(const std::string& Path, int* Error) {
    auto fail = [&](int err) -> std::unique_ptr<TByteSource> {
        if (Error != nullptr) *Error = err;
        return nullptr;
    };
    if (Path.empty()) return fail(ENOENT);
    if (Path.find('\0') != std::string::npos) return fail(EINVAL);
    // Such a path is not even opened (opening a device can act on it); the
    // non-blocking open and the second test cover a swap in between.
    struct stat st{};
    if (::stat(Path.c_str(), &st) != 0) return fail(errno);
    if (!S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile);
    const int fd = ::open(Path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int err = S_ISREG(st.st_mode) ? errno : kNotARegularFile;
        ::close(fd);
        return fail(err);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return std::make_unique<TFdSource>(fd, Path, st);
}

void GuardStandardStreams() {
    // In order: those below are open, so the lowest free descriptor is fd.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (!IsClosed(fd)) continue;
        if (fd == STDIN_FILENO) stdinClosed = true;
        const int null = ::open("/dev/null", O_RDWR);
        if (null > fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

std::unique_ptr<TByteSource> OpenStandardInput(int* Error) {
    if (stdinClosed || IsClosed(STDIN_FILENO)) {
        if (Error != nullptr) *Error = EBADF;
        return nullptr;
    }
#if defined(F_SETPIPE_SZ)
    // A larger pipe lets the writer run further ahead between reads.
    struct stat st{};
    if (::fstat(STDIN_FILENO, &st) == 0 && S_ISFIFO(st.st_mode))
        (void)::fcntl(STDIN_FILENO, F_SETPIPE_SZ, 1 << 20);
#endif
    return std::make_unique<TFdSource>();
}

bool IsRegularFile(const std::string& Path) {
    if (Path.empty() || Path.find('\0') != std::string::npos) return false;
    struct stat st{};
    return ::stat(Path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
