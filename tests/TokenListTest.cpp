// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifdef _WIN32
#include "compare/files/WindowsApi.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "compare/words/TokenList.h"
#include "util/MemorySource.h"
#include "util/TempDir.h"
#include "util/WebTests.h"

using namespace std::string_literals;
using TWords = std::vector<std::string>;

// A UTF-8 byte-order mark: no reader of these files recognises it.
const std::string kBom = "\xEF\xBB\xBF";

namespace {

// Copies the words out of the list, so the result outlives later changes to it, and checks on the
// way that Count agrees with the number of words met in iteration.
TWords WordsOf(const TTokenList& l) {
    TWords w;
    for (std::string_view s : l.Words) w.emplace_back(s);
    // EXPECT and not ASSERT, since the latter returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(l.Count(), static_cast<std::int64_t>(w.size()));
    return w;
}

// Splits into a fresh list. The defaults are the sets most tests use: ";" ends a word each time,
// while a run of spaces ends one word.
TWords Split(std::string_view text, TCharClass cc = ccMultiDelim, std::string_view single = ";",
             std::string_view multi = " ") {
    TTokenList l;
    TokenListFromString(l, text, "n", single, multi, cc);
    return WordsOf(l);
}

// One text and the words expected from it when control bytes act as multiple delimiters, as single
// delimiters and as ordinary bytes, in that order.
struct TStringCase {
    std::string Text;
    TWords Multi, Single, Ordinary;
};

// The worked examples: each text under the three control classes.
const TStringCase kStringCases[] = {
    {"12 -8", {"12", "-8"}, {"12", "-8"}, {"12", "-8"}},
    {"-8 12", {"-8", "12"}, {"-8", "12"}, {"-8", "12"}},
    {"  12   -8  ", {"12", "-8"}, {"12", "-8"}, {"12", "-8"}},
    {"12;;-8", {"12", "", "-8"}, {"12", "", "-8"}, {"12", "", "-8"}},
    {";12", {"", "12"}, {"", "12"}, {"", "12"}},
    {"12;", {"12"}, {"12"}, {"12"}},
    {"12;;", {"12", ""}, {"12", ""}, {"12", ""}},
    {"12 ; -8", {"12", "", "-8"}, {"12", "", "-8"}, {"12", "", "-8"}},
    {"12; -8", {"12", "-8"}, {"12", "-8"}, {"12", "-8"}},
    {"", {}, {}, {}},
    {" ", {}, {}, {}},
    {";", {""}, {""}, {""}},
    {"12\t-8", {"12", "-8"}, {"12", "-8"}, {"12\t-8"}},
    {"12\r\n-8", {"12", "-8"}, {"12", "", "-8"}, {"12\n-8"}},
    {"\r12\r", {"12"}, {"", "12"}, {"12"}},
    {"a\0b"s, {"a", "b"}, {"a", "b"}, {"a\0b"s}},
    {kBom + "12", {kBom + "12"}, {kBom + "12"}, {kBom + "12"}},
};

// A file's bytes and the words expected under the three control classes, in the order of the
// string cases above. Label names the row in a failure, as the content may not be printable.
struct TFileCase {
    const char* Label;
    std::string Content;
    TWords Multi, Single, Ordinary;
};

// An LF ends a line, CRs inside it are dropped, and the lines are joined by one CR, which then
// follows the control class. "12\r\n\r\n\r\n" is the lines "12", "", "", joined as "12\r\r":
// single delimiters give "12", "", "" less the empty last word. Ordinary CRs vanish, so "12" and
// "-8" on two lines become "12-8". Byte 26 ends the file where a line begins; inside a line it is
// just another control byte.
const TFileCase kFileCases[] = {
    {"crlf", "12 -8\r\n", {"12", "-8"}, {"12", "-8"}, {"12", "-8"}},
    {"no line end", "12 -8", {"12", "-8"}, {"12", "-8"}, {"12", "-8"}},
    {"two crlf lines", "12\r\n-8\r\n", {"12", "-8"}, {"12", "-8"}, {"12-8"}},
    {"two lf lines", "12\n-8\n", {"12", "-8"}, {"12", "-8"}, {"12-8"}},
    {"cr only", "12\r-8\r", {"12-8"}, {"12-8"}, {"12-8"}},
    {"empty line between", "12\r\n\r\n-8", {"12", "-8"}, {"12", "", "-8"}, {"12-8"}},
    {"empty lines after", "12\r\n\r\n\r\n", {"12"}, {"12", ""}, {"12"}},
    {"eof mark at line start",
     "12 -8\r\n\x1A"
     "99\r\n",
     {"12", "-8"},
     {"12", "-8"},
     {"12", "-8"}},
    {"empty", "", {}, {}, {}},
    {"two line ends", "\r\n\r\n", {}, {""}, {}},
    {"eof mark first",
     "\x1A"
     "12",
     {},
     {},
     {}},
    {"eof mark inside a line",
     "1\x1A"
     "2\n3",
     {"1", "2", "3"},
     {"1", "2", "3"},
     {"1\x1A"
      "23"}},
    {"bom stays", kBom + "12\n", {kBom + "12"}, {kBom + "12"}, {kBom + "12"}},
    {"cr before crlf", "1\r\r\n2", {"1", "2"}, {"1", "2"}, {"12"}},
    {"lone lf after cr", "1\r\n\n2", {"1", "2"}, {"1", "", "2"}, {"12"}},
    {"nul and high bytes",
     "a\0\xFF b\n"s,
     {"a", "\xFF", "b"},
     {"a", "\xFF", "b"},
     {"a\0\xFF"s, "b"}},
};

// Loads from memory with chunk limiting what the source hands over in one read and block sizing
// the loader's buffer. It also checks that the loader closed the source exactly once.
TWords LoadFromMemory(const std::string& content, TCharClass cc, std::size_t chunk,
                      std::size_t block) {
    TMemorySource src(content, chunk);
    TTokenList l;
    EXPECT_TRUE(TokenListFromSource(l, src, "mem", ";", " ", cc, block));
    EXPECT_EQ(src.closes_, 1);
    return WordsOf(l);
}

/// The splitting written plainly, byte by byte, as the rules state it.
TWords ReferenceSplit(const std::string& text, const std::string& single, const std::string& multi,
                      TCharClass cc) {
    // Starts with one open, empty word, so that a delimiter in front yields an empty first word,
    // as in ";12".
    TWords w{""};
    for (unsigned char c : text) {
        // The byte must be unsigned for this test: as a signed char, anything above 127 would be
        // negative and pass for a control byte.
        int cls = c < 32                                                   ? cc
                  : single.find(static_cast<char>(c)) != std::string::npos ? ccSingleDelim
                  : multi.find(static_cast<char>(c)) != std::string::npos  ? ccMultiDelim
                                                                           : ccOrdinary;
        if (cls == ccOrdinary) {
            // A CR that counts as ordinary is dropped without ending the word, so the bytes around
            // it join.
            if (c != 13) w.back() += static_cast<char>(c);
        } else if (cls == ccSingleDelim || !w.back().empty()) {
            // Reached for a single delimiter, or for a multiple one after a word with bytes. A
            // further multiple delimiter finds the word empty and does nothing, which is how a run
            // counts once.
            w.emplace_back();
        }
    }
    // Removes one empty word and no more: ";;" ends as one empty word, and an empty text as no
    // words at all.
    if (!w.empty() && w.back().empty()) w.pop_back();
    return w;
}

/// The text file as read line by line, joined by single CRs.
std::string ReferenceJoinLines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t i = 0;
    // Byte 26 is looked for just at the start of a line. The inner loop copies one found later
    // like any other byte.
    while (i < file.size() && file[i] != 26) {
        std::string line;
        while (i < file.size() && file[i] != '\n') {
            if (file[i] != '\r') line += file[i];
            ++i;
        }
        // A file that ends in LF gets no further line after it, because the outer loop stops at
        // the end: "12\n" is one line.
        if (i < file.size()) ++i;  // the LF
        lines.push_back(line);
    }
    std::string joined;
    // The CR goes between lines and not after the last, so a single line is followed by no
    // delimiter.
    for (std::size_t k = 0; k < lines.size(); ++k) joined += (k ? "\r" : "") + lines[k];
    return joined;
}

}  // namespace

