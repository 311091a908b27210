// SPDX-License-Identifier: MIT
#include "compare/StreamCompare.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "compare/Extended.h"

namespace {

enum class TPair : std::uint8_t { Unequal, Equal, Overflow };

/// The tested word of the moment.
class TTestedWord {
public:
    void Reset(std::string_view w) noexcept { word_ = w; }
    [[nodiscard]] std::string_view Word() const noexcept { return word_; }

private:
    std::string_view word_;
};

/// One pair, as the comparison of words judges it.
TPair ComparePair(TCompareMode mode, const std::optional<TTolerance>& tolerance,
                  TTestedWord& tested, std::string_view r) {
    switch (CompareWords(mode, tolerance ? &*tolerance : nullptr, tested.Word(), r)) {
        case TPairVerdict::Equal:
            return TPair::Equal;
        case TPairVerdict::Overflow:
            return TPair::Overflow;
        default:
            return TPair::Unequal;
    }
}

/// One comparison under way: the walk through its reference list.
class TWalk {
public:
    /// Where a walk stood at a line start of the tested file.
    struct TSaved {
        std::int64_t Pairs = 0;
        std::int64_t Consumed = 0;
        std::optional<TWordArray::const_iterator> It;
        bool Active = true;
    };

    TWalk(const TStreamReference& ref, std::size_t index, const TSplitSettings& settings,
          std::size_t block, std::size_t shown)
        : ref_(ref), index_(index), settings_(settings), block_(block), shown_(shown) {
        if (ref.List != nullptr) {
            it_ = ref.List->Words.begin();
            end_ = ref.List->Words.end();
        } else {
            Open();
        }
    }

    bool Active = true;
    std::int64_t Pairs = 0;
    TCompareOutcome Out;

    [[nodiscard]] bool IgnoreEmpty() const noexcept { return ref_.IgnoreEmpty; }
    [[nodiscard]] TWordReader* Reader() noexcept { return reader_.get(); }

    /// The next reference word (empty ones passed over when ignoring them)
    /// and its position; false at the end, with the list's length in j.
    bool NextWord(std::string_view& r, std::int64_t& j) {
        if (reader_ == nullptr) {
            while (*it_ != *end_ && ref_.IgnoreEmpty && (**it_).empty()) ++*it_;
            j = it_->Index();
            if (*it_ == *end_) return false;
            r = **it_;
            ++*it_;
            return true;
        }
        for (;;) {
            if (!ReadWord(r)) {
                j = reader_->Count();
                return false;
            }
            if (!(ref_.IgnoreEmpty && r.empty())) {
                j = reader_->Count() - 1;
                return true;
            }
        }
    }

    /// Ends the walk where it stands.
    void Stop(TStopKind kind, std::int64_t i, std::int64_t j) {
        Active = false;
        Out.Result = Pairs;
        Out.Stop = kind;
        Out.TestedPos = i;
        Out.ReferencePos = j;
    }
    /// Keeps a word of the pair where the walk stopped.
    void Show(TShownWord& shown, std::string_view w, std::int64_t pos) const {
        shown.Position = pos;
        shown.Bytes.assign(w.data(), std::min(w.size(), shown_));
        shown.Length = w.size();
    }

    /// The tested list has ended: the lists match when the reference has
    /// nothing left to compare.
    void Finish(std::int64_t count) {
        std::string_view r;
        std::int64_t j = 0;
        if (NextWord(r, j)) {
            Stop(TStopKind::TestedEnded, count, j);
            Show(Out.ReferenceWord, r, j);
            return;
        }
        Stop(TStopKind::Match, count, j);
        Out.Result = -1;
        Out.ReferenceCount = j;
    }

    [[nodiscard]] TSaved Save() const { return {Pairs, Consumed(), it_, Active}; }

    /// Back to where the walk stood at a line start: a walk that was still
    /// going on then goes on again.
    void Restore(const TSaved& s) {
        if (!s.Active) return;
        if (!Active) Out = {};
        Active = true;
        Pairs = s.Pairs;
        if (reader_ == nullptr) {
            it_ = s.It;
            return;
        }
        if (reader_->Count() == s.Consumed) return;
        // The file went further: read it again up to that point.
        Open();
        std::string_view r;
        for (std::int64_t k = 0; k < s.Consumed && ReadWord(r); ++k) {
        }
    }

private:
    [[nodiscard]] std::int64_t Consumed() const noexcept {
        return reader_ == nullptr ? it_->Index() : reader_->Count();
    }

    /// The file's next word, failures as the reference's.
    bool ReadWord(std::string_view& r) {
        bool got = false;
        try {
            got = reader_->Next(r);
        } catch (const EInOutError& e) {
            throw EReferenceFailure(index_, e.what(), e.OsError());
        }
        if (!got && reader_->Failed())
            throw EReferenceFailure(index_, "cannot load reference file", reader_->ReadError());
        return got;
    }

