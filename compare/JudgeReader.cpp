// SPDX-License-Identifier: MIT
#include "compare/JudgeReader.h"

#include <algorithm>
#include <cstring>

#include "compare/SplitKernels.h"

namespace {

/// The splitting loops' classes for a set of bytes: each one a multiple
/// delimiter, every other byte appended.
split::TByteClasses ClassesOf(std::initializer_list<unsigned char> bytes) {
    std::uint8_t actions[256];
    std::memset(actions, split::acAppend, sizeof actions);
    for (const unsigned char b : bytes) actions[b] = split::acMulti;
    return split::TByteClasses(actions);
}

// Both tables are built once, on first use, and live until the program ends, so a reader can keep
// a pointer to one. They differ only in bytes 11 and 12, which are token bytes under Testlib4.
const split::TByteClasses& Classes(TJudgeBlanks blanks) {
    static const split::TByteClasses ascii6 = ClassesOf({9, 10, 11, 12, 13, 32});
    static const split::TByteClasses testlib4 = ClassesOf({9, 10, 13, 32});
    return blanks == TJudgeBlanks::Ascii6 ? ascii6 : testlib4;
}

const split::TByteClasses& LineFeeds() {
    static const split::TByteClasses lf = ClassesOf({10});
    return lf;
}

}  // namespace

bool IsJudgeBlank(TJudgeBlanks Blanks, unsigned char Byte) noexcept {
    return Classes(Blanks).Count[Byte] != split::acAppend;
}

std::uint64_t CountLineFeeds(const unsigned char* P, std::size_t N) noexcept {
    const split::TKernels& k = split::Kernels();
    std::uint64_t masks[64];
    std::uint64_t count = 0;
    // One round covers 64 masks of 64 bits, 4096 bytes. With N = 5000 the second round has n = 904
    // and counts 15 masks, the last one partly used.
    for (std::size_t off = 0; off < N; off += sizeof masks * 8) {
        const std::size_t n = std::min(N - off, sizeof masks * 8);
        k.SpecialMasks(LineFeeds(), P + off, n, masks);
        for (std::size_t w = 0; w * 64 < n; ++w)
            count += static_cast<std::uint64_t>(__builtin_popcountll(masks[w]));
    }
    return count;
}

TJudgeReader::TJudgeReader(TByteSource& Source, TJudgeBlanks Blanks, std::size_t BlockSize)
    : source_(Source),
      buf_(std::make_unique<unsigned char[]>(std::max<std::size_t>(BlockSize, 64))),
      block_(std::max<std::size_t>(BlockSize, 64)) {
    // A table of its own answers single-byte tests without a call; the masks serve longer runs.
    for (int c = 0; c < 256; ++c) blank_[c] = IsJudgeBlank(Blanks, static_cast<unsigned char>(c));
    classes_ = &Classes(Blanks);
}

TJudgeReader::~TJudgeReader() {
    // Fill and SkipBom clear open_ when they close the source, so it is not closed twice. A
    // destructor has nowhere to report a failure.
    if (open_) (void)source_.Close();
}

// Overwrites the buffer, but only once pos_ has reached len_; this is why a piece lasts only until
// the next call.
bool TJudgeReader::Fill() {
    if (pos_ < len_) return true;
    if (end_) return false;
    pos_ = len_ = 0;
    // Chunk numbers restart with each block, so masks left from the old block would otherwise pass
    // for the new one's.
    chunk_ = SIZE_MAX;
    const std::ptrdiff_t r = source_.Read(reinterpret_cast<char*>(buf_.get()), block_);
    if (r > 0) {
        len_ = static_cast<std::size_t>(r);
        return true;
    }
    end_ = true;
    open_ = false;
    if (r < 0) {
        // The read's error is the one kept; the result of the close that follows is dropped.
        error_ = static_cast<int>(-r);
        (void)source_.Close();
    } else if (const int e = source_.Close(); e != 0) {
        error_ = e;
    }
    return false;
}