// A single delimiter ends the current word even if it is empty; a multiple one ends it only if it
// has bytes. One empty word at the very end is then dropped. So "12;;" first gives "12", "", ""
// and keeps "12", "", while "12 ; -8" gets its empty word from the semicolon after the space. A CR
// counted as ordinary vanishes instead of joining the word.
TEST(TokenListFromString, WorkedExamplesUnderEveryControlClass) {
    for (const auto& c : kStringCases) {
        SCOPED_TRACE(testing::PrintToString(c.Text));
        EXPECT_EQ(Split(c.Text, ccMultiDelim), c.Multi);
        EXPECT_EQ(Split(c.Text, ccSingleDelim), c.Single);
        EXPECT_EQ(Split(c.Text, ccOrdinary), c.Ordinary);
    }
}

// The class of a byte is settled in a fixed order: control byte first, then the single set, then
// the multiple set, else ordinary. The literals with high bytes are written in pieces because b
// and c are hex digits, which the escape before them would swallow.
TEST(TokenListFromString, DelimiterSetEdgeCases) {
    // Empty sets: the space is an ordinary byte.
    EXPECT_EQ(Split("12 -8", ccMultiDelim, "", ""), (TWords{"12 -8"}));
    // A byte in both sets is a single delimiter.
    EXPECT_EQ(Split("12;;-8", ccMultiDelim, ";", "; "), (TWords{"12", "", "-8"}));
    // A control byte in a set keeps the control class.
    EXPECT_EQ(Split("1\t2", ccOrdinary, "\t", "\t"), (TWords{"1\t2"}));
    // Bytes above 127 are plain bytes, no case folding in the sets.
    EXPECT_EQ(Split("a\xE8"
                    "b\xC8"
                    "c",
                    ccMultiDelim, "\xE8", ""),
              (TWords{"a",
                      "b\xC8"
                      "c"}));
    // Byte 26 is a control byte.
    EXPECT_EQ(Split("1\x1A"
                    "2",
                    ccMultiDelim),
              (TWords{"1", "2"}));
}

