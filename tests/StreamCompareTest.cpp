// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "compare/check/StreamCompare.h"
#include "compare/pieces/Pieces.h"
#include "model/ListCompare.h"
#include "util/MemorySource.h"

namespace {

const TSplitSettings kDefaults{";", " ", ccMultiDelim};

TTokenList Split(const std::string& text) {
    TTokenList l;
    TokenListFromString(l, text, "r", ";", " ", ccMultiDelim);
    return l;
}

/// A reference file held in memory, read anew at each opening, chunk bytes a read.
TStreamReference FileRef(const std::string& text, bool ignoreEmpty = true, std::size_t chunk = 5) {
    TStreamReference r;
    r.Open = [text, chunk](int*) { return std::make_unique<TMemorySource>(text, chunk); };
    r.IgnoreEmpty = ignoreEmpty;
    return r;
}

TStreamReference ListRef(const TTokenList& list, bool ignoreEmpty = true) {
    TStreamReference r;
    r.List = &list;
    r.IgnoreEmpty = ignoreEmpty;
    return r;
}

TStreamOptions Options(TCompareMode mode) {
    TStreamOptions o;
    o.Mode = mode;
    return o;
}

TStreamResult Stream(const std::string& tested, const std::vector<TStreamReference>& refs,
                     TCompareMode mode = TCompareMode::Numeric, std::size_t failAt = SIZE_MAX) {
    TMemorySource src(tested, 3, failAt);
    TStreamOptions options;
    options.Mode = mode;
    options.ShownBytes = 4;
    options.BlockSize = 16;
    return CompareStream(src, kDefaults, refs, options);
}

/// What the stored tested list and each stored reference give, compared one
/// after the other; the stream must give the same.
void ExpectLikeTheModel(const TStreamResult& got, const TTokenList& tested, bool loaded,
                        const std::vector<TTokenList>& refs, const std::vector<bool>& ignoreEmpty,
                        TCompareMode mode, std::size_t shown) {
    ASSERT_EQ(got.End, loaded ? TStreamEnd::Compared : TStreamEnd::TestedCutShort);
    EXPECT_EQ(got.Count, tested.Count());
    ASSERT_EQ(got.Outcomes.size(), refs.size());
    // A pair that differs is shown from a little before where it first
    // differs, when its first bytes would not show that.
    auto expectShown = [&](const TShownWord& w, const TTokenList& l, std::int64_t pos,
                           std::uint64_t from = 0) {
        ASSERT_LT(pos, l.Count());
        const std::string_view word = l.Words[pos];
        EXPECT_EQ(w.Position, pos);
        EXPECT_EQ(w.Length, word.size());
        EXPECT_EQ(w.From, from);
        EXPECT_EQ(w.Bytes, word.substr(std::min<std::size_t>(from, word.size()), shown));
    };
    const auto fold = [mode](char c) {
        const auto b = static_cast<unsigned char>(c);
        return mode == TCompareMode::NoCase    ? pieces::UpperAscii(b)
               : mode == TCompareMode::Numeric ? pieces::PointForComma(b)
                                               : b;
    };
    const auto shownFrom = [&](std::string_view a, std::string_view b) {
        std::size_t d = 0;
        while (d < a.size() && d < b.size() && fold(a[d]) == fold(b[d])) ++d;
        return d == a.size() && d == b.size() ? 0 : pieces::ShownFrom(d, shown);
    };
    for (std::size_t k = 0; k < refs.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "reference " << k);
        const TCompareOutcome& o = got.Outcomes[k];
        TCompareStop m;
        try {
            m = CompareTokenListsAt(tested, refs[k], ComparerOf(mode), ignoreEmpty[k]);
        } catch (const EOverflow&) {
            EXPECT_EQ(o.Stop, TStopKind::Overflow);
            continue;
        }
        EXPECT_EQ(o.Result, m.Result);
        EXPECT_EQ(o.TestedPos, m.TestedPos);
        EXPECT_EQ(o.ReferencePos, m.ReferencePos);
        if (m.Result < 0) {
            EXPECT_EQ(o.Stop, TStopKind::Match);
            continue;
        }
        if (m.TestedPos < tested.Count() && m.ReferencePos < refs[k].Count()) {
            EXPECT_EQ(o.Stop, TStopKind::Differ);
            const std::uint64_t from =
                shownFrom(tested.Words[m.TestedPos], refs[k].Words[m.ReferencePos]);
            expectShown(o.TestedWord, tested, m.TestedPos, from);
            expectShown(o.ReferenceWord, refs[k], m.ReferencePos, from);
        } else if (m.TestedPos >= tested.Count()) {
            EXPECT_EQ(o.Stop, TStopKind::TestedEnded);
            expectShown(o.ReferenceWord, refs[k], m.ReferencePos);
        } else {
            EXPECT_EQ(o.Stop, TStopKind::ReferenceEnded);
            EXPECT_EQ(o.ReferenceCount, refs[k].Count());
            expectShown(o.TestedWord, tested, m.TestedPos);
        }
    }
}

