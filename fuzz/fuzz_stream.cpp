// SPDX-License-Identifier: MIT
// Fuzzes the streaming comparison against the stored lists: a tested file
// read once and compared with every reference in step must give what loading
// it into a list and comparing that list with each reference gives: the same
// load result, word count, and for each reference the same result, stop,
// positions and words, or the same overflow.
//
// Input: the settings (see ReadSettings), then one byte each for the
// comparer and the ignore-empty flags, the block size, the read size, the
// tested file's failure mode, two bytes of offset, the repeat count, the
// reference count (1 to 6), a separator byte; per reference a kind byte and three
// bytes of mutation; the rest is split at the separator: the tested file's
// text (repeated), then each own reference text.
//
// Reference kinds (kind % 4): a stored list split from its own text, a file
// of its own text, a file that copies the tested file with one byte changed
// (or none), a file that is a prefix of the tested file. The copies drive
// the stretches of equal bytes that are paired without looking at each word,
// several copies at once the stretches that all of them share.
// A file reference is read in steps of its own (kind / 4 picks the size), so
// that the pieces of a word pair rarely line up.

#include <string>
#include <vector>

#include "compare/check/Compare.h"
#include "compare/extended/Extended.h"
#include "compare/check/StreamCompare.h"
#include "compare/pieces/Pieces.h"
#include "fuzz/FuzzCommon.h"
#include "tests/model/ListCompare.h"

using namespace fuzz;

