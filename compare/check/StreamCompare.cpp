// SPDX-License-Identifier: MIT
#include "compare/check/StreamCompare.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "compare/pieces/Pieces.h"

namespace {

/// A word as its pieces come: its length, and as much of it as a comparison
/// that stops there shows.
struct TWordSeen {
    std::uint64_t Length = 0;
    bool OnePiece = false;   ///< it came whole, as Whole
    std::string_view Whole;  ///< valid while its piece is at hand
    std::string Head;        ///< its first bytes (up to the shown length), when it came in pieces

    void Take(const TPiece& p, std::size_t shown) {
        if (p.First) {
            Length = 0;
            Head.clear();
        }
        Length += p.Bytes.size();
        OnePiece = p.First && p.Last;
        Whole = p.Bytes;
        if (!OnePiece) pieces::KeepShown(Head, p.Bytes, shown);
    }
    [[nodiscard]] std::string_view Shown() const noexcept { return OnePiece ? Whole : Head; }
};

/// The tested word of the moment: its position, and what is seen of it.
struct TTestedWord : TWordSeen {
    std::int64_t Position = 0;
    bool InWord = false;  ///< begun and not ended
};

/// Where the words of a pair first differ, and what of both is shown there,
/// for words long enough that their first bytes would not show it: kept only
/// once the pair is that far in, so that short words cost nothing.
class TDiffer {
public:
    explicit TDiffer(TCompareMode mode, std::size_t shown) noexcept : mode_(mode), cap_(shown) {}

    void Begin() noexcept {
        at_ = kNone;
        from_ = 0;
        tested_.clear();
        reference_.clear();
    }
    /// N bytes of both words, At bytes into them.
    void Both(std::uint64_t at, const char* t, const char* r, std::size_t n) {
        if (at_ == kNone) {
            const std::size_t i = FirstDiffer(t, r, n);
            if (at + n + pieces::kShownBefore + pieces::kShownAfter <= cap_) {
                // Too near the start for a cut: only whether they differ here.
                if (i < n) at_ = at + i;
                return;
            }
            if (i == n) {
                Tail(tested_, {t, n});
                Tail(reference_, {r, n});
                return;
            }
            Found(at + i, {t, i}, {r, i});
            t += i, r += i, n -= i;
        }
        if (from_ == 0) return;
        pieces::KeepShown(tested_, {t, n}, cap_);
        pieces::KeepShown(reference_, {r, n}, cap_);
    }
    /// Bytes of the tested word past the end of the reference word, which is At long.
    void TestedOnly(std::uint64_t at, std::string_view t) {
        if (t.empty()) return;
        if (at_ == kNone) Found(at, {}, {});
        if (from_ != 0) pieces::KeepShown(tested_, t, cap_);
    }
    /// Bytes of the reference word past the end of the tested word, which is At long.
    void ReferenceOnly(std::uint64_t at, std::string_view r) {
        if (r.empty()) return;
        if (at_ == kNone) Found(at, {}, {});
        if (from_ != 0) pieces::KeepShown(reference_, r, cap_);
    }
    /// Shows both words from where they differ, when their first bytes do not show it.
    void Show(TShownWord& tested, TShownWord& reference) const {
        if (from_ == 0) return;
        tested.Bytes = tested_;
        tested.From = from_;
        reference.Bytes = reference_;
        reference.From = from_;
    }

private:
    static constexpr std::uint64_t kNone = UINT64_MAX;

    [[nodiscard]] unsigned char Fold(char c) const noexcept {
        const auto b = static_cast<unsigned char>(c);
        switch (mode_) {
            case TCompareMode::NoCase:
                return pieces::UpperAscii(b);
            case TCompareMode::Numeric:
                return pieces::PointForComma(b);
            default:
                return b;
        }
    }
    /// The first of N bytes where T and R differ as the comparer reads them; N when none does.
    [[nodiscard]] std::size_t FirstDiffer(const char* t, const char* r, std::size_t n) const {
        if (std::memcmp(t, r, n) == 0) return n;
        std::size_t i = 0;
        while (i < n && Fold(t[i]) == Fold(r[i])) ++i;
        return i;
    }
    /// Keeps the last bytes before a difference that may come.
    static void Tail(std::string& tail, std::string_view bytes) {
        tail.append(bytes.substr(bytes.size() - std::min(bytes.size(), pieces::kShownBefore)));
        if (tail.size() > pieces::kShownBefore) tail.erase(0, tail.size() - pieces::kShownBefore);
    }
    /// The words first differ At bytes in; T and R are the bytes of each
    /// before it that came with the difference.
    void Found(std::uint64_t at, std::string_view t, std::string_view r) {
        at_ = at;
        from_ = pieces::ShownFrom(at, cap_);
        if (from_ == 0) return;
        Tail(tested_, t);
        Tail(reference_, r);
        // The bytes from From on, which the tails end with.
        const auto before = static_cast<std::size_t>(at - from_);
        tested_.erase(0, tested_.size() - std::min(tested_.size(), before));
        reference_.erase(0, reference_.size() - std::min(reference_.size(), before));
    }

