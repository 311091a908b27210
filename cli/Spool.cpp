// SPDX-License-Identifier: MIT
#include "cli/Spool.h"

#include "cli/Command.h"
#include "compare/files/InOutError.h"
#include "compare/files/ReadBuffer.h"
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
    // On a page, as the readers' blocks: the kernel copies into it and out of it.
    const TReadBuffer buf(TReadBuffer::kDefaultBlock);
    char* const data = reinterpret_cast<char*>(buf.Data());
    for (;;) {
        const std::ptrdiff_t r = In.Read(data, buf.Size());
        if (r < 0) {
            const int error = static_cast<int>(-r);
            throw EFileError{Path, WithReason(EInOutError::FromOsError(error).what(), error)};
        }
        if (r == 0) break;
        file_.Append(data, static_cast<std::size_t>(r));
    }
    (void)In.Close();
}

std::unique_ptr<TByteSource> TSpool::Open() const {
    return std::make_unique<TSpoolSource>(file_);
}
