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

#include "compare/Tokenizer.h"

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
    static constexpr std::size_t kDefaultBlock = 256 * 1024;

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
    bool SkipBlanks();
    /// The next piece of the token at the reading point; false when a blank or
    /// the end comes next. Last tells whether the token surely ends with this
    /// piece (a blank follows it in the block at hand).
    bool TokenPiece(std::string_view& Piece, bool& Last);
    /// Passes over the rest of the token at the reading point.
    void SkipToken();

    /// The line of the reading point, from 1 (counting LF).
    [[nodiscard]] std::uint64_t Line() const noexcept { return line_; }
    /// The platform's code of a read or close that failed; 0 when none did.
    [[nodiscard]] int Error() const noexcept { return error_; }
    /// The bytes at hand from the reading point, without reading more.
    [[nodiscard]] std::string_view Buffered() const noexcept;
    /// Moves the reading point N bytes on within Buffered(), where a token or
    /// a blank ended, over Lfs line ends.
    void Skip(std::size_t N, std::uint64_t Lfs) noexcept;
    [[nodiscard]] bool IsBlank(unsigned char Byte) const noexcept { return blank_[Byte]; }

private:
    /// Reads the next block when the one at hand is used up; false at the end.
    bool Fill();
    void ComputeMasks(std::size_t chunk);
    /// The first position at or after From (and before len_) whose byte is a
    /// blank (Blank) or is not (!Blank); len_ when there is none.
    [[nodiscard]] std::size_t Find(std::size_t from, bool blank);
    [[nodiscard]] std::uint64_t LfsBetween(std::size_t from, std::size_t to);

    static constexpr std::size_t kChunkWindows = 64;
    static constexpr std::size_t kChunkBytes = 64 * kChunkWindows;

    TByteSource& source_;
    const split::TByteClasses* classes_ = nullptr;
    bool blank_[256] = {};
    std::unique_ptr<unsigned char[]> buf_;
    std::size_t block_;
    std::size_t pos_ = 0, len_ = 0;
    bool end_ = false;
    bool open_ = true;
    int error_ = 0;
    std::uint64_t line_ = 1;

    // The masks of one chunk of the block: a bit for each blank and each LF.
    std::size_t chunk_ = SIZE_MAX;
    std::uint64_t blankBits_[kChunkWindows] = {};
    std::uint64_t lfBits_[kChunkWindows] = {};
};

/// The LF bytes of P[0, N), counted with the splitting loops.
[[nodiscard]] std::uint64_t CountLineFeeds(const unsigned char* P, std::size_t N) noexcept;