    TCompareMode mode_;
    std::size_t cap_;
    std::uint64_t at_ = kNone;
    std::uint64_t from_ = 0;
    std::string tested_, reference_;
};

/// Where the reading of a reference stands.
enum class TRefStep : std::uint8_t { Word, Ended, Failed };

/// One comparison under way: the walk through its reference, a word pair at
/// a time, each pair compared piece by piece as the tested file's pieces come.
class TWalk {
public:
    /// Where a walk stood at a line start of the tested file.
    struct TSaved {
        bool Active = true;
        bool ShowPending = false;
        std::int64_t Pairs = 0;
        // Where the reference stands: words read whole (a file) or the next
        // word (a list), and inside the current word.
        std::int64_t Consumed = 0;
        TWordArray::const_iterator It;
        bool InPair = false;
        bool RefEnded = false;     // the reference word had come whole (and is counted)
        std::uint64_t Offset = 0;  // its bytes compared so far
        std::int64_t J = 0;
        std::string_view RefWhole;  // (a list) the word, which stays where it is
        std::optional<TWordPair> Pair;
        std::optional<TDiffer> Differ;
    };

    /// Number: the tested word's conversion, which the run feeds and every walk shares.
    TWalk(const TStreamReference& ref, std::size_t index, const TSplitSettings& settings,
          const TStreamOptions& options, const TTolerance* tolerance, TTestedNumber& number)
        : ref_(ref),
          index_(index),
          settings_(settings),
          block_(options.BlockSize),
          shown_(options.ShownBytes),
          stopEarly_(options.StopWhenDecided),
          pair_(options.Mode, tolerance, number),
          differ_(options.Mode, options.ShownBytes) {
        if (ref.List != nullptr) {
            it_ = ref.List->Words.begin();
            end_ = ref.List->Words.end();
        }
    }

    bool Active = true;
    /// Stopped where the reference ended: the tested word shows once it ends.
    bool ShowPending = false;
    std::int64_t Pairs = 0;
    TCompareOutcome Out;

    [[nodiscard]] const TReferenceFailure& Failure() const noexcept { return failure_; }
    [[nodiscard]] TWordReader* Reader() noexcept { return reader_.get(); }
    [[nodiscard]] bool InPair() const noexcept { return inPair_; }

    /// Opens a reference file (a list needs nothing); false when it cannot.
    bool Open() {
        if (ref_.List != nullptr) return true;
        reader_.reset();
        int error = 0;
        source_ = ref_.Open ? ref_.Open(&error) : nullptr;
        if (source_ == nullptr) {
            failure_ = {index_, false, TReadEnd::Reading, error};
            return false;
        }
        reader_ = std::make_unique<TWordReader>(settings_, TTextMode::File, *source_, block_);
        return true;
    }

    /// The next piece of tested word w, compared as far as it goes; the pair
    /// ends in EndTested. False when the reference failed.
    bool Compare(const TPiece& p, const TTestedWord& w) {
        if (p.First) {
            if (ref_.IgnoreEmpty && p.Last && p.Bytes.empty()) return true;
            switch (StartWord()) {
                case TRefStep::Failed:
                    return false;
                case TRefStep::Ended:
                    Stop(TStopKind::ReferenceEnded, w.Position);
                    Out.ReferenceCount = j_;
                    ShowPending = true;
                    return true;
                case TRefStep::Word:
                    pair_.Begin();
                    differ_.Begin();
                    inPair_ = true;
                    break;
            }
        }
        std::string_view t = p.Bytes;
        while (!t.empty()) {
            if (left_.Left() == 0) {
                if (left_.Last()) {
                    differ_.TestedOnly(refWord_.Length, t);
                    pair_.TestedOnly(t);
                    break;
                }
                if (!Pull()) return false;
                continue;
            }
            const std::size_t n = std::min(t.size(), left_.Left());
            const std::uint64_t at = refWord_.Length - left_.Left();
            const char* r = left_.Take(n).data();
            const std::string_view tested = t.substr(0, n);
            differ_.Both(at, tested.data(), r, tested.size());
            pair_.Both(tested.data(), r, tested.size());
            t.remove_prefix(n);
        }
        return true;
    }

