#include "compare/TokenList.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------- TPodBuffer

template <class T>
TPodBuffer<T>::TPodBuffer(const TPodBuffer& other) {
    if (other.size_ == 0) return;
    reserve(other.size_);
    std::memcpy(data_, other.data_, other.size_ * sizeof(T));
    size_ = other.size_;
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
void TPodBuffer<T>::reserve(std::size_t n) {
    if (n <= capacity_) return;
    if (n > SIZE_MAX / sizeof(T)) throw std::bad_alloc();
    void* p = std::realloc(data_, n * sizeof(T));
    if (p == nullptr) throw std::bad_alloc();
    data_ = static_cast<T*>(p);
    capacity_ = n;
}

template <class T>
void TPodBuffer<T>::try_reserve(std::size_t n) noexcept {
    try {
        reserve(n);
    } catch (const std::bad_alloc&) {
        // only a hint: the buffer grows as needed later
    }
}

template <class T>
std::size_t TPodBuffer<T>::NextCapacity(std::size_t extra) const {
    if (extra > SIZE_MAX / sizeof(T) - size_) throw std::bad_alloc();
    const std::size_t need = size_ + extra;
    // Grow by half: with realloc moving large blocks by remapping, a smaller
    // step costs little time and keeps the slack small.
    std::size_t next = capacity_ + capacity_ / 2;
    if (next < 64) next = 64;
    return std::max(next, need);
}

template class TPodBuffer<char>;
template class TPodBuffer<std::uint8_t>;
template class TPodBuffer<std::uint64_t>;

// ---------------------------------------------------------------- TWordArray

std::uint64_t TWordArray::LongLength(std::int64_t i) const noexcept {
    const auto it = std::lower_bound(longs_.begin(), longs_.end(), i,
                                     [](const std::pair<std::int64_t, std::uint64_t>& l,
                                        std::int64_t v) { return l.first < v; });
    return it->second;
}

std::uint64_t TWordArray::StartOf(std::int64_t i) const noexcept {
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

TWordArray::TEndState TWordArray::GrowEnds(TEndState st, std::uint64_t end) {
    // Everything split so far is written back first, so that running out of
    // memory here leaves a whole list behind: its last word ends at end.
    bytes_.resize(static_cast<std::size_t>(end));
    CommitEnds(st);
    lens_.grow_for(1);
    st.Data = lens_.data();
    st.Capacity = lens_.capacity();
    return st;
}

TWordArray::TEndState TWordArray::AddLong(TEndState st, std::uint64_t length) {
    longs_.push_back({static_cast<std::int64_t>(st.Size), length});
    st.Data[st.Size++] = kLong;
    return st;
}

void TWordArray::AddBlock(std::uint64_t start) {
    blocks_.push_back(start);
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
    Truncate({count_ - 1, StartOf(count_ - 1)});
}

void TWordArray::clear() noexcept {
    bytes_.clear();
    lens_.clear();
    blocks_.clear();
    longs_.clear();
    count_ = 0;
}

void TWordArray::release() noexcept {
    bytes_.release();
    lens_.release();
    blocks_.release();
    longs_.clear();
    longs_.shrink_to_fit();
    count_ = 0;
}

void TWordArray::ResetToOneEmpty() {
    clear();
    blocks_.push_back(0);
    count_ = 1;
}

void TWordArray::NewWord() {
    PushEnd(bytes_.size());
}

void TWordArray::AppendToLast(const char* p, std::size_t n) {
    bytes_.grow_for(n);
    if (n != 0) std::memcpy(bytes_.data() + bytes_.size(), p, n);
    bytes_.resize(bytes_.size() + n);
}

void TWordArray::Truncate(TMark m) noexcept {
    if (m.Count <= 0) {
        clear();
        return;
    }
    count_ = m.Count;
    const auto stored = static_cast<std::size_t>(count_ - 1);
    lens_.resize(stored);
    blocks_.resize((stored + kBlock) / kBlock);
    while (!longs_.empty() && longs_.back().first >= count_ - 1) longs_.pop_back();
    bytes_.resize(static_cast<std::size_t>(m.Bytes));
}

// ---------------------------------------------------------------- EInOutError

std::string EInOutError::MessageFor(int code) {
    switch (code) {
        case 2:
            return "File not found";
        case 3:
            return "Invalid filename";
        case 4:
            return "Too many open files";
        case 5:
            return "File access denied";
        case 100:
            return "Read beyond end of file";
        case 101:
            return "Disk full";
        case 106:
            return "Invalid numeric input";
        default:
            return "I/O error " + std::to_string(code);
    }
}

EInOutError::EInOutError(int code) : EInOutError(code, 0, MessageFor(code)) {}

EInOutError::EInOutError(int code, int osError, const std::string& message)
    : std::runtime_error(message), code_(code), osError_(osError) {}

EInOutError EInOutError::FromErrno(int err) {
    int code = 0;
    switch (err) {
        case ENOENT:
            code = 2;
            break;
        case EMFILE:
        case ENFILE:
            code = 4;
            break;
        case EACCES:
        case EPERM:
            code = 5;
            break;
        case ENOSPC:
            code = 101;
            break;
        default:
            // errno values overlap the table's codes (EIO is 5): never reuse its messages.
            return {err, err, "I/O error " + std::to_string(err)};
    }
    return {code, err, MessageFor(code)};
}

// ---------------------------------------------------------------- tokenizer

namespace {

constexpr unsigned char kEofMark = 26;

// Actions of the splitting loop, one per byte value.
enum TAction : std::uint8_t {
    acAppend = ccOrdinary,
    acSingle = ccSingleDelim,
    acMulti = ccMultiDelim,
    acDrop,     // a CR: never part of a word
    acLineEnd,  // LF, in a text file only
};

struct TTokenizer {
    std::uint8_t Action[256];
    std::uint8_t JoinAction;  // the CR that joins two lines of a file
#if defined(__SSE2__)
    bool FastDelims;   // at most four delimiter bytes >= 32: the fast path serves
    __m128i Delim[4];  // unused ones hold byte 0, a control byte anyway
#endif

    TTokenizer(std::string_view single, std::string_view multi, TCharClass control,
               bool fileMode) noexcept {
        std::memset(Action, acAppend, sizeof Action);
        for (unsigned char c : multi) Action[c] = acMulti;
        for (unsigned char c : single) Action[c] = acSingle;
        // Control bytes take the chosen class whatever the sets hold.
        for (int c = 0; c < 32; ++c) Action[c] = control;
        if (control == ccOrdinary) Action[13] = acDrop;
        JoinAction = Action[13];
#if defined(__SSE2__)
        int n = 0;
        for (auto& d : Delim) d = _mm_setzero_si128();
        for (int c = 32; c < 256 && n <= 4; ++c) {
            if (Action[c] == acAppend) continue;
            if (n < 4) Delim[n] = _mm_set1_epi8(static_cast<char>(c));
            ++n;
        }
        FastDelims = n <= 4;
#endif
        if (fileMode) {
            // The line reader removes every CR of a line's content (a lone CR,
            // or the CR of CR LF), and an LF ends the line.
            Action[13] = acDrop;
            Action[10] = acLineEnd;
        }
    }

    /// Splits the CR that joins a line of a file to the next one.
    void FeedJoin(TWordArray& w) const {
        if (JoinAction == acSingle || (JoinAction == acMulti && !w.back().empty())) w.NewWord();
    }

    /// Splits [p, e) into w and returns where it stopped: at e, or in file mode
    /// right after an LF whose next line cannot be seen in [p, e) (or starts
    /// with byte 26), so that the caller tests for the end of the file. Line
    /// ends followed by more bytes of [p, e) are handled here: the joining CR
    /// is split and *lineStart marks the start of the new line.
    const unsigned char* Feed(TWordArray& w, const unsigned char* p, const unsigned char* e,
                              TWordArray::TMark* lineStart = nullptr) const {
        auto& bytes = w.Bytes();
        // Slack for the 16-byte stores of the fast path.
        bytes.grow_for(static_cast<std::size_t>(e - p) + 16);
        char* const base = bytes.data();
        std::size_t out = bytes.size();
        TWordArray::TEndState ends = w.BeginEnds();
        const unsigned char* stop = e;

        // Handles a byte that is not plainly appended; false when Feed must
        // stop after it (an LF whose next line is out of sight).
        auto special = [&](unsigned char c, const unsigned char* next) -> bool {
            switch (Action[c]) {
                case acAppend:
                    base[out++] = static_cast<char>(c);
                    return true;
                case acMulti:
                    // The current word starts at ends.Start: empty while out is there.
                    if (out == ends.Start) return true;
                    [[fallthrough]];
                case acSingle:
                    w.PushEnd(ends, out);
                    return true;
                case acDrop:
                    return true;
                default:  // acLineEnd
                    if (next == e || *next == kEofMark) return false;
                    if (JoinAction == acSingle || (JoinAction == acMulti && out != ends.Start))
                        w.PushEnd(ends, out);
                    *lineStart = {static_cast<std::int64_t>(ends.Size) + 1, out};
                    return true;
            }
        };

#if defined(__SSE2__)
        // Sixteen bytes at a time: find the bytes that are not ordinary (every
        // control byte, and up to four delimiter bytes), copy the runs between
        // them whole. Loads may reach 31 bytes ahead, so stop 32 short of e.
        if (FastDelims) {
            const __m128i c31 = _mm_set1_epi8(31);
            const __m128i d0 = Delim[0], d1 = Delim[1], d2 = Delim[2], d3 = Delim[3];
            while (e - p >= 32) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i m = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, c31), v),  // v <= 31
                                 _mm_cmpeq_epi8(v, d0)),
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, d1), _mm_cmpeq_epi8(v, d2)),
                                 _mm_cmpeq_epi8(v, d3)));
                auto mask = static_cast<unsigned>(_mm_movemask_epi8(m));
                unsigned from = 0;
                while (mask != 0) {
                    const auto k = static_cast<unsigned>(__builtin_ctz(mask));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(base + out),
                                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
                    out += k - from;
                    if (!special(p[k], p + k + 1)) {
                        stop = p + k + 1;
                        goto done;
                    }
                    from = k + 1;
                    mask &= mask - 1;
                }
                _mm_storeu_si128(reinterpret_cast<__m128i*>(base + out),
                                 _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + from)));
                out += 16 - from;
                p += 16;
            }
        }
