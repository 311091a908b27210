// SPDX-License-Identifier: MIT
// A judge's comparison of an output with the answer: where it stops, what it
// tells, and that it stops there without reading on.

#include "compare/judging/JudgeCompare.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "compare/files/FileSource.h"
#include "util/MemorySource.h"

namespace {

/// The comparisons of the three judges, as their commands set them up.
enum TPreset { Validate, ValidateCase, ValidateTol, ValidateSpace, Testlib, TestlibTol, Cms };

// Each preset starts from default options and changes what its rows need. ValidateCase and Cms
// change nothing, so both stand for the defaults: letter case counts, a byte order mark is part of
// the token, and numbers are text. ValidateTol keeps the default rule of the tolerance.
TJudgeOptions Options(TPreset p) {
    TJudgeOptions o;
    TJudgeTolerance tol;
    // One parsed value fills both bounds, so under the tolerance presets a token may pass by
    // distance or relative to the answer.
    tol.Abs = tol.Rel = JudgeNumberOf("1e-6");
    switch (p) {
        case Validate:
            o.CaseInsensitive = true;
            break;
        case ValidateCase:
            break;
        case ValidateTol:
            o.CaseInsensitive = true;
            o.Tolerance = tol;
            break;
        case ValidateSpace:
            o.CaseInsensitive = true;
            o.SpaceSensitive = true;
            break;
        case Testlib:
            o.Blanks = TJudgeBlanks::Testlib4;
            o.SkipOutputBom = true;
            break;
        case TestlibTol:
            o.Blanks = TJudgeBlanks::Testlib4;
            o.SkipOutputBom = true;
            o.Tolerance = tol;
            // The rule has to be set after the tolerance is copied in: the copy would overwrite
            // it, and before the copy there is no tolerance to reach through the arrow.
            o.Tolerance->Rule = TJudgeRule::Testlib;
            break;
        case Cms:
            break;
    }
    return o;
}

// Runs one comparison over two texts in memory. A block of 0 leaves the block size of the options
// as it is. The options come by value, so the changed size stays in this call. Both sources end
// with the call while callers go on to read lines and messages from the outcome, so an outcome
// must not depend on its sources.
TJudgeOutcome Compare(const std::string& output, const std::string& answer, TJudgeOptions o,
                      std::size_t chunk = SIZE_MAX, std::size_t block = 0) {
    if (block != 0) o.BlockSize = block;
    TMemorySource out(output, chunk), ans(answer, chunk);
    return JudgeCompare(out, ans, o);
}

/// A source of Size bytes made by Byte(i), never held whole; counts its reads.
class TMadeSource final : public TByteSource {
public:
    TMadeSource(std::uint64_t size, char (*byte)(std::uint64_t)) : size_(size), byte_(byte) {}
    // Fills the whole request unless the data ends first, and returns 0 once all is given. The
    // call that returns 0 is counted as well.
    std::ptrdiff_t Read(char* buf, std::size_t n) override {
        ++reads;
        // The minimum is taken in 64 bits because a size such as 2^40 may not fit in size_t. The
        // result is at most n, so casting it back loses nothing, and pos_ cannot pass size_.
        n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - pos_));
        // The byte depends on its absolute position, so the data is the same however the reads
        // divide it.
        for (std::size_t i = 0; i < n; ++i) buf[i] = byte_(pos_ + i);
        pos_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }
    int Close() override { return 0; }
    int reads = 0;

private:
    std::uint64_t size_, pos_ = 0;
    // A plain function pointer, so a lambda passed here must capture nothing. What it needs
    // besides the position has to be a constant or static.
    char (*byte_)(std::uint64_t);
};

// Gives s joined n times without a separator, and an empty string for 0.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

}  // namespace

