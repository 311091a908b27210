// SPDX-License-Identifier: MIT
#pragma once
// The splitting of bytes into words, written once: a reader that hands out
// the words of a text or a text file in order, in pieces, in constant memory
// whatever a word's length, to whatever consumes them (a stored list, a
// streaming comparison, a printer), or only counts them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "compare/bytes/Splitting.h"
#include "compare/files/ByteSource.h"
#include "compare/files/ReadBuffer.h"

namespace split {
struct TByteClasses;
struct TCountState;
}  // namespace split

/// A piece of a word. A word lying whole in a block of the input is one
/// piece; a longer one, or one with a dropped CR inside, comes in several.
/// Only a word's last piece may be empty.
struct TPiece {
    std::string_view Bytes;
    bool First = true;  ///< the word begins with this piece
    bool Last = true;   ///< the word ends with this piece
};

/// How the reading of a text or a text file ended.
enum class TReadEnd : std::uint8_t {
    Reading,        ///< not at its end yet
    Whole,          ///< read to its end (and closed)
    LineFailed,     ///< (file) a read failed inside a line: the words end at its start
    EndTestFailed,  ///< a read failed where a line begins, which is the end-of-file test's
                    ///< (a string: any read)
    CloseFailed,    ///< the close failed
};

/// Hands out the words of a text or a text file in order, in pieces, one
/// block of input at a time: a word is never gathered, so memory does not
/// grow with a word's length.
///
/// The words are those of the finished list: the trailing-empty rule applies
/// unless KeepLastEmpty. In a file, a read failing inside a line ends the words
/// early (LineFailed): the list then holds the words up to the start of that
/// line, the word that stood there (which may have begun in an earlier line,
/// when control bytes are ordinary) as its last word. A failed read where a
/// line begins (EndTestFailed) leaves the list the same way; a failed close
/// (CloseFailed) leaves every word, the last one without the trailing-empty rule.
/// Every piece handed out before such an end belongs to that list.
class TWordReader {
public:
    static constexpr std::size_t kDefaultBlock = TReadBuffer::kDefaultBlock;

    /// Reads Source to its end and closes it on every way out.
    TWordReader(const TSplitSettings& Settings, TTextMode Mode, TByteSource& Source,
                std::size_t BlockSize = kDefaultBlock);
    /// Splits Text as a string, going on with a current word of PrefixLength
    /// bytes (handed out before: the first piece then is not First).
    TWordReader(const TSplitSettings& Settings, std::string_view Text,
                std::uint64_t PrefixLength = 0, bool KeepLastEmpty = false);
    ~TWordReader();
    TWordReader(const TWordReader&) = delete;
    TWordReader& operator=(const TWordReader&) = delete;

    /// The next piece, valid until the next call; false when there is none,
    /// and End() tells why.
    bool Next(TPiece& Piece);
    /// Counts the words left without handing them out; returns Count() at the end.
    std::int64_t CountRest();
    /// Words whose last piece was handed out, or that were counted, so far.
    [[nodiscard]] std::int64_t Count() const noexcept { return count_; }
    [[nodiscard]] TReadEnd End() const noexcept { return end_; }
    /// The platform's error code of the failed read or close.
    [[nodiscard]] int OsError() const noexcept { return osError_; }

    /// The number of line starts so far: it changes between two pieces when a
    /// line began between them.
    [[nodiscard]] std::uint64_t LineStarts() const noexcept { return lineStarts_; }
    /// Words completed before the last line start.
    [[nodiscard]] std::int64_t WordsAtLineStart() const noexcept { return wordsAtLineStart_; }