/// A text of many blocks: numbers with and without exponents, words that
/// hold an 'e', empty words between two single delimiters, CR LF and LF.
std::string ManyWords(std::mt19937& rng, int words) {
    static const char* const kWords[] = {"12", "-8", "1e5", "2E-3", "0.5",
                                         "ex", "e",  "E+",  "abc",  "1,5"};
    std::string text;
    for (int i = 0; i < words; ++i) {
        text += kWords[rng() % std::size(kWords)];
        const unsigned sep = rng() % 10;
        text += sep < 6 ? " " : sep < 7 ? ";;" : sep < 9 ? "\r\n" : "\n";
    }
    return text;
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(CompareStream, EachReferenceStopsWhereTheStoredComparisonDoes) {
    const TTokenList a = Split("12 -8");
    const TTokenList b = Split("-8 12");
    const TTokenList c = Split("12 -8 5 longword");
    const TStreamResult r =
        Stream("12 -8,0\r\n", {ListRef(a), ListRef(b), ListRef(c), FileRef("12;;-8 7")});
    EXPECT_EQ(r.End, TStreamEnd::Compared);
    EXPECT_EQ(r.Count, 2);
    ASSERT_EQ(r.Outcomes.size(), 4u);
    EXPECT_EQ(r.Outcomes[0].Stop, TStopKind::Match);
    EXPECT_EQ(r.Outcomes[0].Result, -1);

    EXPECT_EQ(r.Outcomes[1].Stop, TStopKind::Differ);
    EXPECT_EQ(r.Outcomes[1].Result, 0);
    EXPECT_EQ(r.Outcomes[1].TestedWord.Bytes, "12");
    EXPECT_EQ(r.Outcomes[1].ReferenceWord.Bytes, "-8");

    EXPECT_EQ(r.Outcomes[2].Stop, TStopKind::TestedEnded);
    EXPECT_EQ(r.Outcomes[2].Result, 2);
    EXPECT_EQ(r.Outcomes[2].TestedPos, 2);
    EXPECT_EQ(r.Outcomes[2].ReferencePos, 2);
    EXPECT_EQ(r.Outcomes[2].ReferenceWord.Bytes, "5");

    // The empty word of ";;" is passed over; the file's words are kept to four bytes.
    EXPECT_EQ(r.Outcomes[3].Stop, TStopKind::TestedEnded);
    EXPECT_EQ(r.Outcomes[3].ReferencePos, 3);

    const TStreamResult longer = Stream("12 -8 5 longword2", {ListRef(c), FileRef("12 -8")});
    EXPECT_EQ(longer.Outcomes[0].Stop, TStopKind::Differ);
    // Kept to four bytes, from where the pair first differs: its first four
    // would not show that.
    EXPECT_EQ(longer.Outcomes[0].TestedWord.Bytes, "2");
    EXPECT_EQ(longer.Outcomes[0].TestedWord.From, 8u);
    EXPECT_EQ(longer.Outcomes[0].ReferenceWord.Bytes, "");
    EXPECT_EQ(longer.Outcomes[0].TestedWord.Length, 9u);
    EXPECT_EQ(longer.Outcomes[1].Stop, TStopKind::ReferenceEnded);
    EXPECT_EQ(longer.Outcomes[1].ReferenceCount, 2);
    EXPECT_EQ(longer.Outcomes[1].TestedPos, 2);
}

TEST(CompareStream, AnOverflowEndsOnlyItsOwnComparison) {
    const TTokenList big = Split("12 1e4933");
    const TTokenList ok = Split("12 -8 3");
    const TStreamResult r = Stream("12 -8 3", {ListRef(big), ListRef(ok)});
    EXPECT_EQ(r.Outcomes[0].Stop, TStopKind::Overflow);  // the reference word overflows
    EXPECT_EQ(r.Outcomes[1].Stop, TStopKind::Match);     // the other comparison goes on
    const TStreamResult o = Stream("12 1e4933 3", {ListRef(ok), ListRef(big)});
    EXPECT_EQ(o.Outcomes[0].Stop, TStopKind::Overflow);  // the tested word overflows
    EXPECT_EQ(o.Outcomes[1].Stop, TStopKind::Overflow);
    EXPECT_EQ(o.Count, 3);  // the file is still read to its end
    // Letter case and exact comparers never convert.
    EXPECT_EQ(Stream("12 1e4933 3", {ListRef(big)}, TCompareMode::Exact).Outcomes[0].Stop,
              TStopKind::ReferenceEnded);
}

TEST(CompareStream, AReadFailingInsideALineTakesBackThatLine) {
    // Lines "1 2" | "3 x": the stored list ends "1", "2", "" when the read
    // fails inside line 2, so a comparison that stopped in line 2 goes on
    // again from its start, even one against a file read further.
    const std::string tested = "1 2\r\n3 x\r\n";
    const TTokenList same = Split("1 2");
    const TStreamResult r =
        Stream(tested, {ListRef(same), FileRef("1 2 3 4"), ListRef(same, false)},
               TCompareMode::Numeric, 8);
    EXPECT_EQ(r.End, TStreamEnd::TestedCutShort);
    EXPECT_EQ(r.OsError, EIO);
    EXPECT_EQ(r.Count, 3);
    EXPECT_EQ(r.Outcomes[0].Stop, TStopKind::Match);
    EXPECT_EQ(r.Outcomes[1].Stop, TStopKind::TestedEnded);
    EXPECT_EQ(r.Outcomes[1].ReferencePos, 2);
    EXPECT_EQ(r.Outcomes[1].ReferenceWord.Bytes, "3");
    EXPECT_EQ(r.Outcomes[2].Stop, TStopKind::ReferenceEnded);  // "" counts without the flag
    EXPECT_EQ(r.Outcomes[2].TestedPos, 2);
}

TEST(CompareStream, AReferenceWordHalfComparedAtAFailedLineStartIsReadAgainWhole) {
    // Control bytes ordinary, so words run on over line ends. The read fails
    // in line 4, where the tested word "x" stands; the reference word "xx1"
    // had come whole and one byte of it was compared when that line began.
    const TSplitSettings settings{";", " ", ccOrdinary};
    TMemorySource src("\n1;x\n1;x\n1;x", 3, 10);
    TStreamOptions options;
    options.BlockSize = 16;
    const TStreamResult r =
        CompareStream(src, settings, {FileRef("\n1;x\n1;xx1;x", true, SIZE_MAX)}, options);
    EXPECT_EQ(r.End, TStreamEnd::TestedCutShort);
    EXPECT_EQ(r.Count, 3);
    const TCompareOutcome& o = r.Outcomes.at(0);
    EXPECT_EQ(o.Stop, TStopKind::Differ);
    EXPECT_EQ(o.TestedWord.Position, 2);
    EXPECT_EQ(o.TestedWord.Bytes, "x");
    EXPECT_EQ(o.ReferenceWord.Position, 2);
    EXPECT_EQ(o.ReferenceWord.Bytes, "xx1");
    EXPECT_EQ(o.ReferenceWord.Length, 3u);
}

TEST(CompareStream, TheTestedFilesIoErrorIsAValueAndTheFileIsClosed) {
    const TTokenList same = Split("1 2");
    struct TCase {
        std::size_t FailAt;
        int CloseError;
        TReadEnd End;
        int OsError;
    } cases[] = {
        {5, 0, TReadEnd::EndTestFailed, EIO},  // where a line begins: the end-of-file test's
        {0, 0, TReadEnd::EndTestFailed, EIO},  // the first read
        {SIZE_MAX, EACCES, TReadEnd::CloseFailed, EACCES},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FailAt);
        TMemorySource src("1 2\r\n3 x\r\n", 3, c.FailAt, EIO, c.CloseError);
        const TStreamResult r = CompareStream(src, kDefaults, {ListRef(same)});
        EXPECT_EQ(r.End, TStreamEnd::TestedIoError);
        EXPECT_EQ(r.TestedEnd, c.End);
        EXPECT_EQ(r.OsError, c.OsError);
        EXPECT_TRUE(r.Outcomes.empty());
        EXPECT_EQ(src.closes_, 1);
    }
}

