// SPDX-License-Identifier: MIT
#include "compare/judging/JudgeCompare.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "compare/check/Explain.h"
#include "compare/files/FileSource.h"
#include "compare/pieces/Pieces.h"

namespace {

enum class TPair : std::uint8_t { Equal, Differ, NotNumber };

/// One file's token of the pair under comparison, read a piece at a time.
class TSide {
public:
    TSide(TJudgeReader& reader, std::size_t shown) : r_(reader), shown_(shown) {}

    /// Starts on the token at the reading point.
    void Begin(TJudgeSpot& spot) {
        Start(spot, r_.Offset());
        cursor_.Set({}, false);
        Fetch();
    }
    /// Starts on a token whose first piece, at Offset, was taken already.
    void Begin(TJudgeSpot& spot, std::uint64_t offset, std::string_view piece, bool last) {
        Start(spot, offset);
        cursor_.Set(piece, last);
    }
    /// Counts a token at the reading point that was taken whole, equal to its pair.
    void PassedOne() noexcept {
        if (r_.Line() != line_) {
            line_ = r_.Line();
            token_ = 0;
        }
        ++token_;
    }
    /// Whole tokens were passed over without Begin: Tokens of them on the
    /// line of the reading point, which is a new one when NewLine.
    void Passed(std::uint64_t tokens, bool newLine) noexcept {
        if (newLine) {
            line_ = r_.Line();
            token_ = tokens;
        } else {
            token_ += tokens;
        }
    }
    /// The pair first differs I bytes on from the reading point: the bytes
    /// shown begin a little before that when the token's first ones would not
    /// show it.
    void DiffersAt(std::size_t i) {
        marked_ = true;
        const std::uint64_t from = JudgeShownFrom(taken_ + i, shown_);
        if (from == 0) return;
        spot_->From = from;
        // The bytes already taken from there on are the tail's last ones.
        spot_->Bytes.clear();
        if (from < taken_)
            spot_->Bytes.assign(tail_, tail_.size() - static_cast<std::size_t>(taken_ - from));
    }
    [[nodiscard]] bool Marked() const noexcept { return marked_; }
    /// Makes bytes of the token ready, unless it has ended.
    void Fetch() {
        while (cursor_.Left() == 0 && !done_) {
            std::string_view piece;
            bool last = false;
            if (cursor_.Last() || !r_.TokenPiece(piece, last)) {
                cursor_.Set({}, cursor_.Last());
                done_ = true;
            } else {
                cursor_.Set(piece, last);
            }
        }
    }
    [[nodiscard]] bool Done() const noexcept { return done_; }
    /// The token lies whole in the piece at hand, none of it taken yet.
    [[nodiscard]] bool Whole() const noexcept {
        return cursor_.Last() && cursor_.AtStart() && !done_;
    }
    [[nodiscard]] std::string_view Piece() const noexcept { return cursor_.Piece(); }
    /// Passes over the whole token of Whole(), keeping nothing.
    void Pass() noexcept { (void)cursor_.TakeRest(); }
    [[nodiscard]] std::size_t Left() const noexcept { return cursor_.Left(); }
    [[nodiscard]] const char* Here() const noexcept { return cursor_.Here(); }
    /// Passes over N bytes of the piece, keeping those a message shows, and
    /// the last few while the pair may yet differ.
    std::string_view Take(std::size_t n) {
        const std::string_view chunk = cursor_.Take(n);
        const std::uint64_t from = spot_->From;
        if (taken_ + n > from) {
            const auto skip = static_cast<std::size_t>(from > taken_ ? from - taken_ : 0);
            pieces::KeepShown(spot_->Bytes, chunk.substr(skip), shown_);
        }
        if (!marked_) {
            constexpr std::size_t kTail = kJudgeShownBefore;
            if (n >= kTail) {
                tail_.assign(chunk.substr(n - kTail));
            } else {
                tail_.append(chunk);
                if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
            }
        }
        taken_ += n;
        return chunk;
    }
    /// Keeps the bytes the message shows, and whether the token goes on.
    void Show() {
        for (Fetch(); !done_ && spot_->Bytes.size() < shown_; Fetch()) Take(Left());
        spot_->Cut = !done_ || taken_ > spot_->From + spot_->Bytes.size();
    }

private:
    void Start(TJudgeSpot& spot, std::uint64_t offset) {
        spot_ = &spot;
        PassedOne();
        spot.Line = line_;
        spot.Token = token_;
        spot.Offset = offset;
        spot.Present = true;
        spot.Bytes.clear();
        spot.From = 0;
        spot.Cut = false;
        taken_ = 0;
        tail_.clear();
        marked_ = false;
        done_ = false;
    }

