// SPDX-License-Identifier: MIT
// Fuzzes the splitting of texts and the loading of text files, with any
// settings, block and read sizes, and reads or closes that fail at any point.
//
// Input: the settings (see ReadSettings), then one byte each for the block
// size, the read size and the mode, two bytes of offset (low first), one byte
// for the error number; the rest is the file's content. The mode's low two
// bits: 1 a read fails at the offset, 2 the close fails, 3 both; the next two
// choose the size hint (exact, none, half, too large); (mode >> 4) % 4 == 1
// also loads the content through a real temporary file; mode >> 6 picks the
// splitting loop (AVX2, SSE2, plain, as the processor has them).

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "compare/words/TokenList.h"
#include "fuzz/FuzzCommon.h"

using namespace fuzz;

namespace {

enum class TOutcome { True, False, Raised };

struct TExpected {
    TOutcome Outcome;
    TWords Words;
};

/// The file as the rules read it, with reads failing from byte failAt on
/// (never when failAt is past the end) and the close failing when closeFails.
TExpected ModelFile(std::string_view content, std::size_t failAt, bool closeFails,
                    const TFuzzSettings& s) {
    std::vector<std::string> lines;
    // The lines so far, each split with the CR that joins it to the next.
    auto splitJoined = [&](std::size_t count) {
        TWords w{""};
        for (std::size_t i = 0; i < count; ++i) ModelAddText(w, lines[i] + '\r', s);
        return w;
    };
    std::size_t pos = 0;
    for (;;) {
        // The end-of-file test reads when its block is used up; reads never
        // reach past failAt, so standing at failAt the test always reads.
        if (pos == failAt) {
            return {TOutcome::Raised, splitJoined(lines.empty() ? 0 : lines.size() - 1)};
        }
        if (pos == content.size() || content[pos] == 26) break;
        const std::size_t lf = content.find('\n', pos);
        const std::size_t need = lf == std::string_view::npos ? content.size() : lf;
        // Without an LF the reader reads on until a read gives no byte.
        if (need >= failAt) return {TOutcome::False, splitJoined(lines.size())};
        std::string line(content.substr(pos, need - pos));
        line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
        lines.push_back(std::move(line));
        if (lf == std::string_view::npos) break;
        pos = lf + 1;
    }
    TWords w{""};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 0) ModelAddText(w, "\r", s);
        ModelAddText(w, lines[i], s);
    }
    if (closeFails) return {TOutcome::Raised, w};
    ModelRemoveTrailingEmpty(w);
    return {TOutcome::True, w};
}

void CheckError(const EInOutError& e, int err) {
    FUZZ_CHECK(e.OsError() == err);
    const std::string msg = e.what();
    FUZZ_CHECK(msg == EInOutError::MessageFor(e.Code()) ||
               msg == "I/O error " + std::to_string(err));
}

std::string TempPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/shodovac-fuzz-load-" +
           std::to_string(::getpid()) + ".txt";
}

const std::string& TempFile() {
    static const std::string path = [] {
        std::atexit([] { std::remove(TempPath().c_str()); });
        return TempPath();
    }();
    return path;
}

