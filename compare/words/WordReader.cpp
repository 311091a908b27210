// SPDX-License-Identifier: MIT
#include "compare/words/WordReader.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "compare/files/InOutError.h"
#include "compare/bytes/SplitKernels.h"

using split::acDrop;
using split::acMulti;
using split::acSingle;

namespace {

constexpr unsigned char kEofMark = 26;

std::size_t WindowsFor(std::size_t bytes) {
    return (bytes + 63) / 64;
}

}  // namespace

TWordReader::TWordReader(const TSplitSettings& Settings, TTextMode Mode, TByteSource& Source,
                         std::size_t BlockSize)
    : source_(&Source), sourceOpen_(true), blockSize_(std::max<std::size_t>(BlockSize, 1)) {
    Init(Settings, Mode);
    buf_ = std::make_unique<TReadBuffer>(blockSize_);
}

TWordReader::TWordReader(const TSplitSettings& Settings, std::string_view Text,
                         std::uint64_t PrefixLength, bool KeepLastEmpty)
    : keepLastEmpty_(KeepLastEmpty),
      text_(reinterpret_cast<const unsigned char*>(Text.data())),
      textLeft_(Text.size()),
      handed_(PrefixLength) {
    Init(Settings, TTextMode::String);
}

TWordReader::~TWordReader() {
    CloseSource();
}

void TWordReader::Init(const TSplitSettings& Settings, TTextMode Mode) {
    classes_ = std::make_unique<split::TByteClasses>(Settings, Mode);
    file_ = Mode == TTextMode::File;
    atFileStart_ = file_;
}

void TWordReader::CloseSource() {
    if (!sourceOpen_) return;
    sourceOpen_ = false;
    (void)source_->Close();
}

std::ptrdiff_t TWordReader::ReadBlock(const unsigned char*& data) {
    if (source_ == nullptr) {
        const std::size_t n = std::min(textLeft_, kDefaultBlock);
        data = text_;
        text_ += n;
        textLeft_ -= n;
        return static_cast<std::ptrdiff_t>(n);
    }
    data = buf_->Data();
    return source_->Read(reinterpret_cast<char*>(buf_->Data()), blockSize_);
}

void TWordReader::Fail(std::ptrdiff_t r) noexcept {
    // At the start of the file or of a line the read belongs to the
    // end-of-file test; inside a line the words end early.
    CloseSource();
    osError_ = static_cast<int>(-r);
    end_ = !file_ || atFileStart_ || pendingLf_ ? TReadEnd::EndTestFailed : TReadEnd::LineFailed;
}

bool TWordReader::LoadSegment() {
    const unsigned char* data = nullptr;
    const std::ptrdiff_t r = ReadBlock(data);
    if (r < 0) {
        Fail(r);
        return false;
    }
    if (r == 0) return false;
    seg_ = data;
    segEnd_ = seg_ + r;
    ComputeMasks();
    wordStart_ = seg_;
    noSkipBefore_ = nullptr;
    return true;
}

void TWordReader::ComputeMasks() {
    windows_ = WindowsFor(static_cast<std::size_t>(segEnd_ - seg_));
    maskChunk_ = SIZE_MAX;
    window_ = 0;
    bits_ = MaskAt(0);
}

std::uint64_t TWordReader::MaskAt(std::size_t window) {
    // Callers stay inside the segment: a window past it would be classified
    // from bytes that are not there.
    assert(window < windows_);
    if (window / kMaskChunk != maskChunk_) {
        maskChunk_ = window / kMaskChunk;
        const std::size_t from = maskChunk_ * kMaskChunk * 64;
        const std::size_t n =
            std::min(static_cast<std::size_t>(segEnd_ - seg_) - from, kMaskChunk * 64);
        split::Kernels().SpecialAndMultiMasks(*classes_, seg_ + from, n, masks_, multi_);
    }
    return masks_[window % kMaskChunk];
}