    TJudgeReader& r_;
    std::size_t shown_;
    TJudgeSpot* spot_ = nullptr;
    pieces::TCursor cursor_;  // the piece at hand
    std::uint64_t taken_ = 0;
    std::string tail_;                    // the last bytes taken, while the pair may yet differ
    bool marked_ = false;                 // where the pair first differs is known
    std::uint64_t line_ = 1, token_ = 0;  // the last token's line and place in it
    bool done_ = true;
};

class TComparison {
public:
    TComparison(TByteSource& output, TByteSource& answer, const TJudgeOptions& o)
        : o_(o),
          out_(output, o.Blanks, o.BlockSize),
          ans_(answer, o.Blanks, o.BlockSize),
          outSide_(out_, o.ShownBytes),
          ansSide_(ans_, o.ShownBytes),
          exact_(o.Tolerance && o.Tolerance->Rule == TJudgeRule::ExactDecimals ? &*o.Tolerance
                                                                               : nullptr),
          doubles_(o.Tolerance ? JudgeDoublesOf(*o.Tolerance) : TJudgeDoubleTolerance{}) {}

    TJudgeOutcome Run() {
        if (o_.SkipOutputBom) out_.SkipBom();
        for (;;) {
            SkipSame();
            if (o_.SpaceSensitive) {
                if (!SameBlanks()) return Stop(TJudgeStop::SpacesDiffer);
            } else {
                out_.SkipBlanks();
                ans_.SkipBlanks();
            }
            const bool output = !out_.Buffered().empty();
            const bool answer = !ans_.Buffered().empty();
            if (!output || !answer) {
                if (out_.Error() != 0 || ans_.Error() != 0) return Stop(TJudgeStop::Match);
                if (output || answer) {
                    TSide& side = output ? outSide_ : ansSide_;
                    side.Begin(output ? outcome_.Output : outcome_.Answer);
                    side.Show();
                    TJudgeSpot& ended = output ? outcome_.Answer : outcome_.Output;
                    ended.Line = (output ? ans_ : out_).Line();
                    ended.LastLine = (output ? ans_ : out_).LastLine();
                    ended.Token = 0;
                    ended.Offset = (output ? ans_ : out_).Offset();
                    ended.Present = false;
                }
                return Stop(output   ? TJudgeStop::OutputLonger
                            : answer ? TJudgeStop::OutputEnded
                                     : TJudgeStop::Match);
            }
            switch (ComparePair()) {
                case TPair::Equal:
                    break;
                case TPair::Differ:
                    return Stop(TJudgeStop::Differ);
                case TPair::NotNumber:
                    return Stop(TJudgeStop::NotNumber);
            }
        }
    }

private:
    /// Ends the comparison; a failed read overrides what was seen, since the
    /// bytes after it were never read.
    TJudgeOutcome Stop(TJudgeStop stop) {
        outcome_.Stop = stop;
        if (out_.Error() != 0) {
            outcome_.Stop = TJudgeStop::OutputFailed;
            outcome_.Error = out_.Error();
        } else if (ans_.Error() != 0) {
            outcome_.Stop = TJudgeStop::AnswerFailed;
            outcome_.Error = ans_.Error();
        }
        return std::move(outcome_);
    }

    [[nodiscard]] bool Same(const char* a, const char* b, std::size_t n) const noexcept {
        return o_.CaseInsensitive ? pieces::EqualNoCase(a, b, n) : std::memcmp(a, b, n) == 0;
    }
    [[nodiscard]] bool Same(std::string_view a, std::string_view b) const noexcept {
        // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage): the sizes are equal
        return a.size() == b.size() && Same(a.data(), b.data(), a.size());
    }