    /// The pair ends with the piece just compared: the tested word ended, or
    /// no more of it can make the pair equal and the reading stops once decided.
    [[nodiscard]] bool PairEnds(const TPiece& p) const noexcept {
        return Active && inPair_ && (p.Last || (stopEarly_ && pair_.TestedDecided()));
    }

    /// The tested word w ends here: the rest of the reference word, then the
    /// verdict. False when the reference failed.
    bool EndTested(const TTestedWord& w) { return EndPair(w); }

    /// The tested list has ended after count words: the lists match when the
    /// reference has nothing left to compare.
    bool Finish(std::int64_t count) {
        switch (StartWord()) {
            case TRefStep::Failed:
                return false;
            case TRefStep::Word:
                // Read to its end for its length.
                while (!left_.Last()) {
                    if (!Pull()) return false;
                }
                Stop(TStopKind::TestedEnded, count);
                ShowReference();
                return true;
            case TRefStep::Ended:
                Stop(TStopKind::Match, count);
                Out.Result = -1;
                Out.ReferenceCount = j_;
                return true;
        }
        return true;
    }

    /// Shows the tested word where the walk stopped.
    void ShowTested(const TTestedWord& w) {
        Show(Out.TestedWord, w.Shown(), w.Position, w.Length);
        Out.TestedWord.Whole = !w.InWord;
        ShowPending = false;
    }

    void Save(TSaved& s) const {
        s.Active = Active;
        s.ShowPending = ShowPending;
        if (!Active) return;
        s.Pairs = Pairs;
        s.Consumed = reader_ != nullptr ? reader_->Count() : 0;
        s.It = it_;
        s.InPair = inPair_;
        if (!inPair_) return;
        s.RefEnded = left_.Last();
        s.Offset = refWord_.Length - left_.Left();
        s.J = j_;
        s.RefWhole = refWord_.Whole;
        s.Pair = pair_;
        s.Differ = differ_;
    }

    /// Back to where the walk stood at a line start: a walk that was still
    /// going on then goes on again. False when the reference failed.
    bool Restore(const TSaved& s) {
        if (!s.Active) {
            // Stopped before the line start; its tested word is the line's.
            ShowPending = s.ShowPending;
            return true;
        }
        const bool moved =
            reader_ != nullptr && (reader_->Count() != s.Consumed || inPair_ || s.InPair);
        Active = true;
        ShowPending = false;
        Out = {};
        Pairs = s.Pairs;
        it_ = s.It;
        inPair_ = s.InPair;
        left_.Set({}, false);
        if (inPair_) {
            j_ = s.J;
            // Save keeps both whenever the walk is inside a pair.
            pair_ = *s.Pair;      // NOLINT(bugprone-unchecked-optional-access)
            differ_ = *s.Differ;  // NOLINT(bugprone-unchecked-optional-access)
        }
        if (reader_ == nullptr) {
            if (inPair_) {
                Take({s.RefWhole, true, true});
                (void)left_.Take(s.Offset);
            }
            return true;
        }
        if (!moved) return true;
        // The file went further: read it again up to that point, and the
        // pair's reference word up to where it stood, its head and length
        // taken again on the way.
        if (!Open()) return false;
        TPiece p;
        const std::int64_t before = s.Consumed - (inPair_ && s.RefEnded ? 1 : 0);
        for (std::int64_t k = 0; k < before;) {
            if (!reader_->Next(p)) return ReadFailed();
            if (p.Last) ++k;
        }
        if (!inPair_) return true;
        for (std::uint64_t skip = s.Offset;;) {
            if (!reader_->Next(p)) return ReadFailed();
            Take(p);
            if (left_.Left() >= skip) {
                (void)left_.Take(skip);
                return true;
            }
            skip -= left_.Left();
        }
    }

private:
    /// Ends the walk where it stands.
    void Stop(TStopKind kind, std::int64_t i) {
        Active = false;
        Out.Result = Pairs;
        Out.Stop = kind;
        Out.TestedPos = i;
        Out.ReferencePos = j_;
    }