    /// Skips the longest stretch at which this reader and Other, both just past
    /// a word and both of file mode with the same settings, read the same bytes
    /// (within the blocks at hand), up to a point where a word ends. Each gets
    /// the same words there; none is handed out. Numeric: stop short of any word
    /// whose exponent may begin (an 'e' or 'E' that follows no letter of the
    /// word and is followed by a sign, a digit or a CR) or of 4,000 bytes or
    /// more, which alone could overflow.
    /// Line starts inside the stretch count as usual.
    struct TSkipped {
        std::int64_t Words = 0, NonEmpty = 0;
        /// Of those, the ones before the last line start in the stretch.
        std::int64_t WordsAtLineStart = 0, NonEmptyAtLineStart = 0;
        std::uint64_t LineStarts = 0;
    };
    [[nodiscard]] TSkipped SkipSame(TWordReader& Other, bool Numeric);
    /// As SkipSame(Other), with every reader of Others at once: the longest stretch (within the
    /// blocks at hand) that this reader and each of Others read the same, up to a point where a
    /// word ends; every reader moves past it. Nothing is skipped unless every reader is clear to
    /// skip.
    [[nodiscard]] TSkipped SkipSame(std::span<TWordReader* const> Others, bool Numeric);

private:
    void Init(const TSplitSettings& Settings, TTextMode Mode);
    bool LoadSegment();
    /// The next block of the input: its size (data set), 0 at the end, or
    /// minus the platform's error code.
    std::ptrdiff_t ReadBlock(const unsigned char*& data);
    void ComputeMasks();
    [[nodiscard]] std::uint64_t MaskAt(std::size_t window);
    [[nodiscard]] std::uint64_t MultiAt(std::size_t window);
    /// Hands out the current word's bytes from wordStart_ to end.
    /// What a step of Next did: handed out a piece, found no more, or goes on.
    enum class TStep : std::uint8_t { Piece, None, Go };
    /// Moves bits_ to the next window that holds a special byte, loading
    /// segments as they run out.
    TStep NextWindow(TPiece& piece);
    /// The special byte at Q, the lowest of its window's bits taken.
    TStep AtSpecial(TPiece& piece, const unsigned char* q);
    TStep AtLineEnd(TPiece& piece, const unsigned char* q);
    bool Emit(TPiece& piece, const unsigned char* end, bool last) noexcept;
    bool JoinLines(TPiece& piece, const unsigned char* contentEnd, const unsigned char* next);
    void StartLine() noexcept;
    bool Finish(TPiece& piece, const unsigned char* end);
    void Fail(std::ptrdiff_t r) noexcept;
    void CloseSource();
    [[nodiscard]] bool WordEmpty(const unsigned char* end) const noexcept {
        return handed_ == 0 && end == wordStart_;
    }
    void SkipMultiRun(const unsigned char* q);
    void SeekInSegment(const unsigned char* at);
    [[nodiscard]] bool ClearForSkip() const noexcept;

    std::unique_ptr<split::TByteClasses> classes_;
    bool file_ = false;
    bool keepLastEmpty_ = false;

    // Input: a source read into buf_, or a text at hand.
    TByteSource* source_ = nullptr;
    bool sourceOpen_ = false;
    std::unique_ptr<TReadBuffer> buf_;
    std::size_t blockSize_ = kDefaultBlock;
    const unsigned char* text_ = nullptr;
    std::size_t textLeft_ = 0;

    // The segment at hand and the masks of its bytes that are not plainly
    // appended (and of its multiple delimiters), made 64 windows of 64 bytes
    // at a time as the reading gets there.
    static constexpr std::size_t kMaskChunk = 64;
    const unsigned char* seg_ = nullptr;
    const unsigned char* segEnd_ = nullptr;
    std::uint64_t masks_[kMaskChunk] = {};
    std::uint64_t multi_[kMaskChunk] = {};
    std::size_t maskChunk_ = SIZE_MAX;
    std::size_t windows_ = 0;
    std::size_t window_ = 0;
    std::uint64_t bits_ = 0;
    const unsigned char* noSkipBefore_ = nullptr;  // SkipSame gave up on the segment before here
    std::vector<const unsigned char*> othersAt_;   // SkipSame's other readers' bytes

    // The current word: handed_ bytes handed out, then the bytes from wordStart_.
    const unsigned char* wordStart_ = nullptr;
    std::uint64_t handed_ = 0;

    bool atFileStart_ = true;
    bool pendingLf_ = false;         // the segment ended with an LF whose join waits
    bool pendingLineStart_ = false;  // a line began after the piece just handed out
    std::uint64_t lineStarts_ = 0;
    std::int64_t wordsAtLineStart_ = 0;

    std::int64_t count_ = 0;
    TReadEnd end_ = TReadEnd::Reading;
    int osError_ = 0;
};

/// Counts the words of Source, read as Mode says; Failed tells whether a
/// read failed inside a line (the count is then that of the shortened list).
/// Raises EInOutError when the end-of-file test or the close fails.
[[nodiscard]] std::int64_t CountWords(const TSplitSettings& Settings, TTextMode Mode,
                                      TByteSource& Source, bool* Failed = nullptr);