std::uint64_t TWordReader::MultiAt(std::size_t window) {
    (void)MaskAt(window);
    return multi_[window % kMaskChunk];
}

bool TWordReader::Emit(TPiece& piece, const unsigned char* end, bool last) noexcept {
    const auto n = static_cast<std::size_t>(end - wordStart_);
    piece.Bytes = {reinterpret_cast<const char*>(wordStart_), n};
    piece.First = handed_ == 0;
    piece.Last = last;
    if (last) {
        handed_ = 0;
        ++count_;
    } else {
        handed_ += n;
    }
    return true;
}

void TWordReader::StartLine() noexcept {
    ++lineStarts_;
    wordsAtLineStart_ = count_;
}

bool TWordReader::JoinLines(TPiece& piece, const unsigned char* contentEnd,
                            const unsigned char* next) {
    switch (classes_->Join) {
        case acDrop:
            // The word goes on in the next line.
            if (contentEnd > wordStart_) {
                Emit(piece, contentEnd, false);
                wordStart_ = next;
                pendingLineStart_ = true;
                return true;
            }
            wordStart_ = next;
            StartLine();
            return false;
        case acMulti:
            if (WordEmpty(contentEnd)) {
                wordStart_ = next;
                StartLine();
                return false;
            }
            [[fallthrough]];
        default:
            Emit(piece, contentEnd, true);
            wordStart_ = next;
            // The line begins after the piece just handed out.
            pendingLineStart_ = true;
            return true;
    }
}

bool TWordReader::Finish(TPiece& piece, const unsigned char* end) {
    if (sourceOpen_) {
        sourceOpen_ = false;
        if (const int err = source_->Close(); err != 0) {
            // Every byte read still goes out; the last word stays unfinished.
            end_ = TReadEnd::CloseFailed;
            osError_ = err;
            return end > wordStart_ && Emit(piece, end, false);
        }
    }
    end_ = TReadEnd::Whole;
    // The trailing-empty rule: a last word that is empty is no word.
    if (WordEmpty(end) && !keepLastEmpty_) return false;
    return Emit(piece, end, true);
}

void TWordReader::SkipMultiRun(const unsigned char* q) {
    // A run of multiple delimiters before a word adds nothing: it is passed
    // over a window of 64 bytes at a time.
    // The run may reach the segment's end, and a segment of whole windows has
    // no clear bit after its last byte: the walk stops at its last window.
    auto offset = static_cast<std::size_t>(q - seg_);
    std::size_t w = offset / 64;
    unsigned k = offset % 64;
    for (offset = static_cast<std::size_t>(segEnd_ - seg_); w < windows_; ++w, k = 0) {
        const std::uint64_t rest = ~(MultiAt(w) >> k);
        if (rest != 0) {
            offset = std::min(offset, w * 64 + k + static_cast<std::size_t>(__builtin_ctzll(rest)));
            break;
        }
    }
    SeekInSegment(seg_ + offset);
}

bool TWordReader::Next(TPiece& piece) {
    if (pendingLineStart_) {
        pendingLineStart_ = false;
        StartLine();
    }
    if (end_ != TReadEnd::Reading) return false;
    for (;;) {
        if (bits_ == 0) {
            if (const TStep step = NextWindow(piece); step != TStep::Go)
                return step == TStep::Piece;
        }
        const auto k = static_cast<std::size_t>(__builtin_ctzll(bits_));
        bits_ &= bits_ - 1;
        if (const TStep step = AtSpecial(piece, seg_ + window_ * 64 + k); step != TStep::Go)
            return step == TStep::Piece;
    }
}