TEST(TokenListFromString, ReplacesEarlierWordsAndSetsName) {
    TTokenList l;
    TokenListFromString(l, "1 2 3", "first", ";", " ", ccMultiDelim);
    // The second call must start over: were the words appended, the x would join the 3 of the
    // first text.
    TokenListFromString(l, "x", "second", ";", " ", ccMultiDelim);
    EXPECT_EQ(WordsOf(l), (TWords{"x"}));
    EXPECT_EQ(l.Name, "second");
}

TEST(TokenListAddText, ContinuesTheCurrentWord) {
    TTokenList l;
    l.Words.push_back("12");
    l.Words.push_back("3");
    // The last word is still open when text is added: the 4 joins the 3 to make "34", and the
    // space then opens a new word for the 5.
    TokenListAddText(l, "4 5", ";", " ", ccMultiDelim);
    EXPECT_EQ(WordsOf(l), (TWords{"12", "34", "5"}));
}

TEST(TokenListAddText, ListWithoutWordsAndTextFromTheListItself) {
    TTokenList empty;
    // With no last word to continue, the call has to open the first one itself.
    TokenListAddText(empty, "1 2", ";", " ", ccMultiDelim);
    EXPECT_EQ(WordsOf(empty), (TWords{"1", "2"}));
    // A word of the list as the text: the list's bytes grow under it.
    TTokenList l;
    TokenListFromString(l, std::string(300, 'x') + " y", "n", ";", " ", ccMultiDelim);
    // The text is a view of the list's own bytes. It must stay readable while the list grows,
    // though growing may move those bytes; 300 of them make a move likelier than a short word
    // would.
    TokenListAddText(l, l.Words[0], ";", " ", ccMultiDelim);
    EXPECT_EQ(WordsOf(l), (TWords{std::string(300, 'x'), "y" + std::string(300, 'x')}));
    // Here both the text and the name come from the list that the call is about to empty, so they
    // must still be readable when the new words and name are stored.
    TokenListFromString(l, l.Words[1], l.Name, ";", " ", ccMultiDelim);
    EXPECT_EQ(WordsOf(l), (TWords{"y" + std::string(300, 'x')}));
    EXPECT_EQ(l.Name, "n");
}