    TPair ComparePair() {
        const std::uint64_t outAt = out_.Offset(), ansAt = ans_.Offset();
        std::string_view x, y;
        bool outLast = false, ansLast = false;
        const bool outHas = out_.TokenPiece(x, outLast), ansHas = ans_.TokenPiece(y, ansLast);
        // Both tokens at hand whole and equal, as nearly all are: passed over
        // with no more than their places counted.
        if (outHas && ansHas && outLast && ansLast && EqualAtOnce(x, y)) {
            outSide_.PassedOne();
            ansSide_.PassedOne();
            return TPair::Equal;
        }
        outSide_.Begin(outcome_.Output, outAt, outHas ? x : std::string_view(), outLast);
        ansSide_.Begin(outcome_.Answer, ansAt, ansHas ? y : std::string_view(), ansLast);
        if (!outHas) outSide_.Fetch();
        if (!ansHas) ansSide_.Fetch();
        if (outSide_.Whole() && ansSide_.Whole()) return CompareWhole();
        return CompareInPieces();
    }

    /// Two whole tokens equal as bytes, or, under a tolerance in doubles,
    /// found within it from their text alone. (By reference: a copy of the
    /// views the reader has just stored stalls on their loads.)
    [[nodiscard]] bool EqualAtOnce(const std::string_view& x, const std::string_view& y) const {
        return Same(x, y) || (o_.Tolerance && !exact_ && JudgeCloseInDoubles(x, y, doubles_));
    }

    /// Both tokens begun and each whole in the piece at hand.
    TPair CompareWhole() {
        const std::string_view a = outSide_.Piece(), b = ansSide_.Piece();
        if (Same(a, b)) {
            outSide_.Pass();
            ansSide_.Pass();
            return TPair::Equal;
        }
        if (!o_.Tolerance) return Differs(TPair::Differ);
        const TPair pair = NumbersOf(a, b);
        if (pair != TPair::Equal) return Differs(pair);
        outSide_.Pass();
        ansSide_.Pass();
        return TPair::Equal;
    }

    /// Both tokens begun, one at least going on past the piece at hand: their
    /// pieces compared side by side and, under a tolerance, read as numbers.
    TPair CompareInPieces() {
        const bool numeric = o_.Tolerance.has_value();
        if (numeric) {
            outNumber_.Reset();
            ansNumber_.Reset();
        }
        bool equal = true;
        for (;;) {
            outSide_.Fetch();
            ansSide_.Fetch();
            const bool outDone = outSide_.Done(), ansDone = ansSide_.Done();
            if (outDone && ansDone) break;
            if ((outDone || ansDone) && equal) {
                equal = false;
                MarkDiffer(0);
            }
            // Decided as soon as no number can make the pair equal.
            if (!equal && (!numeric || ansNumber_.Dead())) return Differs(TPair::Differ);
            if (!equal && outNumber_.Dead()) return AnswerAlone();
            const std::size_t n = outDone   ? ansSide_.Left()
                                  : ansDone ? outSide_.Left()
                                            : std::min(outSide_.Left(), ansSide_.Left());
            if (equal && !Same(outSide_.Here(), ansSide_.Here(), n)) {
                equal = false;
                MarkDiffer(n);
            }
            if (!outDone) {
                const std::string_view chunk = outSide_.Take(n);
                if (numeric) outNumber_.Feed(chunk);
            }
            if (!ansDone) {
                const std::string_view chunk = ansSide_.Take(n);
                if (numeric) ansNumber_.Feed(chunk);
            }
        }
        if (equal) return TPair::Equal;
        if (!numeric) return Differs(TPair::Differ);
        const TPair pair = Numbers(outNumber_.Finish(), ansNumber_.Finish());
        return pair == TPair::Equal ? pair : Differs(pair);
    }

    /// The output's token is no number: the answer's read to its end tells
    /// whether the output failed to give one.
    TPair AnswerAlone() {
        for (ansSide_.Fetch(); !ansSide_.Done(); ansSide_.Fetch())
            ansNumber_.Feed(ansSide_.Take(ansSide_.Left()));
        return Differs(IsNumber(ansNumber_.Finish()) ? TPair::NotNumber : TPair::Differ);
    }

    /// Whether an answer's token read as N is a number under the rule: in
    /// doubles, one beyond their range is text, as the default validator has it.
    [[nodiscard]] bool IsNumber(const TJudgeNumber* n) const noexcept {
        return n != nullptr && (exact_ || std::isfinite(JudgeDouble(*n)));
    }

    /// Two tokens that differ as text, read whole, under a tolerance.
    TPair NumbersOf(std::string_view output, std::string_view answer) {
        if (exact_) {
            if (JudgeCloseByDigits(output, answer, *exact_)) return TPair::Equal;
            outNumber_.Reset();
            ansNumber_.Reset();
            outNumber_.Feed(output);
            ansNumber_.Feed(answer);
            return Numbers(outNumber_.Finish(), ansNumber_.Finish());
        }
        if (JudgeCloseInDoubles(output, answer, doubles_)) return TPair::Equal;
        const std::optional<double> a = JudgeDoubleOf(answer);
        if (!a || std::isinf(*a)) return TPair::Differ;
        return Doubles(JudgeDoubleOf(output), *a);
    }