    void Show(TShownWord& shown, std::string_view w, std::int64_t pos, std::uint64_t length) const {
        shown.Position = pos;
        shown.Bytes.assign(pieces::Shown(w, shown_));
        shown.Length = length;
    }
    void ShowReference() { Show(Out.ReferenceWord, refWord_.Shown(), j_, refWord_.Length); }

    bool ReadFailed() {
        failure_ = {index_, true, reader_->End(), reader_->OsError()};
        return false;
    }

    /// Takes in a piece of the reference: the word's length and first bytes.
    void Take(const TPiece& p) {
        left_.Set(p.Bytes, p.Last);
        refWord_.Take(p, shown_);
    }

    /// Moves to the next reference word, passing over empty ones when
    /// ignoring them; j_ is its position, or the list's length at the end.
    TRefStep StartWord() {
        if (reader_ == nullptr) {
            for (;;) {
                j_ = it_.Index();
                if (it_ == end_) return TRefStep::Ended;
                const std::string_view w = *it_;
                ++it_;
                if (ref_.IgnoreEmpty && w.empty()) continue;
                Take({w, true, true});
                return TRefStep::Word;
            }
        }
        for (TPiece p;;) {
            if (!reader_->Next(p)) {
                if (reader_->End() != TReadEnd::Whole) {
                    (void)ReadFailed();
                    return TRefStep::Failed;
                }
                j_ = reader_->Count();
                return TRefStep::Ended;
            }
            j_ = reader_->Count() - (p.Last ? 1 : 0);
            if (ref_.IgnoreEmpty && p.Last && p.Bytes.empty()) continue;
            Take(p);
            return TRefStep::Word;
        }
    }

    /// The next piece of the current reference word (a file's).
    bool Pull() {
        TPiece p;
        if (!reader_->Next(p)) return ReadFailed();
        Take(p);
        return true;
    }

    /// The tested word has ended: the rest of the reference word, then the verdict.
    bool EndPair(const TTestedWord& w) {
        for (;;) {
            const std::uint64_t at = refWord_.Length - left_.Left();
            const std::string_view rest = left_.TakeRest();
            differ_.ReferenceOnly(at, rest);
            pair_.ReferenceOnly(rest);
            if (left_.Last()) break;
            if (!Pull()) return false;
        }
        inPair_ = false;
        TStopKind kind = TStopKind::Differ;
        switch (pair_.End()) {
            case TPairVerdict::Equal:
                ++Pairs;
                return true;
            case TPairVerdict::Unequal:
                break;
            case TPairVerdict::Overflow:
                kind = TStopKind::Overflow;
                Out.ReferenceOverflow = pair_.ReferenceOverflows();
                break;
        }
        Stop(kind, w.Position);
        ShowTested(w);
        ShowReference();
        if (kind == TStopKind::Differ) differ_.Show(Out.TestedWord, Out.ReferenceWord);
        return true;
    }

    const TStreamReference& ref_;
    std::size_t index_;
    TSplitSettings settings_;
    std::size_t block_;
    std::size_t shown_;
    bool stopEarly_;
    TReferenceFailure failure_;

    TWordArray::const_iterator it_, end_;  // (a list) the next word and the end
    std::unique_ptr<TByteSource> source_;
    std::unique_ptr<TWordReader> reader_;

    // The current reference word: its position, its piece at hand (what is
    // not taken is not compared yet), its length so far and its first bytes.
    std::int64_t j_ = 0;
    pieces::TCursor left_;
    TWordSeen refWord_;

    TWordPair pair_;
    TDiffer differ_;
    bool inPair_ = false;
};

/// The streaming comparison under way: the tested file's reader, a walk per
/// reference, and where they all stood when the tested file's current line
/// began (a line that cannot be read whole takes no part).
class TStreamRun {
public:
    TStreamRun(TByteSource& tested, const TSplitSettings& settings,
               const std::vector<TStreamReference>& references, const TStreamOptions& options)
        : references_(references),
          options_(options),
          tolerance_(options.Mode == TCompareMode::Numeric && options.Tolerance
                         ? &*options.Tolerance
                         : nullptr),
          numeric_(options.Mode == TCompareMode::Numeric),
          tested_(settings, TTextMode::File, tested, options.BlockSize) {
        walks_.reserve(references.size());
        for (std::size_t k = 0; k < references.size(); ++k)
            walks_.emplace_back(references[k], k, settings, options, tolerance_, number_);
        saved_.resize(walks_.size());
        skipping_.reserve(walks_.size());
        active_ = walks_.size();
    }

