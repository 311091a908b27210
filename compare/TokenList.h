#pragma once
// Word lists and the tokenizer: splitting texts and text files into words.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// Class of one byte for the tokenizer.
enum TCharClass : std::uint8_t { ccOrdinary = 0, ccSingleDelim = 1, ccMultiDelim = 2 };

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

    /// Makes room for at least n elements; throws std::bad_alloc.
    void reserve(std::size_t n);
    /// Like reserve, but quietly keeps the old capacity when memory is short.
    void try_reserve(std::size_t n) noexcept;
    /// Makes room for extra more elements, growing geometrically.
    void grow_for(std::size_t extra) {
        if (capacity_ - size_ < extra) reserve(NextCapacity(extra));
    }
    void push_back(T v) {
        if (size_ == capacity_) reserve(NextCapacity(1));
        data_[size_++] = v;
    }
    /// Sets the size; growing leaves the new elements uninitialised.
    void resize(std::size_t n) {
        if (n > capacity_) reserve(n);
        size_ = n;
    }
    void clear() noexcept { size_ = 0; }
    void release() noexcept;

private:
    [[nodiscard]] std::size_t NextCapacity(std::size_t extra) const;

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

/// The words of a list, stored compactly: all bytes in one buffer, and for
/// every word but the last (which ends where the buffer ends) its length in
/// one byte, with longer lengths kept apart. The start of every 64th word is
/// kept too, so a word is found by adding at most 63 lengths; walking the
/// words in order costs nothing extra. A word costs about a byte besides its
/// own bytes: a loaded file takes little more than its size.
class TWordArray {
public:
    [[nodiscard]] std::int64_t size() const noexcept { return count_; }
    [[nodiscard]] bool empty() const noexcept { return count_ == 0; }
    /// Word i, 0 <= i < size(); valid until the array changes.
    [[nodiscard]] std::string_view operator[](std::int64_t i) const noexcept;
    [[nodiscard]] std::string_view back() const noexcept { return (*this)[count_ - 1]; }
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

    /// Starts a new, empty current word.
    void NewWord();
    /// Appends bytes to the current (last) word; needs at least one word.
    void AppendToLast(const char* p, std::size_t n);
    /// Hint: the words will hold about n bytes in all.
    void ReserveBytes(std::size_t n) noexcept { bytes_.try_reserve(n); }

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
        const TWordArray* a_;
        std::int64_t i_;
        std::uint64_t start_;
    };
    [[nodiscard]] const_iterator begin() const { return {this, 0, 0}; }
    [[nodiscard]] const_iterator end() const { return {this, count_, bytes_.size()}; }

    /// Fast path for the tokenizer: the byte buffer.
    TPodBuffer<char>& Bytes() noexcept { return bytes_; }
    /// Ends the current word at byte offset end (the current buffer size) and starts a new one.
    void PushEnd(std::uint64_t end) {
        TEndState st = BeginEnds();
        PushEnd(st, end);
        CommitEnds(st);
    }

    /// The length table's state, held in locals by the tokenizer: it stores
    /// bytes through char pointers, which the compiler must assume may alias
    /// any member, so members would be reloaded after every byte.
    struct TEndState {
        std::uint8_t* Data;
        std::size_t Size;  // lengths stored: the count of words less one
        std::size_t Capacity;
        std::uint64_t Start;  // where the current word starts
    };
    /// Needs at least one word.
    [[nodiscard]] TEndState BeginEnds() noexcept {
        return {lens_.data(), lens_.size(), lens_.capacity(), StartOf(count_ - 1)};
    }
    /// Writes the state back; nothing else may touch the array in between.
    void CommitEnds(const TEndState& st) noexcept {
        lens_.resize(st.Size);
        count_ = static_cast<std::int64_t>(st.Size) + 1;
    }
#if defined(__GNUC__)
    [[gnu::always_inline]]