#endif
        while (p < e) {
            const unsigned char c = *p++;
            if (Action[c] == acAppend) {
                base[out++] = static_cast<char>(c);
            } else if (!special(c, p)) {
                stop = p;
                break;
            }
        }
#if defined(__SSE2__)
    done:
#endif
        w.CommitEnds(ends);
        bytes.resize(out);
        return stop;
    }
};

void RemoveTrailingEmpty(TTokenList& list) noexcept {
    if (list.Words.size() > 0 && list.Words.back().empty()) list.Words.pop_back();
}

class TFdSource final : public TByteSource {
public:
    TFdSource(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
    ~TFdSource() override {
        if (fd_ >= 0) ::close(fd_);
    }
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        for (;;) {
            const ssize_t r = ::read(fd_, buf, n);
            if (r >= 0) return r;
            if (errno != EINTR) return -errno;
        }
    }
    int Close() override {
        const int fd = std::exchange(fd_, -1);
        // No retry on EINTR: the descriptor is gone either way.
        return ::close(fd) == 0 ? 0 : errno;
    }
    std::uint64_t SizeHint() const override { return size_; }

private:
    int fd_;
    std::uint64_t size_;
};

}  // namespace

void TokenListAddText(TTokenList& List, std::string_view Text, std::string_view SingleDelims,
                      std::string_view MultiDelims, TCharClass ControlClass) {
    TWordArray& words = List.Words;
    if (words.empty()) words.ResetToOneEmpty();
    // A text that lies in the list's own bytes would move when they grow.
    std::string copy;
    const char* bytes = words.Bytes().data();
    if (bytes != nullptr && Text.data() >= bytes &&
        Text.data() < bytes + words.Bytes().capacity()) {
        copy.assign(Text);
        Text = copy;
    }
    const TTokenizer tk(SingleDelims, MultiDelims, ControlClass, false);
    const auto* p = reinterpret_cast<const unsigned char*>(Text.data());
    tk.Feed(words, p, p + Text.size());
}