namespace {

/// What loading into a list and comparing the list gives for one reference.
struct TModelOutcome {
    bool Overflow = false;
    TCompareStop Stop;
};

TStopKind KindOf(const TCompareStop& s, const TTokenList& t, const TTokenList& r) {
    if (s.Result < 0) return TStopKind::Match;
    if (s.TestedPos < t.Count() && s.ReferencePos < r.Count()) return TStopKind::Differ;
    return s.TestedPos >= t.Count() ? TStopKind::TestedEnded : TStopKind::ReferenceEnded;
}

/// The word shown from From on (a pair that differs: a little before where
/// it first differs, when its first bytes would not show that).
void CheckShown(const TShownWord& shown, const TTokenList& list, std::int64_t pos,
                std::uint64_t from = 0) {
    if (pos >= list.Count()) {
        FUZZ_CHECK(shown.Position == -1);
        return;
    }
    const std::string_view w = list.Words[pos];
    FUZZ_CHECK(shown.Position == pos);
    FUZZ_CHECK(shown.Length == w.size());
    FUZZ_CHECK(shown.From == from);
    FUZZ_CHECK(shown.Bytes == w.substr(std::min<std::size_t>(from, w.size()), 64));
}

/// Where a pair that differs is shown from, as the comparer reads its bytes.
std::uint64_t ShownFromOf(std::string_view a, std::string_view b, TCompareMode mode) {
    const auto fold = [mode](char c) {
        const auto u = static_cast<unsigned char>(c);
        return mode == TCompareMode::NoCase    ? pieces::UpperAscii(u)
               : mode == TCompareMode::Numeric ? pieces::PointForComma(u)
                                               : u;
    };
    std::size_t d = 0;
    while (d < a.size() && d < b.size() && fold(a[d]) == fold(b[d])) ++d;
    return d == a.size() && d == b.size() ? 0 : pieces::ShownFrom(d, 64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const TFuzzSettings fs = ReadSettings(in);
    const ::TSplitSettings settings{fs.Single, fs.Multi, fs.Control};
    const std::uint8_t how = in.Byte();
    const auto mode = static_cast<TCompareMode>(how % 3);
    const std::size_t block = kSizes[in.Byte() % 16];
    std::size_t chunk = kSizes[in.Byte() % 16];
    if (chunk == kSizes[15]) chunk = SIZE_MAX;
    const std::uint8_t failure = in.Byte();
    const std::size_t offsetLow = in.Byte();
    const std::size_t offset = offsetLow | std::size_t{in.Byte()} << 8;
    const std::size_t repeat = 1 + in.Byte() % 16;
    constexpr std::size_t kMaxRefs = 6;
    const std::size_t refCount = 1 + in.Byte() % kMaxRefs;
    const char separator = static_cast<char>(in.Byte());
    struct TRefPlan {
        std::uint8_t Kind;
        std::size_t Pos;
        std::uint8_t Byte;
    } plans[kMaxRefs];
    for (std::size_t k = 0; k < refCount; ++k) {
        plans[k].Kind = in.Byte();
        const std::size_t low = in.Byte();
        plans[k].Pos = low | std::size_t{in.Byte()} << 8;
        plans[k].Byte = in.Byte();
    }
    std::vector<std::string> parts;
    {
        const std::string_view rest = in.Rest();
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = rest.find(separator, from);
            parts.emplace_back(rest.substr(from, at == std::string_view::npos ? at : at - from));
            if (at == std::string_view::npos) break;
            from = at + 1;
        }
    }
    std::string tested;
    for (std::size_t r = 0; r < repeat; ++r) tested += parts[0];
    UseKernelOf(failure >> 4);

    const bool readFails = (failure & 1) != 0;
    const bool closeFails = (failure & 2) != 0;
    const std::size_t failAt = readFails ? offset * repeat % (tested.size() + 2) : SIZE_MAX;
    const int err = 1 + (failure >> 2) % 4;

    // The references, as stored lists for the model and as the stream sees them.
    std::vector<std::string> files(refCount);
    std::vector<TTokenList> stored(refCount);
    std::vector<TStreamReference> refs(refCount);
    for (std::size_t k = 0; k < refCount; ++k) {
        const std::string own = k + 1 < parts.size() ? parts[k + 1] : std::string();
        const int keepEmpty = k < 5 ? how >> (3 + k) : plans[k].Kind >> 6;
        refs[k].IgnoreEmpty = (keepEmpty & 1) == 0;
        switch (plans[k].Kind % 4) {
            case 0:
                TokenListFromString(stored[k], own, "r", fs.Single, fs.Multi, fs.Control);
                refs[k].List = &stored[k];
                continue;
            case 1:
                files[k] = own;
                break;
            case 2:
                files[k] = tested;
                if (!tested.empty() && plans[k].Byte % 4 != 0)
                    files[k][plans[k].Pos * repeat % tested.size()] =
                        static_cast<char>(plans[k].Byte);
                break;
            default:
                files[k] = tested.substr(0, plans[k].Pos * repeat % (tested.size() + 1));
                break;
        }
        TFuzzSource src(files[k], SIZE_MAX, SIZE_MAX, 0, 0, 0);
        FUZZ_CHECK(TokenListFromSource(stored[k], src, "r", fs.Single, fs.Multi, fs.Control));
        const std::string& text = files[k];
        std::size_t refChunk = kSizes[(plans[k].Kind / 4) % 16];
        if (refChunk == kSizes[15]) refChunk = SIZE_MAX;
        refs[k].Open = [&text, refChunk](int*) {
            return std::make_unique<TFuzzSource>(text, refChunk, SIZE_MAX, 0, 0, 0);
        };
    }

    // The model: the stored list, then each comparison on its own.
    TTokenList list;
    bool modelRaised = false;
    bool modelLoaded = false;
    {
        TFuzzSource src(tested, chunk, failAt, err, closeFails ? err : 0, 0);
        try {
            modelLoaded =
                TokenListFromSource(list, src, "t", fs.Single, fs.Multi, fs.Control, block);
        } catch (const EInOutError&) {
            modelRaised = true;
        }
    }
    const TWordCompare compare = ComparerOf(mode);
    std::vector<TModelOutcome> model(refCount);
    if (!modelRaised) {
        for (std::size_t k = 0; k < refCount; ++k) {
            try {
                model[k].Stop = CompareTokenListsAt(list, stored[k], compare, refs[k].IgnoreEmpty);
            } catch (const EOverflow&) {
                model[k].Overflow = true;
            }
        }
    }

    // The stream: failures come back as values.
    TFuzzSource src(tested, chunk, failAt, err, closeFails ? err : 0, 0);
    TStreamOptions options;
    options.Mode = mode;
    options.BlockSize = block;
    const TStreamResult got = CompareStream(src, settings, refs, options);
    FUZZ_CHECK(src.closes_ == 1);
    FUZZ_CHECK(got.End != TStreamEnd::ReferenceFailed);
    if (modelRaised) {
        FUZZ_CHECK(got.End == TStreamEnd::TestedIoError);
        FUZZ_CHECK(got.OsError == err);
        FUZZ_CHECK(got.Outcomes.empty());
        return 0;
    }
    FUZZ_CHECK(got.End == (modelLoaded ? TStreamEnd::Compared : TStreamEnd::TestedCutShort));
    if (!modelLoaded) FUZZ_CHECK(got.OsError == err);
    FUZZ_CHECK(got.Count == list.Count());
    FUZZ_CHECK(got.Outcomes.size() == refCount);
    for (std::size_t k = 0; k < refCount; ++k) {
        const TCompareOutcome& o = got.Outcomes[k];
        if (model[k].Overflow) {
            FUZZ_CHECK(o.Stop == TStopKind::Overflow);
            continue;
        }
        const TCompareStop& m = model[k].Stop;
        FUZZ_CHECK(o.Stop == KindOf(m, list, stored[k]));
        FUZZ_CHECK(o.Result == m.Result);
        FUZZ_CHECK(o.TestedPos == m.TestedPos);
        FUZZ_CHECK(o.ReferencePos == m.ReferencePos);
        if (o.Stop == TStopKind::Match) continue;
        const std::uint64_t from =
            o.Stop == TStopKind::Differ
                ? ShownFromOf(list.Words[m.TestedPos], stored[k].Words[m.ReferencePos], mode)
                : 0;
        if (o.Stop != TStopKind::TestedEnded) CheckShown(o.TestedWord, list, m.TestedPos, from);
        if (o.Stop != TStopKind::ReferenceEnded)
            CheckShown(o.ReferenceWord, stored[k], m.ReferencePos, from);
        if (o.Stop == TStopKind::ReferenceEnded) FUZZ_CHECK(o.ReferenceCount == stored[k].Count());
    }

    // Stopping once decided (as the judges do) reads less and tells the same,
    // but for a tested word where the reading stopped inside it: shown as far
    // as read, and its overflow or difference may show as either.
    if (failAt != SIZE_MAX || closeFails) return 0;
    TFuzzSource again(tested, chunk, SIZE_MAX, 0, 0, 0);
    options.StopWhenDecided = true;
    const TStreamResult early = CompareStream(again, settings, refs, options);
    FUZZ_CHECK(early.End == TStreamEnd::Compared);
    FUZZ_CHECK(early.Count <= got.Count);
    FUZZ_CHECK(early.Stopped || early.Count == got.Count);
    bool allMatch = true;
    for (std::size_t k = 0; k < refCount; ++k) {
        const TCompareOutcome& o = got.Outcomes[k];
        const TCompareOutcome& e = early.Outcomes[k];
        const bool cut = !e.TestedWord.Whole;
        const auto differs = [](TStopKind s) {
            return s == TStopKind::Differ || s == TStopKind::Overflow;
        };
        FUZZ_CHECK(e.Stop == o.Stop || (cut && differs(e.Stop) && differs(o.Stop)));
        FUZZ_CHECK(e.Result == o.Result);
        FUZZ_CHECK(e.TestedPos == o.TestedPos);
        FUZZ_CHECK(e.ReferencePos == o.ReferencePos);
        allMatch = allMatch && o.Stop == TStopKind::Match;
        if (o.Stop == TStopKind::Match) continue;
        // Shown from the same byte (a difference told as an overflow is shown from its start).
        if (o.Stop != TStopKind::TestedEnded && e.TestedWord.From == o.TestedWord.From) {
            const TShownWord &a = e.TestedWord, &b = o.TestedWord;
            FUZZ_CHECK(b.Bytes.compare(0, a.Bytes.size(), a.Bytes) == 0);
            FUZZ_CHECK(cut ? a.Length <= b.Length : a.Bytes == b.Bytes && a.Length == b.Length);
        }
        if (e.Stop == o.Stop && o.Stop != TStopKind::ReferenceEnded) {
            FUZZ_CHECK(e.ReferenceWord.Bytes == o.ReferenceWord.Bytes);
            FUZZ_CHECK(e.ReferenceWord.Length == o.ReferenceWord.Length);
        }
        if (e.Stop == TStopKind::Overflow && o.Stop == TStopKind::Overflow)
            FUZZ_CHECK(e.ReferenceOverflow == o.ReferenceOverflow);
    }
    if (allMatch) FUZZ_CHECK(!early.Stopped && early.Count == got.Count);
    return 0;
}