TEST(CompareStream, AReferenceFileThatFailsIsReportedWithItsIndex) {
    const TTokenList same = Split("1 2");
    TStreamReference missing;
    missing.Open = [](int* error) {
        *error = ENOENT;
        return std::unique_ptr<TByteSource>();
    };
    TStreamReference inLine;  // fails inside a line
    inLine.Open = [](int*) { return std::make_unique<TMemorySource>("1 2 3 4 5", 2, 3); };
    TStreamReference atLine;  // fails where a line begins
    atLine.Open = [](int*) { return std::make_unique<TMemorySource>("1\r\n2\r\n3", 2, 3, EIO); };
    TStreamReference closing;
    closing.Open = [](int*) {
        return std::make_unique<TMemorySource>("1 2 3 4 5", 2, SIZE_MAX, EIO, EACCES);
    };
    const struct {
        const TStreamReference* Ref;
        bool Opened;
        TReadEnd Read;
        int OsError;
    } cases[] = {
        {&missing, false, TReadEnd::Reading, ENOENT},
        {&inLine, true, TReadEnd::LineFailed, EIO},
        {&atLine, true, TReadEnd::EndTestFailed, EIO},
        {&closing, true, TReadEnd::CloseFailed, EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Read));
        const TStreamResult r = Stream("1 2 3 4 5", {ListRef(same), *c.Ref});
        EXPECT_EQ(r.End, TStreamEnd::ReferenceFailed);
        EXPECT_EQ(r.Reference.Index, 1u);
        EXPECT_EQ(r.Reference.Opened, c.Opened);
        EXPECT_EQ(r.Reference.Read, c.Read);
        EXPECT_EQ(r.Reference.OsError, c.OsError);
        EXPECT_TRUE(r.Outcomes.empty());
    }
}