    /// Two tokens that differ as text, read as numbers (nullptr: none).
    TPair Numbers(const TJudgeNumber* output, const TJudgeNumber* answer) {
        if (!IsNumber(answer)) return TPair::Differ;
        if (!exact_)
            return Doubles(output ? std::optional<double>(JudgeDouble(*output)) : std::nullopt,
                           JudgeDouble(*answer));
        if (output == nullptr) return TPair::NotNumber;
        if (JudgeWithin(*output, *answer, *exact_)) return TPair::Equal;
        outcome_.Numbers = true;
        return TPair::Differ;
    }

    TPair Doubles(std::optional<double> output, double answer) {
        // The default validator reads a number beyond the range of a double
        // as none; testlib reads it as infinite, never within a finite answer.
        if (!output || (doubles_.Rule == TJudgeRule::DefaultValidator && std::isinf(*output)))
            return TPair::NotNumber;
        if (JudgeWithin(*output, answer, doubles_)) return TPair::Equal;
        outcome_.Numbers = true;
        return TPair::Differ;
    }

    TPair Differs(TPair pair) {
        // Tokens that came whole differ where no byte was compared yet.
        if (!outSide_.Marked())
            MarkDiffer(std::min(outSide_.Piece().size(), ansSide_.Piece().size()));
        outSide_.Show();
        ansSide_.Show();
        return pair;
    }

    /// The pair differs within the next N bytes of both tokens (N = 0: one
    /// has ended here).
    void MarkDiffer(std::size_t n) {
        const std::size_t i =
            pieces::FirstDiffer(outSide_.Here(), ansSide_.Here(), n, o_.CaseInsensitive);
        outSide_.DiffersAt(i);
        ansSide_.DiffersAt(i);
    }

    /// The runs of blanks at the reading points, compared byte for byte.
    bool SameBlanks() {
        std::string_view a, b;
        std::size_t i = 0, j = 0;
        std::uint64_t lineA = out_.Line(), lineB = ans_.Line();
        std::uint64_t atA = out_.Offset(), atB = ans_.Offset();
        bool haveA = out_.BlankPiece(a), haveB = ans_.BlankPiece(b);
        for (;;) {
            if (haveA && i == a.size()) {
                lineA = out_.Line();
                atA = out_.Offset();
                haveA = out_.BlankPiece(a);
                i = 0;
            }
            if (haveB && j == b.size()) {
                lineB = ans_.Line();
                atB = ans_.Offset();
                haveB = ans_.BlankPiece(b);
                j = 0;
            }
            if (!haveA && !haveB) return true;
            std::size_t n = 0;
            if (haveA && haveB) {
                const std::size_t most = std::min(a.size() - i, b.size() - j);
                while (n < most && a[i + n] == b[j + n]) ++n;
                if (n < most) {
                    Blank(outcome_.Output, a, i + n, lineA, atA);
                    Blank(outcome_.Answer, b, j + n, lineB, atB);
                    return false;
                }
                i += n;
                j += n;
                continue;
            }
            // One run has ended: a token or the end stands against a blank.
            if (haveA) {
                Blank(outcome_.Output, a, i, lineA, atA);
                Next(outcome_.Answer, ans_);
            } else {
                Blank(outcome_.Answer, b, j, lineB, atB);
                Next(outcome_.Output, out_);
            }
            return false;
        }
    }

