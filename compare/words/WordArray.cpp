// SPDX-License-Identifier: MIT
#include "compare/words/WordArray.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace word_storage {

// Grows raw buffers with realloc and, on top of them, keeps a word list whose last word is open:
// bytes are appended to it, and its length follows from the buffer's end. NewWord closes that word
// by storing its length in lens_, or in longs_ from 255 bytes on, and notes the start of every
// 64th word in blocks_. Reading reverses this: ScanStart takes a block's start and adds the
// lengths up to the word. Truncate and pop_back shrink the same tables together, which must
// describe count_ - 1 closed words.
template <class T>
TPodBuffer<T>::TPodBuffer(const TPodBuffer& other) {
    append(other.data_, other.size_);
}

template <class T>
TPodBuffer<T>::~TPodBuffer() {
    std::free(data_);
}

template <class T>
void TPodBuffer<T>::release() noexcept {
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

template <class T>
void TPodBuffer<T>::grow_for(std::size_t extra) {
    if (capacity_ - size_ >= extra) return;
    if (extra > SIZE_MAX / sizeof(T) - size_) throw std::bad_alloc();
    // Grow by half: with realloc moving large blocks by remapping, a smaller
    // step costs little time and keeps the slack small.
    std::size_t next = std::max<std::size_t>(capacity_ + capacity_ / 2, 64);
    next = std::max(next, size_ + extra);
    // When growth by half passes the limit, the exact need is still allowed; the check on extra
    // has shown that it fits.
    if (next > SIZE_MAX / sizeof(T)) next = size_ + extra;
    void* p = std::realloc(data_, next * sizeof(T));
    // A failed realloc leaves the old block in place, so data_ and the sizes still match when this
    // throws.
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    capacity_ = next;
}

template <class T>
void TPodBuffer<T>::append(const T* p, std::size_t n) {
    if (n == 0) return;
    grow_for(n);
    std::memcpy(data_ + size_, p, n * sizeof(T));
    size_ += n;
}

template class TPodBuffer<char>;
template class TPodBuffer<std::uint8_t>;
template class TPodBuffer<std::uint64_t>;

}  // namespace word_storage

std::uint64_t TWordArray::LongLength(std::int64_t i) const noexcept {
    const auto it = std::lower_bound(longs_.begin(), longs_.end(), i,
                                     [](const std::pair<std::int64_t, std::uint64_t>& l,
                                        std::int64_t v) { return l.first < v; });
    // No check for a miss: callers come here only for a word whose byte in lens_ is kLong, and
    // NewWord adds a longs_ entry for exactly those.
    return it->second;
}

std::uint64_t TWordArray::StartOf(std::int64_t i) const noexcept {
    return i == count_ - 1 ? lastStart_ : ScanStart(i);
}

std::uint64_t TWordArray::ScanStart(std::int64_t i) const noexcept {
    const auto block = static_cast<std::size_t>(i) / kBlock;
    std::uint64_t start = blocks_[block];
    for (auto j = static_cast<std::int64_t>(block * kBlock); j < i; ++j) {
        const std::uint8_t l = lens_[static_cast<std::size_t>(j)];
        start += l != kLong ? l : LongLength(j);
    }
    return start;
}

std::string_view TWordArray::operator[](std::int64_t i) const noexcept {
    const std::uint64_t start = StartOf(i);
    return {bytes_.data() + start, static_cast<std::size_t>(LengthOf(i, start))};
}

void TWordArray::push_back(std::string_view w) {
    if (count_ == 0) {
        ResetToOneEmpty();
    } else {
        NewWord();
    }
    AppendToLast(w.data(), w.size());
}

void TWordArray::pop_back() noexcept {
    if (count_ <= 1) {
        clear();
        return;
    }
    // The last word's start is also the byte count without that word, so the pair forms a mark.
    Truncate({count_ - 1, StartOf(count_ - 1)});
}

void TWordArray::clear() noexcept {
    bytes_.clear();
    lens_.clear();
    blocks_.clear();
    longs_.clear();
    lastStart_ = 0;
    count_ = 0;
}

void TWordArray::release() noexcept {
    bytes_.release();
    lens_.release();
    blocks_.release();
    longs_.clear();
    longs_.shrink_to_fit();
    lastStart_ = 0;
    count_ = 0;
}

void TWordArray::ResetToOneEmpty() {
    clear();
    blocks_.push_back(0);
    count_ = 1;
}

void TWordArray::NewWord() {
    const std::uint64_t end = bytes_.size();
    const std::uint64_t length = end - lastStart_;
    // Both tables grow first, so that running out of memory changes nothing.
    lens_.grow_for(1);
    if (lens_.size() % kBlock == kBlock - 1) blocks_.grow_for(1);
    if (length >= kLong) longs_.push_back({count_ - 1, length});
    lens_.push_back(length >= kLong ? kLong : static_cast<std::uint8_t>(length));
    // The new word opens a block of 64: keep its start.
    if (lens_.size() % kBlock == 0) blocks_.push_back(end);
    lastStart_ = end;
    ++count_;
}

void TWordArray::AppendToLast(const char* p, std::size_t n) {
    bytes_.append(p, n);
}

void TWordArray::Truncate(TMark m) noexcept {
    if (m.Count <= 0) {
        clear();
        return;
    }
    const auto stored = static_cast<std::size_t>(m.Count - 1);
    lens_.shrink_to(stored);
    // 63 stored lengths mean 64 words in one block; with 64 the 65th word opens a second: (64 +
    // 64) / 64 = 2.
    blocks_.shrink_to((stored + kBlock) / kBlock);
    while (!longs_.empty() && longs_.back().first >= m.Count - 1) longs_.pop_back();
    count_ = m.Count;
    lastStart_ = ScanStart(count_ - 1);
    bytes_.shrink_to(static_cast<std::size_t>(m.Bytes));
}