TEST(CompareStream, EqualFilesMatchAtAnyBlockSize) {
    // Long equal stretches are paired in bulk: the result is as word by word.
    std::string text;
    for (int i = 0; i < 20000; ++i) text += std::to_string(i % 977) + (i % 8 == 7 ? "\r\n" : " ");
    std::string changed = text;
    changed[text.size() / 2] = changed[text.size() / 2] == '1' ? '2' : '1';
    for (TCompareMode mode : {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
        TMemorySource src(text, 4096);
        const TStreamResult same =
            CompareStream(src, kDefaults, {FileRef(text), FileRef(changed)}, Options(mode));
        EXPECT_EQ(same.Count, 20000);
        EXPECT_EQ(same.Outcomes[0].Stop, TStopKind::Match);
        EXPECT_EQ(same.Outcomes[1].Stop, TStopKind::Differ);
        const TTokenList t = Split(text);
        TTokenList c;
        TokenListFromString(c, changed, "c", ";", " ", ccMultiDelim);
        const TCompareStop stop = CompareTokenListsAt(t, c, ComparerOf(mode), true);
        EXPECT_EQ(same.Outcomes[1].Result, stop.Result);
        EXPECT_EQ(same.Outcomes[1].TestedPos, stop.TestedPos);
    }
}

TEST(CompareStream, LongWordsInPiecesCompareAsWholeWords) {
    // Words far longer than the blocks, read in steps of other sizes in the
    // tested file and the references, so that the pieces of a pair never
    // line up: numbers that differ only at their end, in their length, by a
    // comma, by letter case, that overflow only after thousands of digits.
    const std::string digits(5000, '7');
    const std::string word(3000, 'q');
    const std::vector<std::string> tested = {
        "1 " + digits + " " + word + " 3",
        "1 " + digits + "0e-1 " + word + " 3",
        "1 " + digits.substr(1) + " " + word + "x 3",
        "0." + std::string(6000, '0') + "1 x",
        "1" + std::string(4950, '0') + " 2",
        "5 " + std::string(70, ',') + digits,
    };
    std::vector<std::string> references = tested;
    references.push_back("1 " + digits.substr(0, 4999) + "8 " + word + " 3");
    references.push_back("0." + std::string(6001, '0') + "10e1 X");
    references.push_back("1 " + digits + " Q" + word.substr(1) + " 3");
    references.push_back("5 " + std::string(70, '.') + digits);
    for (TCompareMode mode : {TCompareMode::Exact, TCompareMode::NoCase, TCompareMode::Numeric}) {
        for (const std::string& t : tested) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << " tested " << t.substr(0, 8)
                                            << "... of " << t.size());
            std::vector<TTokenList> stored(references.size());
            std::vector<TStreamReference> refs;
            std::vector<bool> ignore;
            for (std::size_t k = 0; k < references.size(); ++k) {
                TokenListFromString(stored[k], references[k], "r", ";", " ", ccMultiDelim);
                refs.push_back(k % 2 ? FileRef(references[k], true, 1 + k * 37)
                                     : ListRef(stored[k]));
                ignore.push_back(true);
            }
            TTokenList list;
            TokenListFromString(list, t, "t", ";", " ", ccMultiDelim);
            TMemorySource src(t, 1000);
            TStreamOptions options = Options(mode);
            options.BlockSize = 700;
            ExpectLikeTheModel(CompareStream(src, kDefaults, refs, options), list, true, stored,
                               ignore, mode, options.ShownBytes);
        }
    }
}