void CheckRealFile(std::string_view content, const TFuzzSettings& s, const TWords& expected) {
    const std::string& path = TempFile();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(f != nullptr);
    FUZZ_CHECK(std::fwrite(content.data(), 1, content.size(), f) == content.size());
    FUZZ_CHECK(std::fclose(f) == 0);

    TTokenList l;
    FUZZ_CHECK(TokenListFromFile(l, path, s.Single, s.Multi, s.Control));
    FUZZ_CHECK(WordsOf(l) == expected);
    FUZZ_CHECK(l.Name == FileNamePart(path));
    CheckFinishedList(l, s);

    // Failed opens leave the list as it was: a file taken for a folder, and a folder.
    const TWords before = WordsOf(l);
    const std::string dir = path.substr(0, path.rfind('/'));
    for (const std::string& bad : {path + "/x", dir, std::string()}) {
        FUZZ_CHECK(!TokenListFromFile(l, bad, s.Single, s.Multi, s.Control));
        FUZZ_CHECK(WordsOf(l) == before);
        FUZZ_CHECK(l.Name == FileNamePart(path));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TInput in(data, size);
    const TFuzzSettings s = ReadSettings(in);
    const std::size_t block = kSizes[in.Byte() % 16];
    std::size_t chunk = kSizes[in.Byte() % 16];
    if (chunk == kSizes[15]) chunk = SIZE_MAX;
    const std::uint8_t mode = in.Byte();
    const std::size_t offsetLow = in.Byte();
    const std::size_t offset = offsetLow | std::size_t{in.Byte()} << 8;
    const int err = 1 + in.Byte() % 140;
    const std::string_view content = in.Rest();
    UseKernelOf(mode >> 6);

    // The text splitting: one call, two calls, and the model.
    TWords fromString;
    {
        TTokenList l;
        l.Words.push_back("stale");
        TokenListFromString(l, content, "n", s.Single, s.Multi, s.Control);
        FUZZ_CHECK(l.Name == "n");
        fromString = WordsOf(l);
        FUZZ_CHECK(fromString == ModelFromString(content, s));
        CheckFinishedList(l, s);

        const std::size_t cut = offset % (content.size() + 1);
        TTokenList one;
        TTokenList two;
        one.Words.ResetToOneEmpty();
        two.Words.ResetToOneEmpty();
        TokenListAddText(one, content, s.Single, s.Multi, s.Control);
        TokenListAddText(two, content.substr(0, cut), s.Single, s.Multi, s.Control);
        CheckList(two, s);
        TokenListAddText(two, content.substr(cut), s.Single, s.Multi, s.Control);
        FUZZ_CHECK(WordsOf(one) == WordsOf(two));
        CheckList(one, s);
    }

    // The file loading through the byte source, failing where the mode says.
    const bool readFails = (mode & 1) != 0;
    const bool closeFails = (mode & 2) != 0;
    const std::size_t failAt = readFails ? offset % (content.size() + 2) : SIZE_MAX;
    const std::uint64_t hints[4] = {content.size(), 0, content.size() / 2, content.size() + 7};
    const TExpected expected = ModelFile(content, failAt, closeFails, s);
    TWords loaded;
    {
        TFuzzSource src(content, chunk, failAt, err, closeFails ? err : 0, hints[(mode >> 2) % 4]);
        TTokenList l;
        l.Words.push_back("stale");
        l.Name = "stale";
        TOutcome got;
        try {
            got = TokenListFromSource(l, src, "f.txt", s.Single, s.Multi, s.Control, block)
                      ? TOutcome::True
                      : TOutcome::False;
        } catch (const EInOutError& e) {
            CheckError(e, err);
            got = TOutcome::Raised;
        }
        FUZZ_CHECK(got == expected.Outcome);
        loaded = WordsOf(l);
        FUZZ_CHECK(loaded == expected.Words);
        FUZZ_CHECK(l.Name == "f.txt");
        FUZZ_CHECK(src.closes_ == 1);

        // Counting without storing gives the same count, and fails alike.
        TFuzzSource again(content, chunk, failAt, err, closeFails ? err : 0, 0);
        try {
            bool failed = false;
            const std::int64_t n = CountWords(::TSplitSettings{s.Single, s.Multi, s.Control},
                                              TTextMode::File, again, &failed);
            FUZZ_CHECK(got != TOutcome::Raised);
            FUZZ_CHECK(failed == (got == TOutcome::False));
            FUZZ_CHECK(n == l.Count());
        } catch (const EInOutError& e) {
            CheckError(e, err);
            FUZZ_CHECK(got == TOutcome::Raised);
        }
        FUZZ_CHECK(again.closes_ == 1);
        if (got == TOutcome::True) {
            CheckFinishedList(l, s);
        } else {
            CheckList(l, s);
        }
    }

    // A file of one line without byte 26 splits as the same text would.
    if (content.find_first_of("\r\n") == std::string_view::npos &&
        (content.empty() || content[0] != 26) && !readFails && !closeFails) {
        FUZZ_CHECK(loaded == fromString);
    }

    if ((mode >> 4) % 4 == 1) {
        CheckRealFile(content, s, ModelFile(content, SIZE_MAX, false, s).Words);
    }

    // The display name of a path.
    const std::string_view name = FileNamePart(content);
    FUZZ_CHECK(content.ends_with(name));
    FUZZ_CHECK(name.find_first_of("\\:") == std::string_view::npos);
    FUZZ_CHECK(name.size() == content.size() || content[content.size() - name.size() - 1] == '\\' ||
               content[content.size() - name.size() - 1] == ':');
    return 0;
}
