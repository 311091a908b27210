// SPDX-License-Identifier: MIT
// Fuzzes the comparison of two word lists (the model of the streaming
// comparison) with each comparer, with and without passing over empty words,
// and the comparison of one pair of words given in pieces.
//
// Input: the settings (see ReadSettings), then one separator byte; the rest
// is the tested text up to the separator's first occurrence and the reference
// text after it. Both are split with TokenListFromString.
//
// A tested word is also compared with several reference words at once, as the
// streaming comparison does: one conversion of the tested word shared by all
// the pairs, each pair taking every tested piece in steps of its own.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "compare/check/Compare.h"
#include "compare/extended/Extended.h"
#include "fuzz/FuzzCommon.h"
#include "tests/model/ListCompare.h"

using namespace fuzz;

namespace {

using TCalls = std::vector<std::pair<std::string, std::string>>;

// A comparer is a plain function, so the recording one reaches its state globally.
TWordCompare gInner = nullptr;
TCalls gCalls;

bool Recording(std::string_view tested, std::string_view reference) {
    gCalls.emplace_back(tested, reference);
    return gInner(tested, reference);
}

struct TOutcome {
    bool Overflow = false;
    std::int64_t Result = 0;
    TCalls Calls;
    friend bool operator==(const TOutcome&, const TOutcome&) = default;
};

TOutcome Run(const TTokenList& t, const TTokenList& r, TWordCompare cmp, bool ignoreEmpty) {
    gInner = cmp;
    gCalls.clear();
    TOutcome o;
    try {
        o.Result = CompareTokenLists(t, r, Recording, ignoreEmpty);
    } catch (const EOverflow&) {
        o.Overflow = true;
    }
    o.Calls = std::move(gCalls);
    gCalls.clear();
    return o;
}

/// The list comparison step by step as the rules give it.
TOutcome Model(const TWords& t, const TWords& r, TWordCompare cmp, bool ignoreEmpty) {
    TOutcome o;
    std::size_t i = 0;
    std::size_t j = 0;
    std::int64_t n = 0;
    while (i < t.size() || j < r.size()) {
        if (ignoreEmpty && i < t.size() && t[i].empty()) {
            ++i;
            continue;
        }
        if (ignoreEmpty && j < r.size() && r[j].empty()) {
            ++j;
            continue;
        }
        if (i == t.size() || j == r.size()) break;
        o.Calls.emplace_back(t[i], r[j]);
        bool equal;
        try {
            equal = cmp(t[i], r[j]);
        } catch (const EOverflow&) {
            o.Overflow = true;
            return o;
        }
        if (!equal) {
            o.Result = n;
            return o;
        }
        ++n;
        ++i;
        ++j;
    }
    o.Result = i == t.size() && j == r.size() ? -1 : n;
    return o;
}

std::string Upper(std::string_view w) {
    std::string r(w);
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
    return r;
}

/// The pair given in pieces cut where the cut bytes say (the rest of the
/// longer word last), under every comparer: the same verdict as whole.
void CheckPieces(std::string_view a, std::string_view b, std::string_view cuts) {
    for (const TCompareMode mode :
         {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
        TWordPair pair(mode);
        std::size_t c = 0;
        const TPairVerdict verdict = FeedInPieces(pair, a, b, [&](std::size_t left) {
            const std::size_t n =
                c < cuts.size() ? 1 + static_cast<unsigned char>(cuts[c++]) % 7 : left;
            return std::min(n, left);
        });
        FUZZ_CHECK(verdict == CompareWords(mode, nullptr, a, b));
    }
}

/// Tested against every word of Refs at once, the pairs sharing the tested
/// word's conversion, the pieces cut where the cut bytes say: each pair's
/// verdict and reference overflow as that pair's alone.
void CheckShared(std::string_view tested, const TWords& refs, std::string_view cuts) {
    std::size_t c = 0;
    const auto step = [&](std::size_t left) {
        const std::size_t n =
            c < cuts.size() ? 1 + static_cast<unsigned char>(cuts[c++]) % 7 : left;
        return std::min(n, left);
    };
    for (const TCompareMode mode :
         {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
        TTestedNumber number;
        std::vector<TWordPair> pairs(refs.size(), TWordPair(mode, nullptr, number));
        for (TWordPair& pair : pairs) pair.Begin();
        number.Begin();
        for (std::size_t at = 0; at < tested.size();) {
            const std::size_t size = step(tested.size() - at);
            const std::string_view piece = tested.substr(at, size);
            number.Piece(piece);
            for (std::size_t k = 0; k < refs.size(); ++k) {
                const std::string_view r = refs[k];
                const std::size_t common = r.size() > at ? std::min(size, r.size() - at) : 0;
                for (std::size_t i = 0; i < common;) {
                    const std::size_t n = step(common - i);
                    pairs[k].Both(piece.data() + i, r.data() + at + i, n);
                    i += n;
                }
                pairs[k].TestedOnly(piece.substr(common));
            }
            number.EndPiece();
            at += size;
        }
        for (std::size_t k = 0; k < refs.size(); ++k) {
            const std::string_view r = refs[k];
            if (r.size() > tested.size()) pairs[k].ReferenceOnly(r.substr(tested.size()));
            FUZZ_CHECK(pairs[k].End() == CompareWords(mode, nullptr, tested, r));
            TWordPair alone(mode);
            (void)FeedInPieces(alone, tested, r, [](std::size_t left) { return left; });
            FUZZ_CHECK(pairs[k].ReferenceOverflows() == alone.ReferenceOverflows());
        }
    }
}

/// The word comparers on one pair, each against its definition.
void CheckWords(std::string_view a, std::string_view b) {
    FUZZ_CHECK(CompareExact(a, b) == (a == b));
    FUZZ_CHECK(CompareNoCase(a, b) == (Upper(a) == Upper(b)));
    FUZZ_CHECK(CompareNoCase(a, b) == CompareNoCase(b, a));
    if (a == b) FUZZ_CHECK(CompareNoCase(a, b));
    try {
        const bool equal = CompareNumeric(a, b);
        if (a == b) FUZZ_CHECK(equal);
    } catch (const EOverflow&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const TFuzzSettings s = ReadSettings(in);
    const char sep = static_cast<char>(in.Byte());
    const std::string_view rest = in.Rest();
    const std::size_t at = rest.find(sep);
    const std::string_view testedText = rest.substr(0, at);
    const std::string_view referenceText =
        at == std::string_view::npos ? std::string_view() : rest.substr(at + 1);

    TTokenList tested;
    TTokenList reference;
    TokenListFromString(tested, testedText, "t", s.Single, s.Multi, s.Control);
    TokenListFromString(reference, referenceText, "r", s.Single, s.Multi, s.Control);
    const TWords tw = WordsOf(tested);
    const TWords rw = WordsOf(reference);

    const TWordCompare comparers[] = {CompareExact, CompareNoCase, CompareNumeric};
    for (const TWordCompare cmp : comparers) {
        for (const bool ignoreEmpty : {false, true}) {
            const TOutcome got = Run(tested, reference, cmp, ignoreEmpty);
            FUZZ_CHECK(got == Model(tw, rw, cmp, ignoreEmpty));
            if (ignoreEmpty) {
                for (const auto& [a, b] : got.Calls) FUZZ_CHECK(!a.empty() && !b.empty());
            }
            if (!got.Overflow) {
                FUZZ_CHECK(
                    got.Result == -1 ||
                    (got.Result >= 0 && got.Result <= std::min(tested.Count(), reference.Count())));
                const TCompareStop stop = CompareTokenListsAt(tested, reference, cmp, ignoreEmpty);
                FUZZ_CHECK(stop.Result == got.Result);
                FUZZ_CHECK(stop.TestedPos >= 0 && stop.TestedPos <= tested.Count());
                FUZZ_CHECK(stop.ReferencePos >= 0 && stop.ReferencePos <= reference.Count());
                if (stop.Result == -1) {
                    FUZZ_CHECK(stop.TestedPos == tested.Count());
                    FUZZ_CHECK(stop.ReferencePos == reference.Count());
                }
            }

            // Every comparer answers alike in either order, so swapping the
            // lists gives the same result, or the same overflow.
            const TOutcome swapped = Run(reference, tested, cmp, ignoreEmpty);
            FUZZ_CHECK(swapped.Overflow == got.Overflow);
            if (!got.Overflow) FUZZ_CHECK(swapped.Result == got.Result);

            // A list always matches itself, unless a word of it overflows.
            for (const TTokenList* l : {&tested, &reference}) {
                const TOutcome self = Run(*l, *l, cmp, ignoreEmpty);
                FUZZ_CHECK(self.Result == -1 || (self.Overflow && cmp == CompareNumeric));
            }
        }
    }

    // A few pairs of words, and each word with itself; given in pieces cut
    // where the other list's words say.
    for (std::size_t i = 0; i < std::min<std::size_t>(tw.size(), 8); ++i) {
        CheckWords(tw[i], tw[i]);
        for (std::size_t j = 0; j < std::min<std::size_t>(rw.size(), 8); ++j) {
            CheckWords(tw[i], rw[j]);
            CheckPieces(tw[i], rw[j], rw[(j + 1) % rw.size()]);
        }
        // The reference words and the tested word itself, in one set.
        TWords refs(rw.begin(),
                    rw.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(rw.size(), 8)));
        refs.push_back(tw[i]);
        CheckShared(tw[i], refs, tw[(i + 1) % tw.size()]);
    }

    // The lists are read only.
    FUZZ_CHECK(WordsOf(tested) == tw);
    FUZZ_CHECK(WordsOf(reference) == rw);
    return 0;
}