TEST(CompareStream, ALongWordAtAFailedLineStartIsComparedUpToThere) {
    // Control bytes ordinary: the lines join into words, so the word standing
    // where a line begins may have begun lines earlier and be long. A read
    // failing later in that line ends the list with the word as it stood.
    std::mt19937 rng(17);
    const TSplitSettings settings{";", " ", ccOrdinary};
    for (int round = 0; round < 300; ++round) {
        std::string text;
        for (int line = 0; line < 6; ++line) {
            const int kind = static_cast<int>(rng() % 4);
            text += kind == 0   ? std::string(rng() % 400, static_cast<char>('a' + line))
                    : kind == 1 ? std::to_string(rng() % 1000) + " " + std::string(rng() % 90, '9')
                    : kind == 2 ? "x y"
                                : "";
            text += "\r\n";
        }
        const std::size_t failAt = rng() % (text.size() + 1);
        const std::size_t chunk = 1 + rng() % 64;
        const std::size_t block = 1 + rng() % 128;
        const auto mode = static_cast<TCompareMode>(rng() % 3);
        SCOPED_TRACE(testing::Message() << "round " << round << " fail at " << failAt);

        TMemorySource modelSource(text, chunk, failAt);
        TTokenList list;
        bool loaded = false;
        try {
            loaded = TokenListFromSource(list, modelSource, "t", ";", " ", ccOrdinary, block);
        } catch (const EInOutError&) {
            continue;  // the end-of-file test's failure: nothing is compared
        }
        // References: the tested text itself, cut short, and changed inside.
        std::vector<std::string> texts = {text, text.substr(0, rng() % (text.size() + 1)), text};
        texts[2][rng() % text.size()] = 'z';
        std::vector<TTokenList> stored(6);
        std::vector<TStreamReference> refs;
        std::vector<bool> ignore;
        for (std::size_t k = 0; k < 6; ++k) {
            TMemorySource s(texts[k % 3], SIZE_MAX);
            ASSERT_TRUE(TokenListFromSource(stored[k], s, "r", ";", " ", ccOrdinary));
            const bool ignoreEmpty = rng() % 2 == 0;
            TStreamReference file = FileRef(texts[k % 3], ignoreEmpty);
            // Read anew in other steps each time: the pieces fall elsewhere.
            file.Open = [text = texts[k % 3], opens = std::make_shared<std::size_t>(rng())](int*) {
                return std::make_unique<TMemorySource>(text, 1 + (*opens)++ % 50);
            };
            refs.push_back(k < 3 ? ListRef(stored[k], ignoreEmpty) : file);
            ignore.push_back(ignoreEmpty);
        }
        TMemorySource src(text, chunk, failAt);
        TStreamOptions options = Options(mode);
        options.BlockSize = block;
        options.ShownBytes = 8;
        ExpectLikeTheModel(CompareStream(src, settings, refs, options), list, loaded, stored,
                           ignore, mode, options.ShownBytes);
        EXPECT_EQ(src.closes_, 1);
    }
}