// Every verdict, whatever the read sizes and the block size: a token or a
// blank run that crosses blocks is compared as one.
TEST(JudgeCompare, WhereItStopsDoesNotDependOnTheBlocks) {
    using S = TJudgeStop;
    // The length is given because a string made from the bare literal would end at the NUL. The
    // literal is split because "\02" would be read as a single octal escape.
    const std::string nul(
        "1\0"
        "2\n",
        4);
    // The stop depends on which side is a number. Under ValidateTol "abc" against "3.5" is
    // NotNumber, as the answer asks for a number, while "3.5" against "abc" is a plain Differ.
    // Without a tolerance "007" and "7" differ as text; with one they match by value.
    const struct {
        TPreset Preset;
        std::string Output, Answer;
        TJudgeStop Stop;
    } cases[] = {
        {Validate, "12 -8\n3.5\n", "12\n-8 3.5", S::Match},
        {Validate, "1,5\n", "1.5\n", S::Differ},
        {ValidateTol, "1,5\n", "1.5\n", S::NotNumber},
        {Validate, "a;b\n", "a b\n", S::Differ},
        {Validate, "a;;b\n", "a;b\n", S::Differ},
        {Validate, nul, "1 2\n", S::Differ},
        {Validate, "007\n", "7\n", S::Differ},
        {Validate, "+5 -0 7.0 2.0e2\n", "5 0 7 200\n", S::Differ},
        {ValidateTol, "007 +5 -0 7.0 2.0e2\n", "7 5 0 7 200\n", S::Match},
        {Validate, "18446744073709551617\n", "18446744073709551616\n", S::Differ},
        {Validate, "42\n\x1a\n", "42\n", S::OutputLonger},
        {Validate, "a\rb\n", "a b\n", S::Match},
        {Validate, "a\rb\n", "ab\n", S::Differ},
        {Validate, "yes\n", "Yes\n", S::Match},
        {ValidateCase, "yes\n", "Yes\n", S::Differ},
        {Validate, "", "", S::Match},
        {Validate, " \n\n", "", S::Match},
        {Validate, "", "\n", S::Match},
        {Validate, "", "1\n", S::OutputEnded},
        {Validate, "1e5000\n", "1e5000\n", S::Match},
        {ValidateTol, "1e5000\n", "1e5000\n", S::Match},
        {ValidateTol, "1.0000001e5000\n", "1e5000\n", S::Differ},  // beyond doubles: text
        {ValidateTol, "0x10\n", "16\n", S::NotNumber},
        {ValidateTol, "INF\n", "inf\n", S::Match},
        {ValidateTol, "nan\n", "NaN\n", S::Match},
        {ValidateTol, "3.5\n", "abc\n", S::Differ},
        {ValidateTol, "abc\n", "3.5\n", S::NotNumber},
        {ValidateTol, "3.5000001 x\n", "3.5 X\n", S::Match},
        {ValidateTol, "3.6\n", "3.5\n", S::Differ},
        {Validate, "a\vb\fc\n", "a b c\n", S::Match},
        {Testlib, "a\vb\n", "a b\n", S::Differ},
        {Testlib, "a\vb\n", "a\vb\n", S::Match},
        {Testlib,
         "\xEF\xBB\xBF"
         "a\n",
         "a\n", S::Match},
        {Cms,
         "\xEF\xBB\xBF"
         "a\n",
         "a\n", S::Differ},
        {Testlib, "Yes\n", "yes\n", S::Differ},
        {Testlib, "1 2 3\n", "1 2\n", S::OutputLonger},
        {TestlibTol, "1 2\n", "1 2 3\n", S::OutputEnded},
        {TestlibTol, "1.0000005 2\n", "1 2\n", S::Match},
        {Cms, "a  b\n\n", "a b", S::Match},
        {ValidateSpace, "a b\n", "a b\n", S::Match},
        {ValidateSpace, "a  b\n", "a b\n", S::SpacesDiffer},
        {ValidateSpace, "a b", "a b\n", S::SpacesDiffer},
        {ValidateSpace, "a\tb\n", "a b\n", S::SpacesDiffer},
        {ValidateSpace, "A b\n", "a b\n", S::Match},
        {ValidateSpace, " a b\n", "a b\n", S::SpacesDiffer},
    };
    for (const auto& c : cases) {
        // PrintToString escapes bytes such as NUL and CR, so the trace stays readable. The preset
        // shows as its position in the enum, from 0 for Validate.
        SCOPED_TRACE(testing::PrintToString(c.Output) + " against " +
                     testing::PrintToString(c.Answer) + ", preset " + std::to_string(c.Preset));
        // Small chunks hand over a token such as 18446744073709551617 in parts, while 4096 is
        // longer than any text of the table. The expected stop is the same for all eight
        // combinations.
        for (const std::size_t chunk : {1, 2, 5, 4096}) {
            for (const std::size_t block : {64, 65}) {
                EXPECT_EQ(Compare(c.Output, c.Answer, Options(c.Preset), chunk, block).Stop, c.Stop)
                    << "chunk " << chunk << ", block " << block;
            }
        }
    }
}