TEST(TokenListAddText, SplittingInPiecesEqualsSplittingWhole) {
    const std::string text = "  a;;b  c\r\n;d\t e;";
    for (TCharClass cc : {ccOrdinary, ccSingleDelim, ccMultiDelim}) {
        // Each cut checks the state carried from one call to the next. Cut 4 falls between the two
        // semicolons: were the empty last word dropped after the first piece, the empty word
        // between a and b would be lost.
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            TTokenList whole;
            // Puts both lists in the state of a splitting that has just begun: one word, open and
            // empty.
            whole.Words.ResetToOneEmpty();
            TokenListAddText(whole, text, ";", " ", cc);
            TTokenList pieces;
            pieces.Words.ResetToOneEmpty();
            TokenListAddText(pieces, text.substr(0, cut), ";", " ", cc);
            TokenListAddText(pieces, text.substr(cut), ";", " ", cc);
            EXPECT_EQ(WordsOf(pieces), WordsOf(whole)) << "cut " << cut << " class " << int(cc);
        }
    }
}

TEST(TWordArray, PopBackAndTruncateKeepWordsConsistent) {
    TWordArray w;
    w.push_back("ab");
    w.push_back("");
    // The mark stands after two words, the second one empty. Truncating to it must remove the
    // third word together with the byte appended to it, and must not lose the empty word.
    const auto mark = w.Mark();
    w.push_back("cde");
    w.AppendToLast("f", 1);
    EXPECT_EQ(w[2], "cdef");
    w.Truncate(mark);
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0], "ab");
    EXPECT_EQ(w[1], "");
    w.pop_back();
    // After the pop the last word is "ab" again, so the byte goes to its end and gives "abc".
    // Bytes left behind by the removed words would show up here.
    w.AppendToLast("c", 1);
    ASSERT_EQ(w.size(), 1);
    EXPECT_EQ(w[0], "abc");
    // The copy must own its bytes: it is read after the original was cleared.
    TWordArray copy = w;
    w.clear();
    EXPECT_EQ(copy[0], "abc");
    EXPECT_TRUE(w.empty());
}

TEST(TWordArray, RandomAccessIterationAndCutsAgreeWithAPlainModel) {
    // Lengths around the one-byte limit and past many blocks of 64 words.
    std::mt19937 rng(7);
    TWordArray w;
    TWords model;
    // Reads the words in two ways, by walking the iterator from the start and by indexing at
    // random places, and holds both against the model. An ASSERT in here leaves the lambda only,
    // not the test.
    auto check = [&] {
        ASSERT_EQ(w.size(), static_cast<std::int64_t>(model.size()));
        std::size_t k = 0;
        for (auto it = w.begin(); it != w.end(); ++it, ++k) {
            ASSERT_EQ(it.Index(), static_cast<std::int64_t>(k));
            ASSERT_EQ(*it, model[k]) << "word " << k;
        }
        for (int probe = 0; probe < 50 && !model.empty(); ++probe) {
            const std::size_t i = rng() % model.size();
            ASSERT_EQ(w[static_cast<std::int64_t>(i)], model[i]) << "word " << i;
        }
    };
    // One word in four takes its length from this table and the rest have 0 to 19 bytes, so long
    // words stand among short ones and an offset miscounted at a long word shifts those after it.
    const std::size_t lengths[] = {0, 1, 7, 254, 255, 256, 1000, 70000};
    for (int round = 0; round < 40; ++round) {
        for (int n = static_cast<int>(rng() % 150); n > 0; --n) {
            const std::size_t len = rng() % 4 == 0 ? lengths[rng() % 8] : rng() % 20;
            const std::string word(len, static_cast<char>('a' + rng() % 26));
            w.push_back(word);
            model.push_back(word);
        }
        check();
        const auto mark = w.Mark();
        // The model has no mark of its own, so a full copy stands in for it and is put back after
        // the truncation.
        const auto kept = model;
        for (int n = static_cast<int>(rng() % 100); n > 0; --n) {
            // 0, 1 or 2 bytes of "xy" are appended; with 0 the new word stays empty but must still
            // be counted.
            const std::size_t n2 = rng() % 3;
            w.NewWord();
            w.AppendToLast("xy", n2);
            model.emplace_back("xy", n2);
        }
        w.Truncate(mark);
        model = kept;
        check();
        // Popping may go down to an empty list, and the next round then builds on whatever is
        // left.
        for (int n = static_cast<int>(rng() % 80); n > 0 && !model.empty(); --n) {
            w.pop_back();
            model.pop_back();
        }
        check();
    }
    const TWordArray copy = w;
    // The copy made just before must keep its words when the original gives up its storage.
    w.release();
    EXPECT_TRUE(w.empty());
    EXPECT_EQ(copy.size(), static_cast<std::int64_t>(model.size()));
}

