// SPDX-License-Identifier: MIT
// The split loops and the word reader on data that ends where a page that
// cannot be read begins: a read past the end faults here at once, vector
// loads included, which the sanitizers do not see.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compare/bytes/SplitKernels.h"
#include "compare/words/WordReader.h"
#include "util/GuardedBuffer.h"
#include "util/MemorySource.h"

using TWords = std::vector<std::string>;

namespace {

/// A byte of each class: blanks as multiple delimiters, a single delimiter, a
/// dropped CR, the LF of a file, an ordinary byte, the end-of-file mark, and
/// the mark of an exponent.
constexpr char kRunBytes[] = {' ', '\t', '\0', ';', '\r', '\n', 'a', '\x1a', 'e'};

/// Lengths around a window of 64 bytes and a mask chunk of 64 windows.
constexpr std::size_t kLengths[] = {1,   2,   31,   32,   33,   63,   64,   65,  127,
                                    128, 129, 4095, 4096, 4097, 8191, 8192, 8193};

/// A run of Byte that ends at the end, one that ends just before it, and one
/// after a word, each Length bytes in all.
std::vector<std::string> Shapes(char byte, std::size_t length) {
    const std::string run(length, byte);
    std::vector<std::string> shapes{run};
    if (length > 1) {
        shapes.push_back("1" + run.substr(1));
        shapes.push_back(run.substr(1) + "2");
        shapes.push_back(std::string(length / 2, 'w') + run.substr(length / 2));
        // The run's first byte, then a word to the end.
        shapes.push_back(byte + std::string(length - 1, 'w'));
    }
    return shapes;
}

const split::TKernels& Scalar() {
    return split::KernelAt(split::KernelCount() - 1);
}

/// Settings that reach each path of the loops: few delimiters (byte compares)
/// and many (tables), as a string and as a file, control bytes of each class.
struct TSplitCase {
    const char* Single;
    const char* Multi;
    TCharClass Control;
};
constexpr TSplitCase kSplits[] = {
    {";", " ", ccMultiDelim},
    {";", " ", ccSingleDelim},
    {";", " ", ccOrdinary},
    {";,.:!?", " \xA0\xE8-+*/", ccMultiDelim},
};

void ExpectSameCount(const split::TCountState& a, const split::TCountState& b) {
    EXPECT_EQ(a.Words, b.Words);
    EXPECT_EQ(a.NonEmpty, b.NonEmpty);
    EXPECT_EQ(a.InWord, b.InWord);
    EXPECT_EQ(a.LineStarts, b.LineStarts);
    EXPECT_EQ(a.WordsAtLineStart, b.WordsAtLineStart);
    EXPECT_EQ(a.NonEmptyAtLineStart, b.NonEmptyAtLineStart);
    EXPECT_EQ(a.PendingLf, b.PendingLf);
    EXPECT_EQ(a.Eof, b.Eof);
}

/// SameCount as the word reader did it before: the common beginning, cut
/// before the first mark of an exponent, back to where a word ends, counted.
std::size_t ModelSameCount(const split::TByteClasses& c, split::TCountState& s,
                           const unsigned char* a, const std::vector<const unsigned char*>& b,
                           std::size_t n, bool numeric) {
    std::size_t same = n;
    for (const unsigned char* q : b) same = Scalar().Mismatch(a, q, same);
    if (numeric) {
        for (std::size_t i = 0; i < same; ++i) {
            const bool letter = i > 0 && c.Count[a[i - 1]] == split::acAppend &&
                                ((a[i - 1] | 0x20) >= 'a' && (a[i - 1] | 0x20) <= 'z');
            const unsigned char next = i + 1 < n ? a[i + 1] : '0';
            if ((a[i] | 0x20) == 'e' && !letter &&
                (next == '+' || next == '-' || next == '\r' || (next >= '0' && next <= '9'))) {
                same = i;
                break;
            }
        }
    }
    std::size_t end = same;
    for (; end > 0; --end) {
        const std::uint8_t act = c.Action[a[end - 1]];
        if (act == split::acSingle || act == split::acMulti ||
            (act == split::acLineEnd && end < same && a[end] != 26))
            break;
    }
    Scalar().Count(c, s, a, end);
    return end;
}

/// The stretch that SameCount gives against the model's: the same unless the
/// loop gave up, which it must where the model meets an end-of-file mark.
void ExpectSameStretch(const split::TKernels& loops, const split::TByteClasses& c,
                       const unsigned char* a, const std::vector<const unsigned char*>& b,
                       std::size_t n, bool numeric) {
    split::TCountState got, want;
    got.LineStart = want.LineStart = false;
    const std::size_t end = loops.SameCount(c, got, a, b.data(), b.size(), n, numeric);
    const std::size_t wantEnd = ModelSameCount(c, want, a, b, n, numeric);
    if (got.Eof || (numeric && got.LongWord)) {
        EXPECT_EQ(end, 0u);
        return;
    }
    EXPECT_FALSE(want.Eof);
    EXPECT_EQ(end, wantEnd);
    if (end == 0) return;
    if (got.PendingLf) split::ConfirmLineStart(got);
    if (want.PendingLf) split::ConfirmLineStart(want);
    EXPECT_EQ(got.Words, want.Words);
    EXPECT_EQ(got.NonEmpty, want.NonEmpty);
    EXPECT_EQ(got.LineStarts, want.LineStarts);
    EXPECT_EQ(got.WordsAtLineStart, want.WordsAtLineStart);
    EXPECT_EQ(got.NonEmptyAtLineStart, want.NonEmptyAtLineStart);
}

TEST(GuardPage, EveryLoopStopsAtTheEndOfItsData) {
    TGuardedBuffer buffer(16384), other(16384), buffer2(16384);
    for (std::size_t k = 0; k < split::KernelCount(); ++k) {
        const split::TKernels& loops = split::KernelAt(k);
        for (const TSplitCase& sc : kSplits) {
            for (const TTextMode mode : {TTextMode::String, TTextMode::File}) {
                const split::TByteClasses classes({sc.Single, sc.Multi, sc.Control}, mode);
                for (const char byte : kRunBytes) {
                    for (const std::size_t n : kLengths) {
                        for (const std::string& text : Shapes(byte, n)) {
                            SCOPED_TRACE(testing::Message()
                                         << loops.Name << " byte " << int(byte) << " length " << n
                                         << " file " << (mode == TTextMode::File) << " single "
                                         << sc.Single << " control " << int(sc.Control));
                            const unsigned char* p = buffer.Place(text);
                            const std::size_t words = n / 64 + 1;
                            std::vector<std::uint64_t> got(words), want(words), gotMulti(words),
                                wantMulti(words);
                            loops.SpecialMasks(classes, p, n, got.data());
                            Scalar().SpecialMasks(classes, p, n, want.data());
                            EXPECT_EQ(got, want);
                            loops.SpecialAndMultiMasks(classes, p, n, got.data(), gotMulti.data());
                            Scalar().SpecialAndMultiMasks(classes, p, n, want.data(),
                                                          wantMulti.data());
                            EXPECT_EQ(got, want);
                            EXPECT_EQ(gotMulti, wantMulti);
                            split::TCountState counted, model;
                            loops.Count(classes, counted, p, n);
                            Scalar().Count(classes, model, p, n);
                            ExpectSameCount(counted, model);
                            if (k == 0) {
                                // A byte at a time, each line start counted
                                // where it is: the same as a whole block.
                                split::TCountState bytewise;
                                for (std::size_t i = 0; i < n && !bytewise.Eof; ++i)
                                    Scalar().Count(classes, bytewise, p + i, 1);
                                ExpectSameCount(counted, bytewise);
                            }

                            const unsigned char* q = other.Place(text);
                            EXPECT_EQ(loops.Mismatch(p, q, n), n);
                            std::string changed = text;
                            changed.back() = static_cast<char>(changed.back() ^ 1);
                            EXPECT_EQ(loops.Mismatch(p, other.Place(changed), n), n - 1);

                            if (mode != TTextMode::File) continue;
                            // The fused pass: to the end, against a change in
                            // the last byte, and against both at once.
                            for (const bool numeric : {false, true}) {
                                SCOPED_TRACE(numeric ? "numeric" : "bytes");
                                ExpectSameStretch(loops, classes, p, {q}, n, numeric);
                                const unsigned char* r = other.Place(changed);
                                ExpectSameStretch(loops, classes, p, {r}, n, numeric);
                                q = buffer2.Place(text);
                                ExpectSameStretch(loops, classes, p, {q, r}, n, numeric);
                            }
                        }
                    }
                }
            }
        }
    }
}

/// The words of a string, a byte at a time.
TWords ModelWords(std::string_view text, const TSplitCase& sc) {
    const std::string_view single = sc.Single, multi = sc.Multi;
    TWords w{""};
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        const TCharClass cls = c < 32                                      ? sc.Control
                               : single.find(ch) != std::string_view::npos ? ccSingleDelim
                               : multi.find(ch) != std::string_view::npos  ? ccMultiDelim
                                                                           : ccOrdinary;
        if (cls == ccSingleDelim || (cls == ccMultiDelim && !w.back().empty()))
            w.emplace_back();
        else if (cls == ccOrdinary && c != 13)
            w.back() += ch;
    }
    if (w.back().empty()) w.pop_back();
    return w;
}