void TokenListFromString(TTokenList& List, std::string_view Text, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass) {
    List.Words.ResetToOneEmpty();
    List.Name = std::string(Name);
    TokenListAddText(List, Text, SingleDelims, MultiDelims, ControlClass);
    RemoveTrailingEmpty(List);
}

std::string_view FileNamePart(std::string_view path) noexcept {
    const auto pos = path.find_last_of("\\:");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

bool TokenListFromSource(TTokenList& List, TByteSource& Source, std::string_view Name,
                         std::string_view SingleDelims, std::string_view MultiDelims,
                         TCharClass ControlClass, std::size_t BlockSize) {
    struct TCloser {
        TByteSource& src;
        bool open = true;
        int Close() {
            open = false;
            return src.Close();
        }
        ~TCloser() {
            if (open) src.Close();
        }
    } closer{Source};

    const TTokenizer tk(SingleDelims, MultiDelims, ControlClass, true);
    TWordArray& words = List.Words;
    words.ResetToOneEmpty();
    List.Name = std::string(Name);
    // The words never hold more bytes than the file: reserving that much up
    // front spares every copy, and untouched pages cost no memory.
    if (Source.SizeHint() != 0) words.ReserveBytes(static_cast<std::size_t>(Source.SizeHint()));

    BlockSize = std::max<std::size_t>(BlockSize, 1);
    std::unique_ptr<char[]> block(new char[BlockSize]);
    const auto* buf = reinterpret_cast<const unsigned char*>(block.get());
    const unsigned char* p = buf;
    const unsigned char* e = buf;
    bool atEnd = false;  // a read returned 0: no byte is left

    // Refills the block: 1 with bytes, 0 at the end, or minus an errno value.
    auto refill = [&]() -> std::ptrdiff_t {
        if (atEnd) return 0;
        const std::ptrdiff_t r = Source.Read(block.get(), BlockSize);
        if (r < 0) return r;
        if (r == 0) {
            atEnd = true;
            return 0;
        }
        p = buf;
        e = buf + r;
        return 1;
    };

    TWordArray::TMark lineStart = words.Mark();
    // The end-of-file test: no byte left, or byte 26 where a line begins. A
    // failed test leaves the line just read unsplit.
    auto atEndOfFile = [&]() -> bool {
        if (p == e) {
            const std::ptrdiff_t r = refill();
            if (r < 0) {
                words.Truncate(lineStart);
                closer.Close();
                throw EInOutError::FromErrno(static_cast<int>(-r));
            }
            if (r == 0) return true;
        }
        return *p == kEofMark;
    };

    if (!atEndOfFile()) {
        for (;;) {
            if (p == e) {
                const std::ptrdiff_t r = refill();
                if (r < 0) {
                    // A failed line read: the line is not split.
                    words.Truncate(lineStart);
                    return false;  // the closer closes the source
                }
                if (r == 0) break;  // the last line has no line end
            }
            // Feed splits whole lines and their joins while the next line's
            // first byte is at hand; it stops after an LF where it is not.
            const unsigned char* stop = tk.Feed(words, p, e, &lineStart);
            const bool lineEnd = stop != p && stop[-1] == 10;
            p = stop;
            if (lineEnd) {
                if (atEndOfFile()) break;
                tk.FeedJoin(words);
                lineStart = words.Mark();
            }
        }
    }
    if (const int err = closer.Close(); err != 0) {
        throw EInOutError::FromErrno(err);
    }
    RemoveTrailingEmpty(List);
    return true;
}

namespace {

/// Opens a regular file for reading: its descriptor and size, or -1. A FIFO or
/// a device could block or never end; such a path is not even opened (opening
/// a device can act on it), and the non-blocking open and the second test
/// cover a swap in between.
int OpenRegularFile(const std::string& path, std::uint64_t& size) {
    if (path.empty() || path.find('\0') != std::string::npos) return -1;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<std::uint64_t>(st.st_size);
    return fd;
}

}  // namespace

bool TokenListFromFile(TTokenList& List, const std::string& FileName, std::string_view SingleDelims,
                       std::string_view MultiDelims, TCharClass ControlClass) {
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(FileName, size);
    if (fd < 0) return false;
    TFdSource src(fd, size);
    return TokenListFromSource(List, src, FileNamePart(FileName), SingleDelims, MultiDelims,
                               ControlClass);
}

bool ReadFileBytes(const std::string& FileName, std::string& Bytes) {
    std::uint64_t size = 0;
    const int fd = OpenRegularFile(FileName, size);
    if (fd < 0) return false;
    TFdSource src(fd, size);
    Bytes.clear();
    char buf[1 << 16];
    for (;;) {
        const std::ptrdiff_t r = src.Read(buf, sizeof buf);
        if (r == 0) break;
        if (r < 0) throw EInOutError::FromErrno(static_cast<int>(-r));
        Bytes.append(buf, static_cast<std::size_t>(r));
    }
    if (const int err = src.Close(); err != 0) throw EInOutError::FromErrno(err);
    return true;
}
