// SPDX-License-Identifier: MIT
#pragma once
// The storage of a word list: every word's bytes in one buffer and a
// one-byte length per word, so that a stored list takes little more than
// the bytes of its words.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace word_storage {

/// Growable array of trivially copyable values on malloc/realloc, so that large
/// arrays grow in place (mremap) instead of being copied at twice their size.
template <class T>
class TPodBuffer {
public:
    TPodBuffer() noexcept = default;
    TPodBuffer(const TPodBuffer& other);
    TPodBuffer(TPodBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    TPodBuffer& operator=(TPodBuffer other) noexcept {
        swap(other);
        return *this;
    }
    ~TPodBuffer();

    void swap(TPodBuffer& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }
    [[nodiscard]] T* data() noexcept { return data_; }
    [[nodiscard]] const T* data() const noexcept { return data_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    const T& operator[](std::size_t i) const noexcept { return data_[i]; }

    /// Makes room for extra more elements, growing geometrically; throws std::bad_alloc.
    void grow_for(std::size_t extra);
    void push_back(T v) {
        if (size_ == capacity_) grow_for(1);
        data_[size_++] = v;
    }
    /// Sets a size no larger than the current one.
    void shrink_to(std::size_t n) noexcept { size_ = n < size_ ? n : size_; }
    /// Appends n elements from p.
    void append(const T* p, std::size_t n);
    void clear() noexcept { size_ = 0; }
    void release() noexcept;

private:
    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace word_storage

/// The words of a list, stored compactly: all bytes in one buffer, and for
/// every word but the last (which ends where the buffer ends) its length in
/// one byte, with longer lengths kept apart. The start of every 64th word is
/// kept too, so a word is found by adding at most 63 lengths; walking the
/// words in order costs nothing extra.
class TWordArray {
public:
    [[nodiscard]] std::int64_t size() const noexcept { return count_; }
    [[nodiscard]] bool empty() const noexcept { return count_ == 0; }
    /// Word i, 0 <= i < size(); valid until the array changes.
    [[nodiscard]] std::string_view operator[](std::int64_t i) const noexcept;
    [[nodiscard]] std::string_view back() const noexcept { return (*this)[count_ - 1]; }
    /// Whether p points into the words' bytes (which move as the array grows).
    [[nodiscard]] bool Holds(const void* p) const noexcept {
        const char* c = static_cast<const char*>(p);
        return c != nullptr && bytes_.data() != nullptr && c >= bytes_.data() &&
               c < bytes_.data() + bytes_.capacity();
    }
    /// Total bytes of all words.
    [[nodiscard]] std::uint64_t ByteCount() const noexcept { return bytes_.size(); }

    /// Appends w as a new word.
    void push_back(std::string_view w);
    /// Removes the last word.
    void pop_back() noexcept;
    void clear() noexcept;
    /// Drops all words and frees the memory.
    void release() noexcept;
    /// Replaces the content by one empty word, the start of every splitting.
    void ResetToOneEmpty();

    /// Starts a new, empty current word; needs at least one word.
    void NewWord();
    /// Appends bytes to the current (last) word; needs at least one word.
    void AppendToLast(const char* p, std::size_t n);

    /// A point to which the array can be cut back (see Truncate).
    struct TMark {
        std::int64_t Count;
        std::uint64_t Bytes;
    };
    [[nodiscard]] TMark Mark() const noexcept { return {count_, bytes_.size()}; }
    /// Returns to an earlier mark, as if nothing had been added since.
    void Truncate(TMark m) noexcept;

    /// Walks the words in order, each step in constant time.
    class const_iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        const_iterator() = default;
        const_iterator(const TWordArray* a, std::int64_t i, std::uint64_t start)
            : a_(a), i_(i), start_(start) {}
        std::string_view operator*() const {
            return {a_->bytes_.data() + start_, static_cast<std::size_t>(a_->LengthOf(i_, start_))};
        }
        const_iterator& operator++() {
            start_ += a_->LengthOf(i_, start_);
            ++i_;
            return *this;
        }
        /// The position of the word, from 0.
        [[nodiscard]] std::int64_t Index() const noexcept { return i_; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const TWordArray* a_ = nullptr;
        std::int64_t i_ = 0;
        std::uint64_t start_ = 0;
    };
    [[nodiscard]] const_iterator begin() const { return {this, 0, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, count_, bytes_.size()}; }

private:
    static constexpr std::uint8_t kLong = 255;  // the length is kept in longs_
    static constexpr std::size_t kBlock = 64;

    [[nodiscard]] std::uint64_t LongLength(std::int64_t i) const noexcept;
    /// The length of word i, which starts at start.
    [[nodiscard]] std::uint64_t LengthOf(std::int64_t i, std::uint64_t start) const noexcept {
        if (i == count_ - 1) return bytes_.size() - start;
        const std::uint8_t l = lens_[static_cast<std::size_t>(i)];
        return l != kLong ? l : LongLength(i);
    }
    [[nodiscard]] std::uint64_t StartOf(std::int64_t i) const noexcept;
    /// The start of word i from its block's start and the lengths before it.
    [[nodiscard]] std::uint64_t ScanStart(std::int64_t i) const noexcept;

    word_storage::TPodBuffer<char> bytes_;
    word_storage::TPodBuffer<std::uint8_t> lens_;     // count_ - 1 entries
    word_storage::TPodBuffer<std::uint64_t> blocks_;  // start of word 64 * k, for every such word
    std::vector<std::pair<std::int64_t, std::uint64_t>> longs_;  // (word, length), in word order
    std::uint64_t lastStart_ = 0;                                // where the last word starts
    std::int64_t count_ = 0;
};