#endif
    void
    PushEnd(TEndState& st, std::uint64_t end) {
        if (st.Size == st.Capacity) st = GrowEnds(st, end);
        const std::uint64_t length = end - st.Start;
        if (length >= kLong) {
            st = AddLong(st, length);
        } else {
            st.Data[st.Size++] = static_cast<std::uint8_t>(length);
        }
        st.Start = end;
        // The new word opens a block of 64: keep its start.
        if ((st.Size & (kBlock - 1)) == 0) AddBlock(end);
    }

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
    [[nodiscard]] TEndState GrowEnds(TEndState st, std::uint64_t end);
    [[nodiscard]] TEndState AddLong(TEndState st, std::uint64_t length);
    void AddBlock(std::uint64_t start);

    TPodBuffer<char> bytes_;
    TPodBuffer<std::uint8_t> lens_;     // count_ - 1 entries
    TPodBuffer<std::uint64_t> blocks_;  // start of word 64 * k, for every k with such a word
    std::vector<std::pair<std::int64_t, std::uint64_t>> longs_;  // (word, length), in word order
    std::int64_t count_ = 0;
};

/// One word list.
struct TTokenList {
    TWordArray Words;
    std::string Name;
    /// The number of words (64-bit: a runaway program writes more than 2^31).
    [[nodiscard]] std::int64_t Count() const noexcept { return Words.size(); }
};

/// The I/O error of the file loading, with the code and the message of the table.
class EInOutError : public std::runtime_error {
public:
    /// The error with a code of the table and its message.
    explicit EInOutError(int code);
    /// The error for a platform error number: the table's code and message where
    /// the meaning matches, else the number itself with "I/O error %d".
    [[nodiscard]] static EInOutError FromErrno(int err);
    /// The code: the table's code where the platform's error has one, else the platform's.
    [[nodiscard]] int Code() const noexcept { return code_; }
    /// The platform's own error number (errno), 0 when there is none.
    [[nodiscard]] int OsError() const noexcept { return osError_; }
    /// The message of a code of the table ("I/O error %d" for any other).
    [[nodiscard]] static std::string MessageFor(int code);

private:
    EInOutError(int code, int osError, const std::string& message);
    int code_;
    int osError_;
};

/// Splits Text and appends its words to List, continuing its current (last) word;
/// a list without words gets an empty one to continue. Text may be a word of List.
void TokenListAddText(TTokenList& List, std::string_view Text, std::string_view SingleDelims,
                      std::string_view MultiDelims, TCharClass ControlClass);

/// Replaces the words of List by those of Text and sets its Name.
void TokenListFromString(TTokenList& List, std::string_view Text, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass);

/// Fills List from a text file. False when the open fails (List untouched) or
/// a line cannot be read (List partly filled); EInOutError when the end-of-file
/// test or the close fails. Only regular files are opened.
[[nodiscard]] bool TokenListFromFile(TTokenList& List, const std::string& FileName,
                                     std::string_view SingleDelims, std::string_view MultiDelims,
                                     TCharClass ControlClass);

/// A whole file's bytes, unsplit: false when it cannot be opened (only regular
/// files, as TokenListFromFile); EInOutError when a read or the close fails.
[[nodiscard]] bool ReadFileBytes(const std::string& FileName, std::string& Bytes);

/// The display name of a path: the text after its last backslash or colon.
[[nodiscard]] std::string_view FileNamePart(std::string_view path) noexcept;

/// Where the loader gets its bytes; a seam through which tests make reads fail.
class TByteSource {
public:
    virtual ~TByteSource() = default;
    /// Reads up to n bytes: the count, 0 at the end, or minus an errno value.
    virtual std::ptrdiff_t Read(char* buf, std::size_t n) = 0;
    /// Closes the source: 0, or an errno value.
    virtual int Close() = 0;
    /// The expected size in bytes, or 0 when unknown.
    [[nodiscard]] virtual std::uint64_t SizeHint() const { return 0; }
};

/// The loading of TokenListFromFile after a successful open: reads Source to
/// its end as a text file and splits it. Closes Source on every way out.
[[nodiscard]] bool TokenListFromSource(TTokenList& List, TByteSource& Source, std::string_view Name,
                                       std::string_view SingleDelims, std::string_view MultiDelims,
                                       TCharClass ControlClass, std::size_t BlockSize = 256 * 1024);