TWordReader::TStep TWordReader::NextWindow(TPiece& piece) {
    while (bits_ == 0) {
        if (window_ + 1 < windows_) {
            bits_ = MaskAt(++window_);
            continue;
        }
        // The segment is used up: what the current word holds of it goes out.
        if (seg_ != nullptr && wordStart_ < segEnd_) {
            Emit(piece, segEnd_, false);
            wordStart_ = segEnd_;
            return TStep::Piece;
        }
        if (!LoadSegment()) {
            if (end_ != TReadEnd::Reading) return TStep::None;
            return Finish(piece, wordStart_) ? TStep::Piece : TStep::None;
        }
        if (file_ && (atFileStart_ || pendingLf_)) {
            const bool afterLf = pendingLf_;
            atFileStart_ = false;
            pendingLf_ = false;
            if (*seg_ == kEofMark) return Finish(piece, seg_) ? TStep::Piece : TStep::None;
            if (afterLf && JoinLines(piece, seg_, seg_)) return TStep::Piece;
        }
    }
    return TStep::Go;
}

TWordReader::TStep TWordReader::AtSpecial(TPiece& piece, const unsigned char* q) {
    switch (classes_->Action[*q]) {
        case acSingle:
            Emit(piece, q, true);
            wordStart_ = q + 1;
            return TStep::Piece;
        case acMulti:
            if (WordEmpty(q)) {
                SkipMultiRun(q);
                return TStep::Go;
            }
            Emit(piece, q, true);
            wordStart_ = q + 1;
            return TStep::Piece;
        case acDrop:
            // The CR of CR LF: the LF ends the line's content.
            if (file_ && q + 1 < segEnd_ && q[1] == 10) return TStep::Go;
            if (q > wordStart_) {
                Emit(piece, q, false);
                wordStart_ = q + 1;
                return TStep::Piece;
            }
            wordStart_ = q + 1;
            return TStep::Go;
        default:  // acLineEnd
            return AtLineEnd(piece, q);
    }
}

TWordReader::TStep TWordReader::AtLineEnd(TPiece& piece, const unsigned char* q) {
    const unsigned char* contentEnd = q > wordStart_ && q[-1] == 13 ? q - 1 : q;
    if (q + 1 == segEnd_) {
        // Whether the line ends the file shows in the next segment.
        pendingLf_ = true;
        const bool emitted = contentEnd > wordStart_ && Emit(piece, contentEnd, false);
        wordStart_ = q + 1;
        return emitted ? TStep::Piece : TStep::Go;
    }
    if (q[1] == kEofMark) return Finish(piece, contentEnd) ? TStep::Piece : TStep::None;
    return JoinLines(piece, contentEnd, q + 1) ? TStep::Piece : TStep::Go;
}

std::int64_t TWordReader::CountRest() {
    // An LF at the end of the last segment waits for its join: the next
    // segment settles it word by word.
    for (TPiece p; pendingLf_ && Next(p);) {
    }
    if (pendingLineStart_) {
        pendingLineStart_ = false;
        StartLine();
    }
    if (end_ != TReadEnd::Reading) return count_;
    const split::TKernels& kernels = split::Kernels();
    split::TCountState s;
    s.Words = count_;
    s.InWord = handed_ > 0;
    s.LineStart = file_ && atFileStart_;
    s.LineStarts = lineStarts_;
    s.WordsAtLineStart = wordsAtLineStart_;
    auto finish = [&] {
        lineStarts_ = s.LineStarts;
        wordsAtLineStart_ = s.WordsAtLineStart;
        seg_ = segEnd_ = nullptr;
        bits_ = 0;
        windows_ = window_ = 0;
        handed_ = 0;
    };
    // Everything before wordStart_ is split; a CR passed over after it is
    // counted again as the dropped byte it is.
    if (seg_ != nullptr && wordStart_ < segEnd_)
        kernels.Count(*classes_, s, wordStart_, static_cast<std::size_t>(segEnd_ - wordStart_));
    while (!s.Eof) {
        const unsigned char* p = nullptr;
        const std::ptrdiff_t r = ReadBlock(p);
        if (r < 0) {
            atFileStart_ = s.LineStart;
            pendingLf_ = false;
            Fail(r);
            finish();
            count_ = s.Words;
            return count_;
        }
        if (r == 0) break;
        kernels.Count(*classes_, s, p, static_cast<std::size_t>(r));
    }
    split::EndOfData(s);
    finish();
    end_ = TReadEnd::Whole;
    count_ = s.Words + (s.InWord || keepLastEmpty_ ? 1 : 0);
    if (sourceOpen_) {
        sourceOpen_ = false;
        if (const int err = source_->Close(); err != 0) {
            end_ = TReadEnd::CloseFailed;
            osError_ = err;
        }
    }
    return count_;
}

