// SPDX-License-Identifier: MIT
#pragma once
// A judge's reading of a file: tokens are the maximal runs of bytes that are
// not the judge's blanks, with no line rules and nothing that ends the file
// early. The reader hands each token and each run of blanks out in pieces, one
// block at a time, so its memory does not grow with a token's length.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "compare/files/ReadBuffer.h"
#include "compare/words/WordReader.h"

namespace split {
struct TByteClasses;
}

/// The bytes that separate tokens.
enum class TJudgeBlanks : std::uint8_t {
    Ascii6,    ///< space, tab, LF, VT, FF and CR: the default validator's and CMS's
    Testlib4,  ///< space, tab, LF and CR: the ones testlib skips (VT and FF are token bytes)
};

/// Whether Byte is a blank of the set.
[[nodiscard]] bool IsJudgeBlank(TJudgeBlanks Blanks, unsigned char Byte) noexcept;

/// Reads a source front to back as tokens and runs of blanks. A piece is valid
/// until the next call on the reader. A read that fails ends the input where
/// it failed, and Error() tells it.
class TJudgeReader {
public:
    static constexpr std::size_t kDefaultBlock = TReadBuffer::kDefaultBlock;

    TJudgeReader(TByteSource& Source, TJudgeBlanks Blanks, std::size_t BlockSize = kDefaultBlock);
    ~TJudgeReader();
    TJudgeReader(const TJudgeReader&) = delete;
    TJudgeReader& operator=(const TJudgeReader&) = delete;

    /// Passes over a UTF-8 byte-order mark at the very start, as testlib does
    /// with the output; anything else stays.
    void SkipBom();

    /// The next piece of the run of blanks at the reading point; false when
    /// a token byte or the end comes next.
    bool BlankPiece(std::string_view& Piece);
    /// Passes over the blanks; true when a token begins at the reading point.
    bool SkipBlanks() {
        // One blank between tokens is the usual case.
        if (pos_ + 1 < len_ && blank_[buf_[pos_]] && !blank_[buf_[pos_ + 1]])
            line_ += buf_[pos_++] == '\n' ? 1 : 0;
        return (pos_ < len_ && !blank_[buf_[pos_]]) || SkipBlanksSlowly();
    }
    /// The next piece of the token at the reading point; false when a blank or
    /// the end comes next. Last tells whether the token surely ends with this
    /// piece (a blank follows it in the block at hand).
    bool TokenPiece(std::string_view& Piece, bool& Last) {
        // A token that ends in the window of its first byte, or in the next, is the
        // usual case.
        if (const std::size_t w = pos_ / 64;
            pos_ < len_ && w >= blankFrom_ && w + 2 <= blankTo_ && !blank_[buf_[pos_]]) {
            const std::uint64_t bits = blankBits_[w] >> (pos_ % 64);
            std::size_t end = len_;
            if (bits != 0) {
                end = pos_ + static_cast<std::size_t>(__builtin_ctzll(bits));
            } else if ((w + 1) * 64 < len_ && blankBits_[w + 1] != 0) {
                end = (w + 1) * 64 + static_cast<std::size_t>(__builtin_ctzll(blankBits_[w + 1]));
            }
            if (end < len_) {
                Piece = {reinterpret_cast<const char*>(buf_.Data()) + pos_, end - pos_};
                Last = true;
                pos_ = end;
                return true;
            }
        }
        return TokenPieceSlowly(Piece, Last);
    }
    /// Passes over the rest of the token at the reading point.
    void SkipToken();

    /// The line of the reading point, from 1 (counting LF).
    [[nodiscard]] std::uint64_t Line() const noexcept { return line_; }
    /// At the end: the input's last line, which a final LF ends (not the empty
    /// one after it).
    [[nodiscard]] std::uint64_t LastLine() const noexcept {
        return line_ - (endsWithLf_ && line_ > 1 ? 1 : 0);
    }
    /// The reading point's byte offset from the source's start.
    [[nodiscard]] std::uint64_t Offset() const noexcept { return before_ + pos_; }
    /// The platform's code of a read or close that failed; 0 when none did.
    [[nodiscard]] int Error() const noexcept { return error_; }
    /// The bytes at hand from the reading point, without reading more.
    [[nodiscard]] std::string_view Buffered() const noexcept {
        return {reinterpret_cast<const char*>(buf_.Data()) + pos_, len_ - pos_};
    }
    /// Moves the reading point N bytes on within Buffered(), where a token or
    /// a blank ended, over Lfs line ends.
    void Skip(std::size_t N, std::uint64_t Lfs) noexcept;
    [[nodiscard]] bool IsBlank(unsigned char Byte) const noexcept { return blank_[Byte]; }
    /// The tokens that begin in Buffered()[From, To), the byte before From
    /// taken for a blank.
    [[nodiscard]] std::uint64_t TokenStarts(std::size_t From, std::size_t To);

private:
    bool SkipBlanksSlowly();
    bool TokenPieceSlowly(std::string_view& Piece, bool& Last);
    /// Reads the next block when the one at hand is used up; false at the end.
    bool Fill();
    /// The input ended with read result R (0, or minus an error code): closes it; false.
    bool Ended(std::ptrdiff_t R);
    /// Makes the blank bits of windows First to Last at least, and of a few
    /// more after them.
    void MakeBlankBits(std::size_t first, std::size_t last);
    void ComputeLfMasks(std::size_t chunk);
    /// The first position at or after From (and before len_) whose byte is a
    /// blank (Blank) or is not (!Blank); len_ when there is none.
    [[nodiscard]] std::size_t Find(std::size_t from, bool blank);
    [[nodiscard]] std::uint64_t LfsBetween(std::size_t from, std::size_t to);

    static constexpr std::size_t kChunkWindows = 64;
    static constexpr std::size_t kChunkBytes = 64 * kChunkWindows;

    TByteSource& source_;
    const split::TByteClasses* classes_ = nullptr;
    bool blank_[256] = {};
    TReadBuffer buf_;
    std::size_t block_;
    std::size_t pos_ = 0, len_ = 0;
    std::uint64_t before_ = 0;  // the bytes of the blocks before this one
    bool end_ = false;
    bool open_ = true;
    int error_ = 0;
    std::uint64_t line_ = 1;
    bool endsWithLf_ = false;  // the last byte of the blocks read so far is LF

    // A bit for each blank of the block, made a few windows at a time when
    // first needed, so that an equal stretch passed over needs none; a bit
    // for each LF of one chunk, made only for a long run of blanks.
    std::unique_ptr<std::uint64_t[]> blankBits_;
    std::size_t blankFrom_ = 0, blankTo_ = 0;  // the windows whose bits are made
    std::size_t lfChunk_ = SIZE_MAX;
    std::uint64_t lfBits_[kChunkWindows] = {};
};

namespace detail {
/// The LF bytes of P[0, N), counted with the splitting loops.
[[nodiscard]] std::uint64_t CountLineFeeds(const unsigned char* P, std::size_t N) noexcept;
}  // namespace detail