// ------------------------------------------------------------------- files

TEST(TokenListFromFile, WorkedExamplesThroughRealFiles) {
    TTempDir dir;
    for (const auto& c : kFileCases) {
        SCOPED_TRACE(c.Label);
        const std::string path = dir.Write("t.txt", c.Content);
        // Pairs each class with its expected words by pointer, so the same file is loaded three
        // times without copying the lists.
        const std::pair<TCharClass, const TWords*> classes[] = {
            {ccMultiDelim, &c.Multi}, {ccSingleDelim, &c.Single}, {ccOrdinary, &c.Ordinary}};
        for (const auto& [cc, expected] : classes) {
            TTokenList l;
            ASSERT_TRUE(TokenListFromFile(l, path, ";", " ", cc));
            EXPECT_EQ(WordsOf(l), *expected) << "class " << int(cc);
            // The name part: the whole path where it has forward slashes only.
            EXPECT_EQ(l.Name, FileNamePart(path));
        }
    }
}

TEST(TokenListFromFile, BlockBoundariesDoNotChangeTheWords) {
    // Every chunk and block size splits each example the same way, CR LF and
    // byte 26 straddling the boundaries included.
    for (const auto& c : kFileCases) {
        SCOPED_TRACE(c.Label);
        // The two sizes vary apart from each other, so that the end of a read and the end of a
        // block fall at the same byte in some runs and at different ones in others.
        for (std::size_t chunk : {1, 2, 3, 5}) {
            for (std::size_t block : {1, 2, 7, 64}) {
                EXPECT_EQ(LoadFromMemory(c.Content, ccMultiDelim, chunk, block), c.Multi);
                EXPECT_EQ(LoadFromMemory(c.Content, ccSingleDelim, chunk, block), c.Single);
                EXPECT_EQ(LoadFromMemory(c.Content, ccOrdinary, chunk, block), c.Ordinary);
            }
        }
    }
}

TEST(TokenListFromFile, OpenFailuresLeaveTheListUntouched) {
    TTempDir dir;
    std::vector<std::string> paths = {Utf8Of(dir.Path() / "missing.txt"), Utf8Of(dir.Path()), ""s,
                                      "bad\0name"s};
#ifdef _WIN32
    // A device, and a file held open for writing (FileSourceTest has the rest).
    paths.push_back("NUL");
    const std::string held = dir.Write("held.txt", "1 2");
    const HANDLE writer = ::CreateFileW(PathFromUtf8(held).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    paths.push_back(held);
#else
    // emscripten's mkfifo makes a plain file.
    if (!kWebTests) {
        const std::string fifo = (dir.Path() / "fifo").string();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        paths.push_back(fifo);
    }
    paths.push_back("/dev/zero");
    const std::string unreadable = dir.Write("secret.txt", "1 2");
    ::chmod(unreadable.c_str(), 0);
    if (::geteuid() != 0) paths.push_back(unreadable);  // root reads it anyway
#endif
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TTokenList l;
        TokenListFromString(l, "keep me", "old name", ";", " ", ccMultiDelim);
        EXPECT_FALSE(TokenListFromFile(l, path, ";", " ", ccMultiDelim));
        EXPECT_EQ(WordsOf(l), (TWords{"keep", "me"}));
        EXPECT_EQ(l.Name, "old name");
    }
#ifdef _WIN32
    ::CloseHandle(writer);
#endif
}

// A forward slash is no separator here, so a path with nothing but those is returned whole. Where
// both separators occur the later one counts: "a\\b:c" gives "c". A path ending in one gives an
// empty name.
TEST(FileNamePart, TakesTheTextAfterTheLastBackslashOrColon) {
    EXPECT_EQ(FileNamePart("C:\\data\\vystup.txt"), "vystup.txt");
    EXPECT_EQ(FileNamePart("C:vystup.txt"), "vystup.txt");
    EXPECT_EQ(FileNamePart("/home/u/out.txt"), "/home/u/out.txt");
    EXPECT_EQ(FileNamePart("a\\b:c"), "c");
    EXPECT_EQ(FileNamePart("dir\\"), "");
}