// Numbers as each rule reads them, read whole and in pieces: the nearest
// double compared as the checker compares, or the decimals exactly.
TEST(JudgeCompare, NumbersAsEachRuleHasThem) {
    using S = TJudgeStop;
    using R = TJudgeRule;
    const std::string big = "1" + std::string(399, '0'), bigOff = "1" + std::string(398, '0') + "1";
    const std::string near = "999999999999999.99999999999";
    const std::string tiny = "100." + std::string(43, '0') + "1";
    const struct {
        R Rule;
        const char* Abs;  // nullptr: none
        const char* Rel;
        std::string Output, Answer;
        TJudgeStop Stop;
    } cases[] = {
        // Beyond the range of a double the answer's token is text.
        {R::DefaultValidator, "0", "0", bigOff, big, S::Differ},
        {R::DefaultValidator, "1e-6", nullptr, bigOff, big, S::Differ},
        {R::DefaultValidator, "1e-6", nullptr, "1E400", "1e400", S::Match},
        {R::DefaultValidator, "1e-6", "1e-6", "1e400", "5", S::NotNumber},
        {R::Testlib, "1e-6", "1e-6", bigOff, big, S::Differ},
        {R::Testlib, "1e-6", "1e-6", "1e400", "5", S::Differ},
        // Rounded to the nearest double, never cut.
        {R::DefaultValidator, "1e-6", nullptr, near, "1000000000000000", S::Match},
        {R::Testlib, "1e-6", nullptr, near, "1000000000000000", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "5.401558765925095e+24", "5401558765925094434391631",
         S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "5053164589334661353701376.0000000000",
         "5053164589334661697342847", S::Match},
        {R::DefaultValidator, "0", "0", tiny, "100", S::Match},
        {R::Testlib, "0", "0", tiny, "100", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "0", "1e-400", S::Match},
        // The checkers' expressions in doubles, at the bound as they round.
        {R::DefaultValidator, "1e-7", nullptr, "1.0000001", "1", S::Differ},
        {R::DefaultValidator, nullptr, "1e-6", "100.0001", "100", S::Differ},
        {R::Testlib, "1e-6", "1e-6", "1000.001000000001", "1000", S::Match},
        {R::Testlib, "1e-6", "1e-6", "1000.001000001", "1000", S::Differ},
        // Decided by the digits after a common beginning where they tell, by the
        // doubles elsewhere: at the bound, past the point, with signs and zeros.
        {R::DefaultValidator, "1e-6", nullptr, "123.4567887", "123.456789", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "123.4567901", "123.456789", S::Differ},
        {R::DefaultValidator, "1e-6", nullptr, "99.9999995", "100.000000", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "1.000001", "1.0", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "-0.0000001", "0.0", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "-0.0000001", "-0.0", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "+1.0000001", "1.0", S::Match},
        {R::DefaultValidator, "1e-6", nullptr, "1.0000001", "1.0x", S::Differ},
        {R::DefaultValidator, "1e-6", nullptr, "1.0000001x", "1.0", S::NotNumber},
        {R::DefaultValidator, "1e-6", nullptr, "1.00000000000000000000000001", "1.0", S::Match},
        {R::DefaultValidator, nullptr, "1e-6", "1000.000999", "1000.0", S::Match},
        {R::DefaultValidator, nullptr, "1e-6", "1000.001001", "1000.0", S::Differ},
        {R::Testlib, "1e-6", "1e-6", "1000.0009999", "1000", S::Match},
        {R::Testlib, "1e-6", "1e-6", "1000.0009999", "1000.", S::Match},
        {R::Testlib, "1e-6", "1e-6", "1000.0010011", "1000.0", S::Differ},
        // Exact decimals: every digit counts, none is cut.
        {R::ExactDecimals, "1e-6", nullptr, bigOff, big, S::Differ},
        {R::ExactDecimals, "1", nullptr, bigOff, big, S::Match},
        {R::ExactDecimals, "1e-6", nullptr, near, "1000000000000000", S::Match},
        {R::ExactDecimals, "0", "0", tiny, "100", S::Differ},
        {R::ExactDecimals, "1e-7", nullptr, "1.0000001", "1", S::Match},
        {R::ExactDecimals, "1e-6", "1e-6", "x", "1e400", S::NotNumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Output.substr(0, 40) + " against " + c.Answer.substr(0, 40) + ", rule " +
                     std::to_string(static_cast<int>(c.Rule)));
        TJudgeOptions o;
        o.CaseInsensitive = c.Rule == R::DefaultValidator;
        o.Tolerance = TJudgeTolerance{};
        o.Tolerance->Rule = c.Rule;
        if (c.Abs != nullptr) o.Tolerance->Abs = JudgeNumberOf(c.Abs);
        if (c.Rel != nullptr) o.Tolerance->Rel = JudgeNumberOf(c.Rel);
        for (const std::size_t chunk : {1, 3, 4096})
            for (const std::size_t block : {64, 4096})
                EXPECT_EQ(Compare(c.Output + "\n", c.Answer + "\n", o, chunk, block).Stop, c.Stop)
                    << "chunk " << chunk << ", block " << block;
    }
}

