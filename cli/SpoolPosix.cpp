// SPDX-License-Identifier: MIT
// The spool's temporary file on POSIX systems: in $TMPDIR (else /tmp),
// unlinked as soon as it is made.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "cli/Command.h"
#include "cli/Spool.h"
#include "compare/files/SystemError.h"

namespace detail {

TSpoolFile::TSpoolFile(const std::string& Path) : path_(Path) {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    dir_ = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    // mkostemp writes the real name over the X's in place, so the string must be writable, and
    // unlink then gets the finished name.
    std::string name = dir_ + "/shodovac-XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        throw EFileError{path_, WithReason("cannot make a temporary file in " + dir_, errno)};
    ::unlink(name.c_str());
    // The unlinked file lives on until this descriptor is closed.
    handle_ = fd;
}

TSpoolFile::~TSpoolFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// write may take only a part. With Size 65536 and 40000 bytes taken, the next call starts at Bytes
// + 40000 with 25536 left.
void TSpoolFile::Append(const char* Bytes, std::size_t Size) {
    for (std::size_t done = 0; done < Size;) {
        const ssize_t w = ::write(static_cast<int>(handle_), Bytes + done, Size - done);
        if (w < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so ENOSPC is reported; going on instead could loop
        // forever.
        if (w <= 0)
            throw EFileError{path_, WithReason("cannot write a temporary file in " + dir_,
                                               w < 0 ? errno : ENOSPC)};
        done += static_cast<std::size_t>(w);
    }
}

std::ptrdiff_t TSpoolFile::ReadAt(char* Buf, std::size_t Size, std::uint64_t Offset) const {
    for (;;) {
        // pread takes its position from Offset and leaves the descriptor's own alone, so readings
        // can share one descriptor.
        const ssize_t r = ::pread(static_cast<int>(handle_), Buf, Size, static_cast<off_t>(Offset));
        if (r >= 0) return r;
        if (errno != EINTR) return -errno;
    }
}

}  // namespace detail
