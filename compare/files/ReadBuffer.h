// SPDX-License-Identifier: MIT
#pragma once
// The one buffer that a reader reads its blocks into, for the word reader and
// the judges' reader alike: its default size, and its start on a page. The
// kernel's copy from the page cache runs several times slower into a
// destination a few bytes past a page boundary (what operator new gives) than
// into one on it, and that copy is a large part of a check's time.

#include <cstddef>
#include <new>

class TReadBuffer {
public:
    /// The block that a reader asks its source for at a time.
    static constexpr std::size_t kDefaultBlock = 256 * 1024;
    /// Where a buffer starts: a page, which is also a whole number of vectors.
    static constexpr std::size_t kAlignment = 4096;

    /// A buffer of Size bytes (at least 1), on a page.
    explicit TReadBuffer(std::size_t Size)
        : size_(Size > 0 ? Size : 1),
          data_(static_cast<unsigned char*>(::operator new(size_, std::align_val_t{kAlignment}))) {}
    ~TReadBuffer() { ::operator delete(data_, std::align_val_t{kAlignment}); }
    TReadBuffer(const TReadBuffer&) = delete;
    TReadBuffer& operator=(const TReadBuffer&) = delete;

    [[nodiscard]] unsigned char* Data() const noexcept { return data_; }
    [[nodiscard]] std::size_t Size() const noexcept { return size_; }
    unsigned char& operator[](std::size_t i) const noexcept { return data_[i]; }

private:
    std::size_t size_;
    unsigned char* data_;
};