    TStreamResult Run() {
        for (TWalk& walk : walks_)
            if (!walk.Open()) return ReferenceFailed(walk);
        Save();
        if (TWalk* failed = ReadTested()) return ReferenceFailed(*failed);
        if (tested_.End() == TReadEnd::Reading) {
            if (options_.StopWhenDecided) return StoppedEarly();
            // Every comparison has stopped: the rest of the file is only counted.
            (void)tested_.CountRest();
        }
        result_.TestedEnd = tested_.End();
        result_.OsError = tested_.OsError();
        switch (tested_.End()) {
            case TReadEnd::LineFailed:
                if (TWalk* failed = EndAtFailedLine()) return ReferenceFailed(*failed);
                break;
            case TReadEnd::EndTestFailed:
            case TReadEnd::CloseFailed:
                result_.End = TStreamEnd::TestedIoError;
                return std::move(result_);
            default:
                result_.Count = tested_.Count();
                break;
        }
        for (TWalk& walk : walks_)
            if (walk.Active && !walk.Finish(result_.Count)) return ReferenceFailed(walk);
        return WithOutcomes();
    }

private:
    /// Reads the tested file while a comparison goes on or waits to show its
    /// word; the walk whose reference failed, or nullptr.
    TWalk* ReadTested() {
        for (TPiece p; (active_ > 0 || pending_ > 0) && tested_.Next(p);) {
            if (tested_.LineStarts() != savedLines_) Save();
            if (p.First) word_.Position = tested_.Count() - (p.Last ? 1 : 0);
            word_.Take(p, options_.ShownBytes);
            word_.InWord = !p.Last;
            if (TWalk* failed = FeedWalks(p, word_)) return failed;
            // Ended inside a word that may never end: shown as far as it was read.
            const bool showNow = pending_ > 0 && options_.StopWhenDecided;
            if (!p.Last && !showNow) continue;
            if (pending_ > 0) {
                for (TWalk& walk : walks_)
                    if (walk.ShowPending) walk.ShowTested(word_);
                pending_ = 0;
            }
            if (p.Last && active_ > 0) SkipSame();
        }
        return nullptr;
    }

    /// A piece of tested word w to every walk still going on: each compares
    /// it, the tested word's conversion takes it once, then the pairs that
    /// end with it end. The walk whose reference failed first in the order
    /// of one walk after another, or nullptr.
    TWalk* FeedWalks(const TPiece& p, const TTestedWord& w) {
        if (numeric_) {
            if (p.First) number_.Begin();
            number_.Piece(p.Bytes);
        }
        std::size_t failed = 0;
        for (; failed < walks_.size(); ++failed) {
            TWalk& walk = walks_[failed];
            if (!walk.Active) continue;
            if (!walk.Compare(p, w)) break;
            Left(walk);
        }
        if (numeric_) number_.EndPiece();
        // A walk before the failed one would have ended its pair first.
        for (std::size_t k = 0; k < failed; ++k) {
            TWalk& walk = walks_[k];
            if (!walk.PairEnds(p)) continue;
            if (!walk.EndTested(w)) return &walk;
            Left(walk);
        }
        return failed < walks_.size() ? &walks_[failed] : nullptr;
    }

    /// Counts a walk that has just stopped.
    void Left(const TWalk& walk) noexcept {
        if (walk.Active) return;
        --active_;
        if (walk.ShowPending) ++pending_;
    }

    /// Notes where every walk and the tested word stand at a line start.
    void Save() {
        for (std::size_t k = 0; k < walks_.size(); ++k) walks_[k].Save(saved_[k]);
        // A word going on over the line start came in pieces: its head is kept.
        savedWord_.Position = word_.Position;
        savedWord_.Length = word_.Length;
        savedWord_.InWord = word_.InWord;
        if (word_.InWord) {
            savedWord_.Head = word_.Head;
            savedNumber_ = number_;
        }
        savedLines_ = tested_.LineStarts();
    }

