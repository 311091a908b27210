// SPDX-License-Identifier: MIT
#pragma once
// The files that a judge writes: testlib's result file and the problem
// package's judgemessage.txt. Only a regular file is written: opening a FIFO
// must not wait for a reader, and a device is not a result.

#include <memory>
#include <string>
#include <string_view>

class TResultFile {
public:
    /// Opens Path for writing, created or emptied; nullptr with the platform's
    /// code (kNotARegularFile for a FIFO, a device or a folder) in Error.
    [[nodiscard]] static std::unique_ptr<TResultFile> Open(const std::string& Path, int& Error);
    virtual ~TResultFile() = default;
    /// Writes all of Bytes: 0, or the platform's code.
    virtual int Write(std::string_view Bytes) = 0;
    /// 0, or the platform's code.
    virtual int Close() = 0;
};