TWords ReadAll(TWordReader& r) {
    TWords w;
    std::string word;
    for (TPiece p; r.Next(p);) {
        word += p.Bytes;
        if (p.Last) {
            w.push_back(word);
            word.clear();
        }
    }
    return w;
}

/// Texts whose runs reach, stop short of or cross the end of a block.
std::vector<std::string> BlockTexts(char byte, std::size_t block) {
    std::vector<std::string> texts;
    for (const std::size_t n : {block, block + 64, 2 * block})
        for (std::string& s : Shapes(byte, n)) texts.push_back(std::move(s));
    texts.push_back("1 " + std::string(block, byte) + " 2");
    return texts;
}

TEST(GuardPage, TheWordReaderStopsAtTheEndOfAString) {
    // A string is read in place, a block at a time: its end is the guard page.
    const TSplitCase sc = kSplits[0];
    const std::size_t block = TWordReader::kDefaultBlock;
    TGuardedBuffer buffer(2 * block + 64);
    for (std::size_t k = 0; k < split::KernelCount(); ++k) {
        split::UseKernel(k);
        // A blank, and a control byte: the runs of multiple delimiters are
        // the ones passed over a window at a time.
        for (const char byte : {' ', '\0'}) {
            for (const std::string& text : BlockTexts(byte, block)) {
                SCOPED_TRACE(testing::Message() << split::KernelAt(k).Name << " byte " << int(byte)
                                                << " length " << text.size());
                const TWords words = ModelWords(text, sc);
                const std::string_view placed = buffer.PlaceText(text);
                TWordReader reader({sc.Single, sc.Multi, sc.Control}, placed);
                EXPECT_EQ(ReadAll(reader), words);
                TWordReader counter({sc.Single, sc.Multi, sc.Control}, placed);
                EXPECT_EQ(counter.CountRest(), static_cast<std::int64_t>(words.size()));
            }
        }
    }
    split::UseKernel(SIZE_MAX);
}

TEST(GuardPage, TheWordReaderStopsAtTheEndOfABlock) {
    // A file's blocks lie in the reader's own buffer: valgrind sees a read
    // past it, and the words show a skip that went astray.
    const TSplitCase sc = kSplits[0];
    for (std::size_t k = 0; k < split::KernelCount(); ++k) {
        split::UseKernel(k);
        for (const std::size_t block : {std::size_t{4096}, std::size_t{8192}, std::size_t{12288}}) {
            for (const char byte : {' ', '\t', '\0'}) {
                for (const std::string& text : BlockTexts(byte, block)) {
                    SCOPED_TRACE(testing::Message()
                                 << split::KernelAt(k).Name << " byte " << int(byte) << " block "
                                 << block << " length " << text.size());
                    TMemorySource source(text, SIZE_MAX);
                    TWordReader reader({sc.Single, sc.Multi, sc.Control}, TTextMode::File, source,
                                       block);
                    EXPECT_EQ(ReadAll(reader), ModelWords(text, sc));
                    EXPECT_EQ(reader.End(), TReadEnd::Whole);
                }
            }
        }
    }
    split::UseKernel(SIZE_MAX);
}

}  // namespace