// A number longer than the kept digits that ends its file, with no line end
// after it, is read in pieces, as one that runs over blocks: the same verdict
// as with a line end, whichever file it ends.
TEST(JudgeCompare, AnOverlongNumberAtTheEndOfItsFile) {
    using S = TJudgeStop;
    const struct {
        int Zeros;
        const char* Last;  // the digit after the zeros that the output holds
        const char* Abs;   // nullptr: a relative tolerance of 1e-6
        TJudgeStop Stop;
    } cases[] = {
        {790, "5", "1e-6", S::Match}, {799, "5", "1e-6", S::Match},   {800, "5", "1e-6", S::Match},
        {801, "9", "1e-6", S::Match}, {1600, "5", nullptr, S::Match}, {800, "5", nullptr, S::Match},
        {5, "5", "1e-6", S::Differ},
    };
    for (const TJudgeRule rule :
         {TJudgeRule::DefaultValidator, TJudgeRule::Testlib, TJudgeRule::ExactDecimals})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.Zeros) + " zeros, rule " +
                         std::to_string(static_cast<int>(rule)));
            TJudgeOptions o;
            o.Tolerance = TJudgeTolerance{};
            o.Tolerance->Rule = rule;
            if (c.Abs != nullptr) o.Tolerance->Abs = JudgeNumberOf(c.Abs);
            if (c.Abs == nullptr) o.Tolerance->Rel = JudgeNumberOf("1e-6");
            const std::string answer =
                "1.5 -3." + std::string(static_cast<std::size_t>(c.Zeros), '0');
            const std::string output = answer + c.Last;
            for (const char* outEnd : {"", "\n"})
                for (const char* ansEnd : {"", "\n"})
                    for (const std::size_t block : {64, 4096}) {
                        EXPECT_EQ(
                            Compare(output + outEnd, answer + ansEnd, o, SIZE_MAX, block).Stop,
                            c.Stop)
                            << "line ends " << (*outEnd != 0) << (*ansEnd != 0) << ", block "
                            << block;
                        // Either way round: the answer the longer one.
                        EXPECT_EQ(Compare(answer + ansEnd, output + outEnd, o, 7, block).Stop,
                                  c.Stop)
                            << "swapped, line ends " << (*outEnd != 0) << (*ansEnd != 0)
                            << ", block " << block;
                    }
        }
}

// Pairs passed over as within by their digits still count their lines and
// places: the pair that differs after them is named where it is, whatever the
// blocks and the reads, with the tokens split across them or whole.
TEST(JudgeCompare, NumbersWithinByTheirDigitsKeepTheirPlaces) {
    std::string answer, output;
    for (int i = 0; i < 3000; ++i) {
        const std::string whole = std::to_string(i % 7 == 0 ? -i : i) + ".";
        const int fraction = 100000 + i * 37 % 900000;
        const std::string a = whole + std::to_string(fraction);
        // Within 1e-6: digits after the answer's, or one that borrows back into its last.
        std::string o = a + "0004";
        if (i % 3 == 1) o = a + "1";
        if (i % 3 == 2)
            o = whole + std::string(fraction - 1 < 100000 ? "0" : "") +
                std::to_string(fraction - 1) + "9";
        const char* end = i % 9 == 8 || i == 2999 ? "\n" : " ";
        answer += a + end;
        output += o + end;
    }
    // Line 335, token 4: farther than the tolerance.
    const std::string wrongAnswer = answer + "1.000000 2.000000 3.000000 4.000000\n";
    const std::string wrongOutput = output + "1.0000004 2.0000001 3.0000009 4.0000051\n";
    for (const TPreset p : {ValidateTol, TestlibTol})
        for (const std::size_t block :
             {std::size_t{64}, std::size_t{100}, std::size_t{4096}, TJudgeReader::kDefaultBlock})
            for (const std::size_t chunk : {std::size_t{7}, std::size_t{4096}, SIZE_MAX}) {
                SCOPED_TRACE(std::to_string(p) + ", block " + std::to_string(block) + ", chunk " +
                             std::to_string(chunk));
                EXPECT_EQ(Compare(output, answer, Options(p), chunk, block).Stop,
                          TJudgeStop::Match);
                const TJudgeOutcome o = Compare(wrongOutput, wrongAnswer, Options(p), chunk, block);
                EXPECT_EQ(o.Stop, TJudgeStop::Differ);
                EXPECT_EQ(JudgeMessage(o),
                          "token 4 on line 335 of the output has \"4.0000051\" where token 4 on "
                          "line 335 of the answer has \"4.000000\", farther than the tolerance");
            }
}