TEST(CompareStream, ManyReferencesSkipWhatTheyAllShareAndStopAsEachAlone) {
    // Copies that stay equal beside references that differ early, late, end
    // early, differ only in empty words, or only in the bytes of equal
    // numbers; each passes over empty words or not; sometimes a stored list
    // too, which keeps every walk on the word path. Read in blocks that line
    // up with the tested file's or not, the tested read failing anywhere
    // (inside a skipped stretch too): each comparison stops as the stored
    // lists do.
    std::mt19937 rng(25);
    const std::string text = ManyWords(rng, 3000);
    std::string early = text, late = text;
    early[20] = 'x';
    late[text.size() - 30] = '7';
    const std::vector<std::string> texts = {
        text,
        text,
        early,
        late,
        text.substr(0, text.size() / 2),
        ReplaceAll(text, ";;", ";"),
        ReplaceAll(text, "1e5", "1e05"),
        text,
    };
    std::vector<TTokenList> stored(texts.size());
    for (std::size_t k = 0; k < texts.size(); ++k)
        TokenListFromString(stored[k], texts[k], "r", ";", " ", ccMultiDelim);
    for (int round = 0; round < 48; ++round) {
        const auto mode = static_cast<TCompareMode>(round % 3);
        const std::size_t block = std::array<std::size_t, 4>{64, 100, 4096, 4096}[round / 3 % 4];
        // Without the two that differ all along, the stretches run long.
        const std::size_t count = round / 12 % 2 == 0 ? texts.size() : 5;
        const std::size_t chunk = rng() % 4 == 0 ? 1 + rng() % 5000 : block;
        const std::size_t failAt = rng() % 4 == 0 ? SIZE_MAX : rng() % text.size();
        const bool withList = rng() % 5 == 0;
        SCOPED_TRACE(testing::Message() << "round " << round << " block " << block << " chunk "
                                        << chunk << " fail at " << failAt);
        std::vector<TStreamReference> refs;
        std::vector<bool> ignore;
        const std::vector<TTokenList> used(stored.begin(), stored.begin() + count);
        for (std::size_t k = 0; k < count; ++k) {
            ignore.push_back((rng() & 1) != 0);
            refs.push_back(withList && k == 1 ? ListRef(stored[k], ignore[k])
                                              : FileRef(texts[k], ignore[k], block));
        }
        TMemorySource modelSource(text, chunk, failAt);
        TTokenList list;
        bool loaded = false;
        try {
            loaded = TokenListFromSource(list, modelSource, "t", ";", " ", ccMultiDelim, block);
        } catch (const EInOutError&) {
            continue;  // the end-of-file test's failure: nothing is compared
        }
        TMemorySource src(text, chunk, failAt);
        TStreamOptions options = Options(mode);
        options.BlockSize = block;
        options.ShownBytes = 8;
        ExpectLikeTheModel(CompareStream(src, kDefaults, refs, options), list, loaded, used, ignore,
                           mode, options.ShownBytes);
    }
}

TEST(CompareStream, ManyEqualFilesStillConvertEachNumberThatMayOverflow) {
    // Apart from the others: the 80-bit range, which valgrind lacks. The
    // words that could overflow are compared one by one even where every
    // file holds the same bytes.
    std::mt19937 rng(7);
    std::string text = ManyWords(rng, 2000);
    text.insert(text.find(' ', text.size() / 2) + 1, "1e4933 ");
    for (TCompareMode mode : {TCompareMode::Numeric, TCompareMode::Exact}) {
        TMemorySource src(text, 4096);
        const TStreamResult r = CompareStream(
            src, kDefaults, {FileRef(text, true, 4096), FileRef(text, false, 4096)}, Options(mode));
        ASSERT_EQ(r.Outcomes.size(), 2u);
        for (const TCompareOutcome& o : r.Outcomes)
            EXPECT_EQ(o.Stop,
                      mode == TCompareMode::Numeric ? TStopKind::Overflow : TStopKind::Match);
    }
}