    /// While every comparison still going on is against a file and between
    /// pairs, a stretch where the tested file and each of those files hold the
    /// same bytes pairs equal words in all of them without looking at each. A
    /// list or a pair under way leaves the words to the word path.
    void SkipSame() {
        skipping_.clear();
        for (TWalk& walk : walks_) {
            if (!walk.Active) continue;
            if (walk.Reader() == nullptr || walk.InPair()) return;
            skipping_.push_back(walk.Reader());
        }
        const TWordReader::TSkipped s = tested_.SkipSame(skipping_, numeric_);
        if (s.Words == 0) return;
        if (s.LineStarts != 0) Save();
        for (std::size_t k = 0; k < walks_.size(); ++k) {
            TWalk& walk = walks_[k];
            if (!walk.Active) continue;
            const bool ignore = references_[k].IgnoreEmpty;
            if (s.LineStarts != 0) {
                // Where the walk stood at the last line start inside the stretch.
                saved_[k].Pairs =
                    walk.Pairs + (ignore ? s.NonEmptyAtLineStart : s.WordsAtLineStart);
                saved_[k].Consumed = walk.Reader()->Count() - s.Words + s.WordsAtLineStart;
            }
            walk.Pairs += ignore ? s.NonEmpty : s.Words;
        }
    }

    /// A read failed inside a line: the list ends at that line's start, with
    /// the word that stood there as its last word. The walk whose reference
    /// failed, or nullptr.
    TWalk* EndAtFailedLine() {
        result_.End = TStreamEnd::TestedCutShort;
        const TTestedWord* last = &word_;
        if (tested_.LineStarts() == savedLines_) {
            for (std::size_t k = 0; k < walks_.size(); ++k)
                if (!walks_[k].Restore(saved_[k])) return &walks_[k];
            last = &savedWord_;
            if (savedWord_.InWord) number_ = savedNumber_;
        }
        TTestedWord w = *last;
        w.Position = tested_.WordsAtLineStart();
        if (!w.InWord) {
            w.Length = 0;
            w.OnePiece = false;
            w.Head.clear();
        }
        if (w.InWord) {
            for (TWalk& walk : walks_)
                if (walk.Active && !walk.EndTested(w)) return &walk;
        } else if (TWalk* failed = FeedWalks({std::string_view(), true, true}, w)) {
            return failed;
        }
        for (TWalk& walk : walks_)
            if (walk.ShowPending) walk.ShowTested(w);
        result_.Count = w.Position + 1;
        return nullptr;
    }

    /// StopWhenDecided: every comparison ended before the file did.
    TStreamResult StoppedEarly() {
        result_.Stopped = true;
        result_.TestedEnd = tested_.End();
        result_.Count = tested_.Count() + (word_.InWord ? 1 : 0);
        return WithOutcomes();
    }

    TStreamResult WithOutcomes() {
        result_.Outcomes.reserve(walks_.size());
        for (TWalk& walk : walks_) result_.Outcomes.push_back(std::move(walk.Out));
        return std::move(result_);
    }

    TStreamResult ReferenceFailed(const TWalk& walk) {
        result_.End = TStreamEnd::ReferenceFailed;
        result_.Reference = walk.Failure();
        return std::move(result_);
    }

    const std::vector<TStreamReference>& references_;
    const TStreamOptions& options_;
    const TTolerance* tolerance_;
    bool numeric_;
    TWordReader tested_;
    TTestedNumber number_;  // the tested word's, for every walk
    TStreamResult result_;
    std::vector<TWalk> walks_;
    std::size_t active_ = 0;   // walks still comparing
    std::size_t pending_ = 0;  // walks waiting for the tested word's end to show it
    TTestedWord word_;
    std::vector<TWalk::TSaved> saved_;
    TTestedWord savedWord_;
    TTestedNumber savedNumber_;  // (numeric) savedWord_'s, when a word went on over the line start
    std::uint64_t savedLines_ = 0;
    std::vector<TWordReader*> skipping_;  // the files that skip a stretch together
};

}  // namespace

TStreamResult CompareStream(TByteSource& Tested, const TSplitSettings& Settings,
                            const std::vector<TStreamReference>& References,
                            const TStreamOptions& Options) {
    return TStreamRun(Tested, Settings, References, Options).Run();
}