void TJudgeReader::SkipBom() {
    // Reads until three bytes are at hand: a pipe may give them one at a time.
    while (len_ < 3 && !end_) {
        const std::ptrdiff_t r =
            source_.Read(reinterpret_cast<char*>(buf_.get()) + len_, block_ - len_);
        if (r > 0) {
            len_ += static_cast<std::size_t>(r);
            continue;
        }
        end_ = true;
        open_ = false;
        if (r < 0) {
            error_ = static_cast<int>(-r);
            (void)source_.Close();
        } else if (const int e = source_.Close(); e != 0) {
            error_ = e;
        }
    }
    // Bytes may have been added behind masks already computed.
    chunk_ = SIZE_MAX;
    // Without a mark pos_ stays put, and the bytes read here are served by the later calls, even
    // when end_ is already set.
    if (pos_ == 0 && len_ >= 3 && std::memcmp(buf_.get(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
}

void TJudgeReader::ComputeMasks(std::size_t chunk) {
    const std::size_t start = chunk * kChunkBytes;
    const std::size_t n = std::min(kChunkBytes, len_ - start);
    const split::TKernels& k = split::Kernels();
    k.SpecialMasks(*classes_, buf_.get() + start, n, blankBits_);
    k.SpecialMasks(LineFeeds(), buf_.get() + start, n, lfBits_);
    chunk_ = chunk;
}

// Looks at 64 bytes per step. From 70 it takes mask 1, shifts out 6 bits and adds the number of
// trailing zeros to 70.
std::size_t TJudgeReader::Find(std::size_t from, bool blank) {
    for (std::size_t i = from; i < len_;) {
        const std::size_t chunk = i / kChunkBytes;
        if (chunk != chunk_) ComputeMasks(chunk);
        std::uint64_t bits = blankBits_[(i % kChunkBytes) / 64];
        if (!blank) bits = ~bits;
        bits >>= i % 64;
        // Inverting can set bits past the end of the block, hence the cap at len_.
        if (bits != 0) return std::min(len_, i + static_cast<std::size_t>(__builtin_ctzll(bits)));
        i = (i / 64 + 1) * 64;
    }
    return len_;
}

std::uint64_t TJudgeReader::LfsBetween(std::size_t from, std::size_t to) {
    std::uint64_t n = 0;
    for (std::size_t i = from; i < to;) {
        const std::size_t chunk = i / kChunkBytes;
        if (chunk != chunk_) ComputeMasks(chunk);
        std::uint64_t bits = lfBits_[(i % kChunkBytes) / 64] >> (i % 64);
        const std::size_t stop = std::min((i / 64 + 1) * 64, to);
        // A full 64-bit span skips the mask, as shifting by 64 is undefined. From 60 to 70, the
        // first step keeps 4 bits and the second 6.
        if (stop - i < 64) bits &= (std::uint64_t{1} << (stop - i)) - 1;
        n += static_cast<std::uint64_t>(__builtin_popcountll(bits));
        i = stop;
    }
    return n;
}

bool TJudgeReader::BlankPiece(std::string_view& Piece) {
    if (!Fill() || !blank_[buf_[pos_]]) return false;
    std::size_t end = pos_ + 1;
    // One blank between tokens is the usual case: no masks for it.
    if (end < len_ && !blank_[buf_[end]]) {
        line_ += buf_[pos_] == '\n' ? 1 : 0;
    } else {
        // Also taken when the blank is the block's last byte: Find then returns len_ at once, and
        // the run goes on in the next piece.
        end = Find(end, false);
        line_ += LfsBetween(pos_, end);
    }
    Piece = {reinterpret_cast<const char*>(buf_.get()) + pos_, end - pos_};
    pos_ = end;
    return true;
}

bool TJudgeReader::SkipBlanks() {
    for (std::string_view piece; BlankPiece(piece);) {
    }
    // BlankPiece fails both at a token byte and at the end; only at the end is pos_ equal to len_.
    return pos_ < len_;
}

bool TJudgeReader::TokenPiece(std::string_view& Piece, bool& Last) {
    if (!Fill() || blank_[buf_[pos_]]) return false;
    const std::size_t end = Find(pos_, true);
    Piece = {reinterpret_cast<const char*>(buf_.get()) + pos_, end - pos_};
    // A piece that reaches the block's end leaves Last false even if the token is complete; the
    // next call then returns false.
    Last = end < len_;
    pos_ = end;
    return true;
}

void TJudgeReader::SkipToken() {
    std::string_view piece;
    for (bool last = false; TokenPiece(piece, last);) {
    }
}

std::string_view TJudgeReader::Buffered() const noexcept {
    return {reinterpret_cast<const char*>(buf_.get()) + pos_, len_ - pos_};
}

void TJudgeReader::Skip(std::size_t N, std::uint64_t Lfs) noexcept {
    // Nothing is checked or rescanned: N must not exceed Buffered().size(), and Lfs must be the LF
    // count of those bytes, or Line() drifts.
    pos_ += N;
    line_ += Lfs;
}