TEST(TokenListFromFile, FailedLineReadReturnsFalseWithEarlierLinesOnly) {
    // Lines: "1 2" | "3 4" | "5". A read failing inside a line (or at its LF)
    // drops that line; the lines before keep their CRs and no trailing rule runs.
    const std::string content = "1 2\r\n3 4\r\n5";
    struct Case {
        std::size_t FailAt;
        TCharClass Class;
        TWords Expected;
    } cases[] = {
        {1, ccMultiDelim, {""}},            // inside line 1
        {4, ccMultiDelim, {""}},            // at line 1's LF
        {6, ccMultiDelim, {"1", "2", ""}},  // inside line 2: line 1 split with its CR
        {6, ccSingleDelim, {"1", "2", ""}},
        {6, ccOrdinary, {"1", "2"}},                   // the CR vanishes under ccOrdinary
        {11, ccMultiDelim, {"1", "2", "3", "4", ""}},  // reaching the end of the last line
    };
    for (const auto& c : cases) {
        // With 1 every byte is a read of its own; with 64 the content would fit into one. The
        // failure must cost the same line either way.
        for (std::size_t chunk : {1, 64}) {
            SCOPED_TRACE(testing::Message() << "fail at " << c.FailAt << " chunk " << chunk);
            TMemorySource src(content, chunk, c.FailAt);
            TTokenList l;
            // A failure inside a line is a return value and not an exception. The list still takes
            // the new name and the earlier lines, unlike after a failed open.
            EXPECT_FALSE(TokenListFromSource(l, src, "f.txt", ";", " ", c.Class, 64));
            EXPECT_EQ(WordsOf(l), c.Expected);
            EXPECT_EQ(l.Name, "f.txt");
            EXPECT_EQ(src.closes_, 1);
        }
    }
}

TEST(TokenListFromFile, FailedEndOfFileTestRaisesWithTheMappedMessage) {
    // Reads that fail where a line begins belong to the end-of-file test.
    // FileSourceTest maps every code; these are the platform's own.
    const std::string content = "1 2\r\n3 4\r\n5";
    struct Case {
        std::size_t FailAt;
        int Errno;
        int Code;
        std::string Message;
        TWords Expected;
    } cases[] = {
#ifdef _WIN32
        {0, ERROR_ACCESS_DENIED, 5, "File access denied", {""}},
        {5, ERROR_FILE_NOT_FOUND, 2, "File not found", {""}},  // line 1 read, not split
        {10, ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files", {"1", "2", ""}},
        {10, ERROR_DISK_FULL, 101, "Disk full", {"1", "2", ""}},
        {10, ERROR_HANDLE_EOF, 100, "Read beyond end of file", {"1", "2", ""}},
        {10, ERROR_INVALID_HANDLE, 6, "I/O error 6", {"1", "2", ""}},
#else
        {0, EACCES, 5, "File access denied", {""}},
        {5, ENOENT, 2, "File not found", {""}},  // line 1 read, not split
        {10, EMFILE, 4, "Too many open files", {"1", "2", ""}},
        {10, ENOSPC, 101, "Disk full", {"1", "2", ""}},
        // The platform's own numbers: 5 and 9 on Linux, 29 and 8 in emscripten.
        {10, EIO, EIO, "I/O error " + std::to_string(EIO), {"1", "2", ""}},
        {10, EBADF, EBADF, "I/O error " + std::to_string(EBADF), {"1", "2", ""}},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        // One-byte reads put each line start at a read of its own.
        TMemorySource src(content, 1, c.FailAt, c.Errno);
        TTokenList l;
        try {
            (void)TokenListFromSource(l, src, "f", ";", " ", ccMultiDelim, 64);
            ADD_FAILURE() << "no EInOutError";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Code(), c.Code);
            EXPECT_EQ(e.OsError(), c.Errno);
            EXPECT_EQ(e.what(), c.Message);
        }
        EXPECT_EQ(WordsOf(l), c.Expected);
        EXPECT_EQ(src.closes_, 1);
    }
}