void TWordReader::SeekInSegment(const unsigned char* at) {
    wordStart_ = at;
    const auto offset = static_cast<std::size_t>(at - seg_);
    window_ = offset / 64;
    bits_ = window_ < windows_ ? MaskAt(window_) & (~std::uint64_t{0} << (offset % 64)) : 0;
}

bool TWordReader::ClearForSkip() const noexcept {
    return end_ == TReadEnd::Reading && file_ && seg_ != nullptr && !pendingLf_ &&
           !pendingLineStart_ && handed_ == 0 && count_ > 0 && classes_->Join != acDrop &&
           wordStart_ >= noSkipBefore_;
}

TWordReader::TSkipped TWordReader::SkipSame(TWordReader& Other, bool Numeric) {
    TWordReader* const others[] = {&Other};
    return SkipSame(std::span<TWordReader* const>(others), Numeric);
}

TWordReader::TSkipped TWordReader::SkipSame(std::span<TWordReader* const> Others, bool Numeric) {
    constexpr std::size_t kWorthIt = 64;
    TSkipped r;
    if (Others.empty() || !ClearForSkip()) return r;
    const unsigned char* a = wordStart_;
    auto n = static_cast<std::size_t>(segEnd_ - a);
    othersAt_.clear();
    for (const TWordReader* other : Others) {
        if (!other->ClearForSkip()) return r;
        n = std::min(n, static_cast<std::size_t>(other->segEnd_ - other->wordStart_));
        othersAt_.push_back(other->wordStart_);
    }
    if (n < kWorthIt) return r;
    // Compared with every other reader and counted in one pass.
    split::TCountState s;
    s.LineStart = false;  // a delimiter stands before a
    const std::size_t end =
        split::Kernels().SameCount(*classes_, s, a, othersAt_.data(), othersAt_.size(), n, Numeric);
    if (s.Eof || (Numeric && s.LongWord)) {
        // Rare: leave the rest of this segment to the word-by-word path.
        noSkipBefore_ = segEnd_;
        return r;
    }
    if (end == 0) return r;
    if (s.PendingLf) split::ConfirmLineStart(s);
    r.Words = s.Words;
    r.NonEmpty = s.NonEmpty;
    r.LineStarts = s.LineStarts;
    r.WordsAtLineStart = s.WordsAtLineStart;
    r.NonEmptyAtLineStart = s.NonEmptyAtLineStart;
    auto pass = [&](TWordReader& reader) {
        reader.SeekInSegment(reader.wordStart_ + end);
        if (s.LineStarts != 0) {
            reader.lineStarts_ += s.LineStarts;
            reader.wordsAtLineStart_ = reader.count_ + s.WordsAtLineStart;
        }
        reader.count_ += s.Words;
    };
    pass(*this);
    for (TWordReader* other : Others) pass(*other);
    return r;
}

std::int64_t CountWords(const TSplitSettings& Settings, TTextMode Mode, TByteSource& Source,
                        bool* Failed) {
    TWordReader reader(Settings, Mode, Source);
    std::int64_t n = reader.CountRest();
    switch (reader.End()) {
        case TReadEnd::LineFailed:
            n = reader.WordsAtLineStart() + 1;
            break;
        case TReadEnd::EndTestFailed:
        case TReadEnd::CloseFailed:
            throw EInOutError::FromOsError(reader.OsError());
        default:
            break;
    }
    if (Failed != nullptr) *Failed = reader.End() == TReadEnd::LineFailed;
    return n;
}