    void Open() {
        reader_.reset();
        int error = 0;
        source_ = ref_.Open ? ref_.Open(&error) : nullptr;
        if (source_ == nullptr)
            throw EReferenceFailure(index_, "cannot load reference file", error);
        reader_ = std::make_unique<TWordReader>(settings_, TTextMode::File, *source_, block_);
    }

    const TStreamReference& ref_;
    std::size_t index_;
    TSplitSettings settings_;
    std::size_t block_;
    std::size_t shown_;
    std::optional<TWordArray::const_iterator> it_, end_;
    std::unique_ptr<TByteSource> source_;
    std::unique_ptr<TWordReader> reader_;
};

}  // namespace

TStreamResult CompareStream(TByteSource& Tested, const TSplitSettings& Settings,
                            const std::vector<TStreamReference>& References,
                            const TStreamOptions& Options) {
    const TCompareMode Mode = Options.Mode;
    const std::size_t BlockSize = Options.BlockSize;
    TWordReader tested(Settings, TTextMode::File, Tested, BlockSize);
    std::vector<TWalk> walks;
    walks.reserve(References.size());
    for (std::size_t k = 0; k < References.size(); ++k)
        walks.emplace_back(References[k], k, Settings, BlockSize, Options.ShownBytes);
    std::size_t active = walks.size();

    // Where every walk stood when the tested file's current line began: a
    // line that cannot be read whole takes no part.
    std::vector<TWalk::TSaved> saved(walks.size());
    std::uint64_t savedLines = tested.LineStarts();
    auto save = [&] {
        for (std::size_t k = 0; k < walks.size(); ++k) saved[k] = walks[k].Save();
        savedLines = tested.LineStarts();
    };
    save();

    TTestedWord word;
    // Compares tested word i with the walk's next reference word.
    auto step = [&](TWalk& walk, std::int64_t i) {
        const std::string_view w = word.Word();
        if (walk.IgnoreEmpty() && w.empty()) return;
        std::string_view r;
        std::int64_t j = 0;
        if (!walk.NextWord(r, j)) {
            walk.Stop(TStopKind::ReferenceEnded, i, j);
            walk.Show(walk.Out.TestedWord, w, i);
            walk.Out.ReferenceCount = j;
        } else {
            switch (ComparePair(Mode, Options.Tolerance, word, r)) {
                case TPair::Equal:
                    ++walk.Pairs;
                    return;
                case TPair::Unequal:
                    walk.Stop(TStopKind::Differ, i, j);
                    break;
                case TPair::Overflow:
                    walk.Stop(TStopKind::Overflow, i, j);
                    break;
            }
            walk.Show(walk.Out.TestedWord, w, i);
            walk.Show(walk.Out.ReferenceWord, r, j);
        }
        --active;
    };

    // With one comparison left against a file, a stretch where both files
    // hold the same bytes pairs equal words without looking at each.
    auto skipSame = [&] {
        for (std::size_t k = 0; k < walks.size(); ++k) {
            TWalk& walk = walks[k];
            if (!walk.Active) continue;
            if (walk.Reader() == nullptr) return;
            const TWalk::TSaved before = walk.Save();
            const TWordReader::TSkipped s =
                tested.SkipSame(*walk.Reader(), Mode == TCompareMode::Numeric);
            if (s.Words == 0) return;
            if (s.LineStarts != 0) {
                save();
                saved[k].Pairs = before.Pairs +
                                 (walk.IgnoreEmpty() ? s.NonEmptyAtLineStart : s.WordsAtLineStart);
                saved[k].Consumed = before.Consumed + s.WordsAtLineStart;
            }
            walk.Pairs += walk.IgnoreEmpty() ? s.NonEmpty : s.Words;
            return;
        }
    };

    std::string_view w;
    while (active > 0 && tested.Next(w)) {
        if (tested.LineStarts() != savedLines) save();
        const std::int64_t i = tested.Count() - 1;
        word.Reset(w);
        for (TWalk& walk : walks)
            if (walk.Active) step(walk, i);
        if (active == 1) skipSame();
    }
    // Every comparison has stopped: the rest of the file is only counted.
    if (active == 0) (void)tested.CountRest();

    TStreamResult result;
    if (tested.Failed()) {
        // The list ends at the start of the line that failed, with the word
        // that stood there as its last word.
        result.Loaded = false;
        result.ReadError = tested.ReadError();
        if (tested.LineStarts() == savedLines) {
            active = 0;
            for (std::size_t k = 0; k < walks.size(); ++k) {
                walks[k].Restore(saved[k]);
                if (walks[k].Active) ++active;
            }
        }
        const std::int64_t i = tested.WordsAtLineStart();
        const std::string last(tested.LineStartWord());
        word.Reset(last);
        for (TWalk& walk : walks)
            if (walk.Active) step(walk, i);
        result.Count = i + 1;
    } else {
        result.Count = tested.Count();
    }
    for (TWalk& walk : walks)
        if (walk.Active) walk.Finish(result.Count);
    result.Outcomes.reserve(walks.size());
    for (TWalk& walk : walks) result.Outcomes.push_back(std::move(walk.Out));
    return result;
}