TEST(JudgeCompare, TheMessageNamesBothLinesAndBothTokens) {
    const struct {
        TPreset Preset;
        std::string Output, Answer, Message;
    } cases[] = {
        {Validate, "12 -8\n3.6\n", "12 -8\n\n3.5\n",
         "token 1 on line 2 of the output has \"3.6\" where token 1 on line 3 of the answer has "
         "\"3.5\""},
        {ValidateTol, "1\n2.1\n", "1\n2\n",
         "token 1 on line 2 of the output has \"2.1\" where token 1 on line 2 of the answer has "
         "\"2\", farther than the tolerance"},
        {ValidateTol, "x\n", "\n2\n",
         "token 1 on line 1 of the output has \"x\", not a number, where token 1 on line 2 of the "
         "answer has the number \"2\""},
        // A file ends on its last line, the one a final LF ends, or the empty one after it.
        {Validate, "1\n", "1\n2\n",
         "the output ends on line 1 where token 1 on line 2 of the answer goes on with \"2\""},
        {Validate, "1\n\n2\n", "1\n",
         "the answer ends on line 1 where token 1 on line 3 of the output goes on with \"2\""},
        {Validate, "a\nb\nc d\n", "a\nb\nc\n",
         "the answer ends on line 3 where token 2 on line 3 of the output goes on with \"d\""},
        {Validate, "a\nb\nc d", "a\nb\nc",
         "the answer ends on line 3 where token 2 on line 3 of the output goes on with \"d\""},
        {Validate, "a\nb\nc\n\nd", "a\nb\nc\n\n",
         "the answer ends on line 4 where token 1 on line 5 of the output goes on with \"d\""},
        // testlib reads the output's start for a byte-order mark, which may meet its end.
        {Testlib, "1\n", "1 2\n",
         "the output ends on line 1 where token 2 on line 1 of the answer goes on with \"2\""},
        {Validate, "", "\n\na",
         "the output ends on line 1 where token 1 on line 3 of the answer goes on with \"a\""},
        {Validate, std::string(100, 'a') + "\n", "b\n",
         "token 1 on line 1 of the output has \"" + std::string(40, 'a') +
             "\"... where token 1 on line 1 of the answer has \"b\""},
        {Validate, "\x01\\\n", "a\n",
         "token 1 on line 1 of the output has \"\\x01\\\\\" where token 1 on line 1 of the answer "
         "has \"a\""},
        {ValidateSpace, "a\n\n b\n", "a\n\nb\n",
         "the blanks differ: line 3 of the output has \" \" where line 3 of the answer has "
         "\"b\""},
        {ValidateSpace, "a", "a\n",
         "the blanks differ: line 1 of the output has its end where line 1 of the answer has "
         "\"\\x0a\""},
        {Validate, "a\n", "a\n", "the output matches the answer"},
        // A token's place in its line, after equal stretches passed over whole.
        {Validate, "1 2 3\n4 5 x 7\n", "1 2 3\n4 5 6 7\n",
         "token 3 on line 2 of the output has \"x\" where token 3 on line 2 of the answer has "
         "\"6\""},
        {Cms, Repeat("ab ", 30) + "c d\n", Repeat("ab ", 30) + "c e\n",
         "token 32 on line 1 of the output has \"d\" where token 32 on line 1 of the answer has "
         "\"e\""},
        {Cms, Repeat("1\n", 50) + "p q r\n", Repeat("1\n", 50) + "p q s\n",
         "token 3 on line 51 of the output has \"r\" where token 3 on line 51 of the answer has "
         "\"s\""},
        // Tokens that differ far in are shown from a little before the first
        // byte that differs (letter case aside where it does not count).
        {Validate, std::string(60, 'x') + "aQyyy", std::string(60, 'X') + "ARyyy",
         "token 1 on line 1 of the output has ...\"" + std::string(14, 'x') +
             "aQyyy\" where token 1 on line 1 of the answer has ...\"" + std::string(14, 'X') +
             "ARyyy\""},
        {Cms, std::string(60, 'x') + "A" + std::string(60, 'y'),
         std::string(60, 'x') + "B" + std::string(60, 'y'),
         "token 1 on line 1 of the output has ...\"" + std::string(15, 'x') + "A" +
             std::string(24, 'y') + "\"... where token 1 on line 1 of the answer has ...\"" +
             std::string(15, 'x') + "B" + std::string(24, 'y') + "\"..."},
        {Cms, std::string(60, 'x'), std::string(60, 'x') + "z",
         "token 1 on line 1 of the output has ...\"" + std::string(15, 'x') +
             "\" where token 1 on line 1 of the answer has ...\"" + std::string(15, 'x') + "z\""},
        {Cms, std::string(25, 'x') + "A", std::string(25, 'x') + "B",
         "token 1 on line 1 of the output has \"" + std::string(25, 'x') +
             "A\" where token 1 on line 1 of the answer has \"" + std::string(25, 'x') + "B\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Message);
        for (const std::size_t chunk : {1, 4096})
            EXPECT_EQ(JudgeMessage(Compare(c.Output, c.Answer, Options(c.Preset), chunk, 64)),
                      c.Message);
    }
}

// A failed read must not pass for the end of the data. The two texts are equal, so no difference
// could end the comparison earlier, and taking the failure for an end would give OutputEnded or
// OutputLonger instead.
TEST(JudgeCompare, AFailedReadIsToldWhateverWasSeenBeforeIt) {
    TMemorySource out("1 2 3 4", 2, 4), ans("1 2 3 4", 64);
    TJudgeOutcome o = JudgeCompare(out, ans, Options(Validate));
    EXPECT_EQ(o.Stop, TJudgeStop::OutputFailed);
    EXPECT_EQ(o.Error, EIO);
    // Now the answer fails, with an error of its own. The outcome must name the side that failed
    // and carry that error, not the EIO expected above.
    TMemorySource out2("1 2 3 4", 64), ans2("1 2 3 4", 3, 3, EACCES);
    o = JudgeCompare(out2, ans2, Options(Validate));
    EXPECT_EQ(o.Stop, TJudgeStop::AnswerFailed);
    EXPECT_EQ(o.Error, EACCES);
    // The expected text takes its ending from OsErrorText, because the wording of a system error
    // differs between platforms.
    EXPECT_EQ(JudgeMessage(o), "cannot read the answer: " + OsErrorText(EACCES));
}

// A difference at the start ends the comparison there: the rest of a huge
// output is never read.
TEST(JudgeCompare, ItStopsAtTheFirstDifference) {
    // The output is "x x x" and so on for 2^40 bytes, and its very first byte differs from the
    // answer. A comparison that read on to the end would take far too long for a test.
    TMadeSource out(std::uint64_t{1} << 40, [](std::uint64_t i) { return i % 2 ? ' ' : 'x'; });
    TMemorySource ans("y y y\n", 64);
    const TJudgeOutcome o = JudgeCompare(out, ans, Options(Validate));
    EXPECT_EQ(o.Stop, TJudgeStop::Differ);
    // The source fills each request as far as it has data, so one read brings the first block and
    // a second would mean that the comparison went on after the difference.
    EXPECT_EQ(out.reads, 1);
}

// One token of 64 MiB on each side, equal but for its last byte: compared as
// it streams, shown cut in the message.
TEST(JudgeCompare, AHugeTokenIsComparedAsItStreams) {
    // As a constant it can be used inside the lambdas below without being captured, which keeps
    // them convertible to a function pointer.
    constexpr std::uint64_t kSize = std::uint64_t{64} << 20;
    TMadeSource out(kSize, [](std::uint64_t i) { return i + 1 == kSize ? 'b' : '7'; });
    TMadeSource ans(kSize, [](std::uint64_t i) { return i + 1 == kSize ? 'a' : '7'; });
    // With a tolerance each token must be considered as a number while its sevens stream by, until
    // the last byte rules that out. As the answer is then no number either, the result is Differ
    // and not NotNumber.
    TJudgeOptions o = Options(ValidateTol);
    const TJudgeOutcome r = JudgeCompare(out, ans, o);
    EXPECT_EQ(r.Stop, TJudgeStop::Differ);
    // Shown from a little before the byte that differs, not from the start.
    EXPECT_EQ(r.Output.Bytes, std::string(15, '7') + 'b');
    // The tokens differ at byte kSize - 1, and the view starts 15 bytes before it. It reaches the
    // end of the token, so nothing is cut after it and Cut stays false.
    EXPECT_EQ(r.Output.From, kSize - 16);
    EXPECT_FALSE(r.Output.Cut);
}

// A number of 8 MiB of digits, read in pieces into bounded digits: its
// exponent still counts every digit, and its value is the nearest double.
TEST(JudgeCompare, AHugeNumberIsReadInBoundedDigits) {
    // The number is a 1, then 8388608 zeros, then "e-8388608". The exponent takes back exactly
    // what the zeros add, so the value is 1. If one zero were not counted, the value would be off
    // by a factor of ten.
    constexpr std::uint64_t kZeros = std::uint64_t{8} << 20;
    // Static, because the lambda below reads it without a capture. It must be set before the sizes
    // of the sources are computed from its length.
    static const std::string tail = "e-" + std::to_string(kZeros);
    constexpr auto byte = [](std::uint64_t i) {
        return i == 0 ? '1' : i <= kZeros ? '0' : tail[static_cast<std::size_t>(i - kZeros - 1)];
    };
    for (const TJudgeRule rule :
         {TJudgeRule::DefaultValidator, TJudgeRule::Testlib, TJudgeRule::ExactDecimals}) {
        SCOPED_TRACE(static_cast<int>(rule));
        TJudgeOptions o;
        o.Tolerance = TJudgeTolerance{};
        o.Tolerance->Rule = rule;
        // A bound of 0 lets nothing but an equal value match, so any slip in the exponent shows.
        o.Tolerance->Abs = JudgeNumberOf("0");
        TMadeSource out(1 + kZeros + tail.size(), byte);
        TMemorySource one("1\n", 64), two("1.0000001\n", 64);
        EXPECT_EQ(JudgeCompare(out, one, o).Stop, TJudgeStop::Match);
        // The first comparison has used up its sources, so the long number is made again and the
        // second answer has a source of its own.
        TMadeSource again(1 + kZeros + tail.size(), byte);
        EXPECT_EQ(JudgeCompare(again, two, o).Stop, TJudgeStop::Differ);
    }
}

// Long equal stretches are passed over a block at a time; the lines still
// count, and a difference after them is found where it is.
TEST(JudgeCompare, EqualStretchesKeepTheLines) {
    std::string answer;
    for (int i = 0; i < 50000; ++i) answer += std::to_string(i) + (i % 7 ? " " : "\n");
    const auto lines = static_cast<std::uint64_t>(std::count(answer.begin(), answer.end(), '\n'));
    for (const TPreset p : {Validate, ValidateTol, ValidateSpace, Testlib}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(Compare(answer, answer, Options(p)).Stop, TJudgeStop::Match);
        // The added x goes on the unfinished last line, so it is the first token without a partner
        // and its line is still lines + 1.
        std::string output = answer + "x\n";
        TJudgeOutcome o = Compare(output, answer, Options(p), 1000);
        EXPECT_EQ(o.Stop, TJudgeStop::OutputLonger);
        EXPECT_EQ(o.Output.Line, lines + 1);
        output = answer;
        // The third byte from the end is the tens digit of the last number, as a blank follows it:
        // 49999 becomes 49989. Ten apart is also far beyond the tolerance of 1e-6, so the
        // tolerance preset differs like the others.
        output[output.size() - 3] = '8';
        o = Compare(output, answer, Options(p), 4096);
        EXPECT_EQ(o.Stop, TJudgeStop::Differ);
        EXPECT_EQ(o.Output.Line, lines + 1);
        EXPECT_EQ(o.Answer.Line, lines + 1);
    }
}
