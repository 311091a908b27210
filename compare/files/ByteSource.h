// SPDX-License-Identifier: MIT
#pragma once
// The one seam between reading and where the bytes come from: files, standard
// input, strings in tests, sources that fail on purpose.

#include <cstddef>
#include <cstdint>

/// Where bytes come from; a seam through which tests make reads fail.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    /// Reads up to n bytes: the count, 0 at the end, or minus the platform's error code.
    virtual std::ptrdiff_t Read(char* buf, std::size_t n) = 0;
    /// Closes the source: 0, or the platform's error code.
    virtual int Close() = 0;
    /// The expected size in bytes, or 0 when unknown.
    [[nodiscard]] virtual std::uint64_t SizeHint() const { return 0; }
    /// Whether the file changed between the opening and the closing: it grew,
    /// was cut, written or replaced while it was read.
    [[nodiscard]] virtual bool Changed() const { return false; }
};
