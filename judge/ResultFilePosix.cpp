// SPDX-License-Identifier: MIT
// The result files on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "compare/files/SystemError.h"
#include "judge/ResultFile.h"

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
        Error = errno == ENXIO ? kNotARegularFile : errno;
        return nullptr;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Error = S_ISREG(st.st_mode) ? errno : kNotARegularFile;
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if ((flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) || ::ftruncate(fd, 0) != 0) {
        Error = errno;
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<TFdFile>(fd);
}
