// SPDX-License-Identifier: MIT
#include "compare/judging/JudgeReader.h"

#include <algorithm>
#include <cstring>

#include "compare/bytes/SplitKernels.h"

namespace {

/// The splitting loops' classes for a set of bytes: each one a multiple
/// delimiter, every other byte appended.
split::TByteClasses ClassesOf(std::initializer_list<unsigned char> bytes) {
    std::uint8_t actions[256];
    std::memset(actions, split::acAppend, sizeof actions);
    for (const unsigned char b : bytes) actions[b] = split::acMulti;
    return split::TByteClasses(actions);
}

// Each table is built once, on first use, and lives until the program ends, so a reader can keep a
// plain pointer to it.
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

std::uint64_t detail::CountLineFeeds(const unsigned char* P, std::size_t N) noexcept {
    const split::TKernels& k = split::Kernels();
    std::uint64_t masks[64];
    std::uint64_t count = 0;
    for (std::size_t off = 0; off < N; off += sizeof masks * 8) {
        const std::size_t n = std::min(N - off, sizeof masks * 8);
        k.SpecialMasks(LineFeeds(), P + off, n, masks);
        count += k.CountBits(masks, 0, n);
    }
    return count;
}

TJudgeReader::TJudgeReader(TByteSource& Source, TJudgeBlanks Blanks, std::size_t BlockSize)
    : source_(Source),
      buf_(std::max<std::size_t>(BlockSize, 64)),
      block_(std::max<std::size_t>(BlockSize, 64)) {
    blankBits_ = std::make_unique<std::uint64_t[]>((block_ + 63) / 64);
    for (int c = 0; c < 256; ++c) blank_[c] = IsJudgeBlank(Blanks, static_cast<unsigned char>(c));
    classes_ = &Classes(Blanks);
}

// Closes a source that was not read to its end; Ended() has already closed the others.
TJudgeReader::~TJudgeReader() {
    if (open_) (void)source_.Close();
}

bool TJudgeReader::Fill() {
    if (pos_ < len_) return true;
    // Before the end too: a byte-order mark's reading may have met the end.
    if (len_ > 0) endsWithLf_ = buf_[len_ - 1] == '\n';
    if (end_) return false;
    before_ += len_;
    pos_ = len_ = 0;
    blankFrom_ = blankTo_ = 0;
    lfChunk_ = SIZE_MAX;
    const std::ptrdiff_t r = source_.Read(reinterpret_cast<char*>(buf_.Data()), block_);
    if (r > 0) {
        len_ = static_cast<std::size_t>(r);
        return true;
    }
    return Ended(r);
}

// Clearing open_ keeps the destructor from closing a second time. A read error takes precedence:
// the result of the close that follows it is dropped.
bool TJudgeReader::Ended(std::ptrdiff_t r) {
    end_ = true;
    open_ = false;
    if (r < 0) {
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
            source_.Read(reinterpret_cast<char*>(buf_.Data()) + len_, block_ - len_);
        if (r > 0) {
            len_ += static_cast<std::size_t>(r);
            continue;
        }
        (void)Ended(r);
    }
    blankFrom_ = blankTo_ = 0;
    lfChunk_ = SIZE_MAX;
    if (pos_ == 0 && len_ >= 3 && std::memcmp(buf_.Data(), "\xEF\xBB\xBF", 3) == 0) pos_ = 3;
}

std::uint64_t TJudgeReader::TokenStarts(std::size_t From, std::size_t To) {
    if (From >= To) return 0;
    const std::size_t a = pos_ + From, b = pos_ + To;
    MakeBlankBits(a / 64 > 0 ? a / 64 - 1 : 0, (b - 1) / 64);
    // A token begins at a byte that is no blank after one that is (counted
    // by the split kernels, which have the popcnt instruction where it runs).
    std::uint64_t count = split::Kernels().CountStarts(blankBits_.get(), a, b);
    if (a > 0 && !blank_[buf_[a]] && !blank_[buf_[a - 1]]) ++count;
    return count;
}

void TJudgeReader::MakeBlankBits(std::size_t first, std::size_t last) {
    constexpr std::size_t kAhead = 64;  // windows: 4 KiB
    const std::size_t windows = (len_ + 63) / 64;
    // Each window's bits depend on its own bytes alone: the made ones stay
    // one run, grown at either end, or begun anew past a gap.
    auto make = [&](std::size_t from, std::size_t to) {
        split::Kernels().SpecialMasks(*classes_, buf_.Data() + from * 64,
                                      std::min(len_, to * 64) - from * 64, blankBits_.get() + from);
    };
    if (blankFrom_ == blankTo_ || first > blankTo_ || last + 1 < blankFrom_)
        blankFrom_ = blankTo_ = first;
    if (first < blankFrom_) {
        make(first, blankFrom_);
        blankFrom_ = first;
    }
    if (last >= blankTo_) {
        const std::size_t to = std::min(windows, std::max(last + 1, blankTo_ + kAhead));
        make(blankTo_, to);
        blankTo_ = to;
    }
}

void TJudgeReader::ComputeLfMasks(std::size_t chunk) {
    const std::size_t start = chunk * kChunkBytes;
    const std::size_t n = std::min(kChunkBytes, len_ - start);
    split::Kernels().SpecialMasks(LineFeeds(), buf_.Data() + start, n, lfBits_);
    lfChunk_ = chunk;
}

std::size_t TJudgeReader::Find(std::size_t from, bool blank) {
    for (std::size_t i = from; i < len_;) {
        if (i / 64 < blankFrom_ || i / 64 >= blankTo_) MakeBlankBits(i / 64, i / 64);
        std::uint64_t bits = blankBits_[i / 64];
        if (!blank) bits = ~bits;
        bits >>= i % 64;
        if (bits != 0) return std::min(len_, i + static_cast<std::size_t>(__builtin_ctzll(bits)));
        i = (i / 64 + 1) * 64;
    }
    return len_;
}

std::uint64_t TJudgeReader::LfsBetween(std::size_t from, std::size_t to) {
    const split::TKernels& k = split::Kernels();
    std::uint64_t n = 0;
    for (std::size_t i = from; i < to;) {
        const std::size_t chunk = i / kChunkBytes;
        if (chunk != lfChunk_) ComputeLfMasks(chunk);
        const std::size_t start = chunk * kChunkBytes;
        const std::size_t stop = std::min(start + kChunkBytes, to);
        n += k.CountBits(lfBits_, i - start, stop - start);
        i = stop;
    }
    return n;
}

bool TJudgeReader::BlankPiece(std::string_view& Piece) {
    if (!Fill() || !blank_[buf_[pos_]]) return false;
    const std::size_t end = Find(pos_ + 1, false);
    if (end - pos_ <= 32) {
        for (std::size_t i = pos_; i < end; ++i) line_ += buf_[i] == '\n' ? 1 : 0;
    } else {
        line_ += LfsBetween(pos_, end);
    }
    Piece = {reinterpret_cast<const char*>(buf_.Data()) + pos_, end - pos_};
    pos_ = end;
    return true;
}

bool TJudgeReader::SkipBlanksSlowly() {
    for (std::string_view piece; BlankPiece(piece);) {
    }
    return pos_ < len_;
}

bool TJudgeReader::TokenPieceSlowly(std::string_view& Piece, bool& Last) {
    if (!Fill() || blank_[buf_[pos_]]) return false;
    const std::size_t end = Find(pos_, true);
    Piece = {reinterpret_cast<const char*>(buf_.Data()) + pos_, end - pos_};
    Last = end < len_;
    pos_ = end;
    return true;
}

void TJudgeReader::SkipToken() {
    std::string_view piece;
    for (bool last = false; TokenPiece(piece, last);) {
    }
}

// Neither N nor Lfs is checked: a wrong Lfs shifts every later line number. The masks stay valid,
// as they are indexed from the block's start.
void TJudgeReader::Skip(std::size_t N, std::uint64_t Lfs) noexcept {
    pos_ += N;
    line_ += Lfs;
}
