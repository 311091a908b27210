// SPDX-License-Identifier: MIT
#pragma once
// Standard input kept for a second reading: words counts a file, then reads
// it again for its words. The temporary file is the platform's, one file per
// platform (SpoolPosix.cpp, SpoolWindows.cpp).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "compare/files/ByteSource.h"

namespace detail {

/// The platform's temporary file behind a spool: it has no name left once it
/// is made (or goes with its handle), so nothing stays behind however the
/// program ends.
class TSpoolFile {
public:
    /// Makes the file in the system's temporary folder; EFileError for Path
    /// when it cannot.
    explicit TSpoolFile(const std::string& Path);
    ~TSpoolFile();
    TSpoolFile(const TSpoolFile&) = delete;
    TSpoolFile& operator=(const TSpoolFile&) = delete;

    /// Appends all of Bytes; EFileError for Path when it cannot.
    void Append(const char* Bytes, std::size_t Size);
    /// Reads at Offset: the count read, 0 at the end, or minus the platform's error code.
    [[nodiscard]] std::ptrdiff_t ReadAt(char* Buf, std::size_t Size, std::uint64_t Offset) const;

private:
    std::string path_;  // the file it stands for, for the messages
    std::string dir_;   // the temporary folder, for the messages
    std::intptr_t handle_ = -1;
};

}  // namespace detail

/// A temporary copy of a source, read from its start at each Open.
class TSpool {
public:
    /// Copies In to its end, then closes it; EFileError for Path when the
    /// reading or the copy fails.
    TSpool(const std::string& Path, TByteSource& In);
    /// A new reading of the copy from its start; it lives no longer than the spool.
    [[nodiscard]] std::unique_ptr<TByteSource> Open() const;

private:
    detail::TSpoolFile file_;
};