    /// The blank at Piece[At], in a piece that began on line Line at Offset.
    static void Blank(TJudgeSpot& spot, std::string_view piece, std::size_t at, std::uint64_t line,
                      std::uint64_t offset) {
        spot.Line =
            line + static_cast<std::uint64_t>(std::count(
                       piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        spot.Token = 0;
        spot.Offset = offset + at;
        spot.Present = true;
        spot.Bytes.assign(1, piece[at]);
        spot.From = 0;
        spot.Cut = false;
    }
    /// The byte after a run of blanks: a token's first, or the end.
    static void Next(TJudgeSpot& spot, TJudgeReader& r) {
        spot.Line = r.Line();
        spot.Token = 0;
        spot.Offset = r.Offset();
        spot.From = 0;
        spot.Cut = false;
        const std::string_view rest = r.Buffered();
        spot.Present = !rest.empty();
        spot.Bytes.clear();
        if (spot.Present) spot.Bytes.push_back(rest[0]);
    }

    /// Where both files hold the same bytes from here, passes over every
    /// whole token of that stretch: they are equal under any comparison.
    void SkipSame() {
        if (wait_ > 0) {
            --wait_;
            return;
        }
        const std::string_view a = out_.Buffered(), b = ans_.Buffered();
        const std::size_t n = std::min(a.size(), b.size());
        if (n == 0) return;
        const auto* x = reinterpret_cast<const unsigned char*>(a.data());
        const auto* y = reinterpret_cast<const unsigned char*>(b.data());
        const std::size_t t = pieces::SameWholeWords(
            x, y, n, [&](std::size_t i, std::size_t) { return out_.IsBlank(x[i - 1]); });
        // Worth it only when a token lies in the stretch, not blanks alone.
        std::size_t first = 0;
        while (first < t && out_.IsBlank(x[first])) ++first;
        if (first == t) {
            // Different files: try again after a while, later and later.
            wait_ = std::size_t{1} << std::min(misses_++, 10);
            return;
        }
        misses_ = 0;
        const std::uint64_t lfs = detail::CountLineFeeds(x, t);
        // The tokens passed over on the line where the stretch ends.
        std::size_t line = lfs > 0 ? t : 0;
        while (line > 0 && x[line - 1] != '\n') --line;
        const std::uint64_t tokens = out_.TokenStarts(line, t);
        out_.Skip(t, lfs);
        ans_.Skip(t, lfs);
        outSide_.Passed(tokens, lfs > 0);
        ansSide_.Passed(tokens, lfs > 0);
    }

    const TJudgeOptions& o_;
    TJudgeReader out_, ans_;
    TSide outSide_, ansSide_;
    TJudgeNumberReader outNumber_, ansNumber_;
    const TJudgeTolerance* exact_;  // the tolerance when in exact decimals, else none
    TJudgeDoubleTolerance doubles_;
    TJudgeOutcome outcome_;
    std::size_t wait_ = 0;
    int misses_ = 0;
};

std::string Shown(const TJudgeSpot& s) {
    return (s.From > 0 ? "...\"" : "\"") + EscapeWord(s.Bytes) + '"' + (s.Cut ? "..." : "");
}

std::string Where(const TJudgeSpot& s, const char* file) {
    const std::string line = "line " + std::to_string(s.Line) + " of the " + file;
    return s.Token == 0 ? line : "token " + std::to_string(s.Token) + " on " + line;
}

}  // namespace

TJudgeOutcome JudgeCompare(TByteSource& Output, TByteSource& Answer, const TJudgeOptions& Options) {
    return TComparison(Output, Answer, Options).Run();
}

std::string JudgeMessage(const TJudgeOutcome& o) {
    const std::string out = Where(o.Output, "output"), ans = Where(o.Answer, "answer");
    switch (o.Stop) {
        case TJudgeStop::Match:
            return "the output matches the answer";
        case TJudgeStop::Differ:
            return out + " has " + Shown(o.Output) + " where " + ans + " has " + Shown(o.Answer) +
                   (o.Numbers ? ", farther than the tolerance" : "");
        case TJudgeStop::NotNumber:
            return out + " has " + Shown(o.Output) + ", not a number, where " + ans +
                   " has the number " + Shown(o.Answer);
        case TJudgeStop::OutputEnded:
            return "the output ends on line " + std::to_string(o.Output.LastLine) + " where " +
                   ans + " goes on with " + Shown(o.Answer);
        case TJudgeStop::OutputLonger:
            return "the answer ends on line " + std::to_string(o.Answer.LastLine) + " where " +
                   out + " goes on with " + Shown(o.Output);
        case TJudgeStop::SpacesDiffer:
            return "the blanks differ: " + out + " has " +
                   (o.Output.Present ? Shown(o.Output) : "its end") + " where " + ans + " has " +
                   (o.Answer.Present ? Shown(o.Answer) : "its end");
        case TJudgeStop::OutputFailed:
            return "cannot read the output: " + OsErrorText(o.Error);
        case TJudgeStop::AnswerFailed:
            return "cannot read the answer: " + OsErrorText(o.Error);
    }
    return {};
}
