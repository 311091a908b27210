// SPDX-License-Identifier: MIT
#pragma once
// The splitting of bytes into words, written once: a reader that hands out
// the words of a text or a text file one at a time, in constant memory, to
// whatever consumes them (a stored list, a streaming comparison, a printer),
// or only counts them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// Class of one byte for the tokenizer.
enum TCharClass : std::uint8_t { ccOrdinary = 0, ccSingleDelim = 1, ccMultiDelim = 2 };

/// The delimiter settings of one splitting.
struct TSplitSettings {
    std::string_view SingleDelims;
    std::string_view MultiDelims;
    TCharClass ControlClass = ccMultiDelim;
};

/// How bytes are read: as one string, or as a text file with its line rules
/// (lines joined by single CRs, byte 26 at a line start ends the file).
enum class TTextMode : std::uint8_t { String, File };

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

namespace split {
struct TByteClasses;
struct TCountState;
}  // namespace split

/// Hands out the words of a text or a text file in order, one block of input
/// at a time: a word lying whole in a block is handed out in place, one that
/// crosses blocks (or a dropped CR) is gathered first.
///
/// The words are those of the finished list: the trailing-empty rule applies
/// unless KeepLastEmpty. In a file, a read failing inside a line ends the words
/// early (Failed()); the list then holds the words up to the start of that
/// line and LineStartWord() as its last word. A read failing where a line
/// begins, or a failed close, raises EInOutError.
class TWordReader {
public:
    static constexpr std::size_t kDefaultBlock = 256 * 1024;

    /// Reads Source to its end and closes it on every way out.
    TWordReader(const TSplitSettings& Settings, TTextMode Mode, TByteSource& Source,
                std::size_t BlockSize = kDefaultBlock);
    /// Splits Text as a string, continuing Prefix as the current word.
    TWordReader(const TSplitSettings& Settings, std::string_view Text, std::string_view Prefix = {},
                bool KeepLastEmpty = false);
    ~TWordReader();
    TWordReader(const TWordReader&) = delete;
    TWordReader& operator=(const TWordReader&) = delete;

    /// The next word, valid until the next call; false when there is none.
    bool Next(std::string_view& Word);
    /// Counts the words left without handing them out; returns Count() at the end.
    std::int64_t CountRest();
    /// Words handed out or counted so far.
    [[nodiscard]] std::int64_t Count() const noexcept { return count_; }
    /// A read failed inside a line: the words ended early (file mode).
    [[nodiscard]] bool Failed() const noexcept { return state_ == TState::Failed; }
    /// ... the platform's error code of that read.
    [[nodiscard]] int ReadError() const noexcept { return readError_; }

    /// The number of line starts so far: it changes between two words when a
    /// line began between them.
    [[nodiscard]] std::uint64_t LineStarts() const noexcept { return lineStarts_; }
    /// Words completed before the last line start.
    [[nodiscard]] std::int64_t WordsAtLineStart() const noexcept { return wordsAtLineStart_; }
    /// The current word as it stood at the last line start (empty unless
    /// control bytes are ordinary, when a word continues across lines).
    [[nodiscard]] std::string_view LineStartWord() const noexcept;
    /// The close failed: the raise kept back the last word, HeldWord().
    [[nodiscard]] bool CloseFailed() const noexcept { return closeFailed_; }
    [[nodiscard]] std::string_view HeldWord() const noexcept { return held_; }

    /// Skips the longest stretch at which this reader and Other, both just past
    /// a word and both of file mode with the same settings, read the same bytes
    /// (within the blocks at hand), up to a point where a word ends. Each gets
    /// the same words there; none is handed out. Numeric: stop short of any word
    /// with an exponent or of 4,000 bytes or more, which alone could overflow.
    /// Line starts inside the stretch count as usual.
    struct TSkipped {
        std::int64_t Words = 0, NonEmpty = 0;
        /// Of those, the ones before the last line start in the stretch.
        std::int64_t WordsAtLineStart = 0, NonEmptyAtLineStart = 0;
        std::uint64_t LineStarts = 0;
    };
    [[nodiscard]] TSkipped SkipSame(TWordReader& Other, bool Numeric);

private:
    enum class TState : std::uint8_t { Reading, Done, Failed };

    void Init(const TSplitSettings& Settings, TTextMode Mode);
    bool LoadSegment();
    /// The next block of the input: its size (data set), 0 at the end, or
    /// minus the platform's error code.
    std::ptrdiff_t ReadBlock(const unsigned char*& data);
    void ComputeMasks();
    [[nodiscard]] std::uint64_t MaskAt(std::size_t window);
    void Spill(const unsigned char* end);
    void Deliver(std::string_view& word, const unsigned char* end);
    bool JoinLines(std::string_view& word, const unsigned char* contentEnd,
                   const unsigned char* next);
    void StartLine() noexcept;
    void SavePrefix();
    bool Finish(std::string_view& word, const unsigned char* end);
    void CloseSource();
    [[nodiscard]] bool WordEmpty(const unsigned char* end) const noexcept {
        return spill_.empty() && end == wordStart_;
    }
    void SeekInSegment(const unsigned char* at);
    [[nodiscard]] bool ClearForSkip() const noexcept;

    std::unique_ptr<split::TByteClasses> classes_;
    bool file_ = false;
    bool keepLastEmpty_ = false;

    // Input: a source read into buf_, or a text at hand.
    TByteSource* source_ = nullptr;
    bool sourceOpen_ = false;
    std::unique_ptr<unsigned char[]> buf_;
    std::size_t blockSize_ = kDefaultBlock;
    const unsigned char* text_ = nullptr;
    std::size_t textLeft_ = 0;

    // The segment at hand and the masks of its bytes that are not plainly
    // appended, made 64 windows of 64 bytes at a time as the reading gets there.
    static constexpr std::size_t kMaskChunk = 64;
    const unsigned char* seg_ = nullptr;
    const unsigned char* segEnd_ = nullptr;
    std::uint64_t masks_[kMaskChunk] = {};
    std::size_t maskChunk_ = SIZE_MAX;
    std::size_t windows_ = 0;
    std::size_t window_ = 0;
    std::uint64_t bits_ = 0;
    const unsigned char* expAt_ = nullptr;         // the segment's next 'e' or 'E', for SkipSame
    const unsigned char* noSkipBefore_ = nullptr;  // SkipSame gave up on the segment before here

    // The current word: spill_, then the bytes from wordStart_ in the segment.
    const unsigned char* wordStart_ = nullptr;
    std::string spill_;
    std::string out_;  // a gathered word handed out
    std::string held_;

    bool atFileStart_ = true;
    bool pendingLf_ = false;         // the segment ended with an LF whose join waits
    bool pendingLineStart_ = false;  // a line began after the word just handed out
    std::uint64_t lineStarts_ = 0;
    std::int64_t wordsAtLineStart_ = 0;
    std::size_t prefixLen_ = 0;  // the line-start word, still at the front of spill_
    std::string lineStartWord_;

    std::int64_t count_ = 0;
    bool closeFailed_ = false;
    int readError_ = 0;
    TState state_ = TState::Reading;
};

/// Counts the words of Source, read as Mode says; Failed tells whether a
/// read failed inside a line (the count is then that of the shortened list).
/// Raises EInOutError as TWordReader does.
[[nodiscard]] std::int64_t CountWords(const TSplitSettings& Settings, TTextMode Mode,
                                      TByteSource& Source, bool* Failed = nullptr);
