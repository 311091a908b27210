// SPDX-License-Identifier: MIT
#include "cli/Spool.h"

#include <vector>

#include "cli/Command.h"
#include "compare/files/InOutError.h"
#include "compare/files/SystemError.h"

namespace {

/// One reading of a spool from its start.
class TSpoolSource final : public TByteSource {
public:
    // The source keeps only a reference to the file, so the TSpool that made it must outlive it.
    explicit TSpoolSource(const detail::TSpoolFile& file) : file_(file) {}
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        // Each source has its own offset, so one reading never moves another. The end (0) and
        // errors (negative) leave the offset where it was.
        const std::ptrdiff_t r = file_.ReadAt(buf, n, offset_);
        if (r > 0) offset_ += static_cast<std::uint64_t>(r);
        return r;
    }
    // The file belongs to the spool, so it stays open for the next Open.
    int Close() override { return 0; }

private:
    const detail::TSpoolFile& file_;
    std::uint64_t offset_ = 0;
};

}  // namespace

TSpool::TSpool(const std::string& Path, TByteSource& In) : file_(Path) {
    std::vector<char> buf(1 << 16);
    for (;;) {
        const std::ptrdiff_t r = In.Read(buf.data(), buf.size());
        // A negative count is minus the system's error code; Path, not the temporary file, is
        // named in the message.
        if (r < 0) {
            const int error = static_cast<int>(-r);
            throw EFileError{Path, WithReason(EInOutError::FromOsError(error).what(), error)};
        }
        // Only 0 means the end: a read shorter than the buffer is appended and the loop goes on.
        if (r == 0) break;
        file_.Append(buf.data(), static_cast<std::size_t>(r));
    }
    (void)In.Close();
}

std::unique_ptr<TByteSource> TSpool::Open() const {
    return std::make_unique<TSpoolSource>(file_);
}