TEST(TokenListFromFile, FailedCloseRaisesAfterEverythingWasSplit) {
    // No read fails; the last argument makes the closing fail. The semicolon leaves an empty word
    // at the end, which a successful load would drop, as "12;" shows above. It is still there, so
    // the drop comes after the close.
    TMemorySource src("1 2;\r\n", 64, SIZE_MAX, EIO, EIO);
    TTokenList l;
    EXPECT_THROW((void)TokenListFromSource(l, src, "f", ";", " ", ccMultiDelim), EInOutError);
    EXPECT_EQ(WordsOf(l), (TWords{"1", "2", ""}));  // no trailing-empty rule
    EXPECT_EQ(src.closes_, 1);
}

TEST(EInOutError, MessagesOfTheTable) {
    const std::pair<int, const char*> table[] = {{2, "File not found"},
                                                 {3, "Invalid filename"},
                                                 {4, "Too many open files"},
                                                 {5, "File access denied"},
                                                 {100, "Read beyond end of file"},
                                                 {101, "Disk full"},
                                                 {106, "Invalid numeric input"},
                                                 {7, "I/O error 7"},
                                                 {-3, "I/O error -3"}};
    // A code outside the table, negative ones included, is put into the general text with its
    // number.
    for (const auto& [code, msg] : table) EXPECT_EQ(EInOutError::MessageFor(code), msg);
}

// ------------------------------------------------- against a plain reference

TEST(Tokenizer, AgreesWithAPlainReferenceOnRandomTexts) {
    // Long random texts drive the sixteen-byte fast path, short delimiter
    // sets and ones too large for it, across block and chunk boundaries.
    std::mt19937 rng(2026);
    // The s suffix keeps the null byte and what follows it in the string. The e is a separate
    // literal, since it would otherwise be read as part of the hex escape.
    const std::string alphabet =
        "ab12 ;,.-\t\r\n\x1A\x00\xE8\xFF"
        "e"s;
    // Holds letters that also occur in the texts, and a tab, which as a control byte must keep the
    // control class even when it lands in a set.
    const std::string delimPool =
        " ;,.-\t\xE8\xFF"
        "ae"s;
    for (int round = 0; round < 3000; ++round) {
        std::string text(rng() % 200, ' ');
        for (char& c : text) c = alphabet[rng() % alphabet.size()];
        // Now and then words longer than a length byte holds.
        if (round % 10 == 0)
            text.insert(rng() % (text.size() + 1), std::string(250 + rng() % 600, 'w'));
        std::string single, multi;
        // Up to three single and six multiple delimiters are drawn with repetition, so a set may
        // be empty, name a byte twice or share one with the other set.
        for (int k = static_cast<int>(rng() % 4); k > 0; --k)
            single += delimPool[rng() % delimPool.size()];
        for (int k = static_cast<int>(rng() % 7); k > 0; --k)
            multi += delimPool[rng() % delimPool.size()];
        const auto cc = static_cast<TCharClass>(rng() % 3);
        // Carries the whole input of the round, enough to turn a failure into a case of its own.
        SCOPED_TRACE(testing::Message()
                     << "round " << round << " text " << testing::PrintToString(text) << " single "
                     << testing::PrintToString(single) << " multi " << testing::PrintToString(multi)
                     << " class " << int(cc));
        // An exact-size copy, so that a read past the text's end is caught.
        const std::unique_ptr<char[]> exact(new char[text.size()]);
        // Copies the bytes without a terminating null, so nothing belonging to the text stands
        // after its last byte.
        text.copy(exact.get(), text.size());
        TTokenList l;
        TokenListFromString(l, std::string_view(exact.get(), text.size()), "", single, multi, cc);
        ASSERT_EQ(WordsOf(l), ReferenceSplit(text, single, multi, cc));

        // The same bytes are now taken as a file. The expected words come from joining the lines
        // first and splitting after that, so they may differ from those of the string: a byte 26
        // that begins a line cuts the file but not the string.
        const TWords fromFile = ReferenceSplit(ReferenceJoinLines(text), single, multi, cc);
        const std::size_t chunk = 1 + rng() % 40;
        const std::size_t block = 1 + rng() % 80;
        TMemorySource src(text, chunk);
        TTokenList f;
        // ASSERT ends the test at the first round that fails, so the trace printed belongs to that
        // round.
        ASSERT_TRUE(TokenListFromSource(f, src, "", single, multi, cc, block));
        ASSERT_EQ(WordsOf(f), fromFile) << "chunk " << chunk << " block " << block;
    }
}