TEST(CompareStream, OfManyEqualFilesTheFirstToFailIsReported) {
    std::mt19937 rng(3);
    const std::string text = ManyWords(rng, 3000);
    auto failing = [&](std::size_t failAt) {
        TStreamReference r;
        r.Open = [&text, failAt](int*) {
            return std::make_unique<TMemorySource>(text, 4096, failAt);
        };
        r.IgnoreEmpty = true;
        return r;
    };
    for (std::size_t failAt : {std::size_t{5000}, text.size() / 2}) {
        SCOPED_TRACE(failAt);
        TMemorySource src(text, 4096);
        const TStreamResult r =
            CompareStream(src, kDefaults,
                          {FileRef(text, true, 4096), FileRef(text, false, 4096), failing(failAt),
                           FileRef(text, true, 4096), failing(failAt)},
                          Options(TCompareMode::Numeric));
        EXPECT_EQ(r.End, TStreamEnd::ReferenceFailed);
        EXPECT_EQ(r.Reference.Index, 2u);
        EXPECT_TRUE(r.Reference.Opened);
        EXPECT_EQ(r.Reference.OsError, EIO);
    }
}

/// A file without end: Unit over and over, never held whole; counts its reads.
class TEndlessSource final : public TByteSource {
public:
    explicit TEndlessSource(std::string unit) : unit_(std::move(unit)) {}
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        ++reads;
        for (std::size_t i = 0; i < n; ++i) buf[i] = unit_[(pos_ + i) % unit_.size()];
        pos_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    int Close() override { return 0; }
    int reads = 0;

private:
    std::string unit_;
    std::uint64_t pos_ = 0;
};

/// An endless tested file against "12 -8", read until the comparison is
/// decided: it stops within four blocks, where Stop says, the answer's words
/// intact.
void ExpectDecidedEarly(const std::string& unit, TCompareMode mode, TStopKind stop,
                        std::int64_t pos, bool whole) {
    const TTokenList answer = Split("12 -8");
    TEndlessSource src(unit);
    TStreamOptions options = Options(mode);
    options.StopWhenDecided = true;
    options.BlockSize = 4096;
    const TStreamResult r = CompareStream(src, kDefaults, {ListRef(answer)}, options);
    EXPECT_TRUE(r.Stopped);
    EXPECT_LE(src.reads, 4);
    ASSERT_EQ(r.Outcomes.size(), 1u);
    const TCompareOutcome& o = r.Outcomes[0];
    EXPECT_EQ(o.Stop, stop);
    EXPECT_EQ(o.TestedPos, pos);
    EXPECT_EQ(o.TestedWord.Whole, whole);
    EXPECT_FALSE(o.ReferenceOverflow);
}

// Stopping once decided, as the judges run it: an endless file is read only
// up to the decision, even inside a word that never ends, and a word cut so
// claims no length; without it the same file is counted to its end.
TEST(CompareStream, StoppingOnceDecidedReadsAnEndlessFileOnlyThatFar) {
    const struct {
        const char* What;
        std::string Unit;
        TCompareMode Mode;
        TStopKind Stop;
        std::int64_t Pos;
        bool Whole;
    } cases[] = {
        {"endless lines", "y\n", TCompareMode::Numeric, TStopKind::Differ, 0, true},
        {"an endless word", "y", TCompareMode::NoCase, TStopKind::Differ, 0, false},
        {"endless words after the answer's", "12 -8 ", TCompareMode::Numeric,
         TStopKind::ReferenceEnded, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        ExpectDecidedEarly(c.Unit, c.Mode, c.Stop, c.Pos, c.Whole);
    }
    // Without it the file is read to its end, its words counted.
    const TTokenList answer = Split("12 -8");
    TMemorySource src("y y y y", 3);
    const TStreamResult all =
        CompareStream(src, kDefaults, {ListRef(answer)}, Options(TCompareMode::Numeric));
    EXPECT_FALSE(all.Stopped);
    EXPECT_EQ(all.Count, 4);
}

TEST(CompareStream, StoppingOnceDecidedEndsEndlessDigitsAtTheirOverflow) {
    // Apart from the others: it needs the 80-bit range, which valgrind lacks.
    ExpectDecidedEarly("1", TCompareMode::Numeric, TStopKind::Overflow, 0, false);
}
