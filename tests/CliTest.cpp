// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "cli/Cli.h"
#include "util/RunProcess.h"
#include "util/TempDir.h"

using namespace std::string_literals;

namespace {

struct TRun {
    int Code;
    std::string Out, Err;
};

TRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

/// Output that takes the first Limit bytes and then fails, counting what is offered.
class TFailingBuf : public std::streambuf {
public:
    explicit TFailingBuf(std::size_t limit, bool throwIt = false)
        : limit_(limit), throw_(throwIt) {}
    std::size_t Offered = 0;

protected:
    int_type overflow(int_type c) override {
        ++Offered;
        if (throw_) throw std::runtime_error("the stream broke");
        if (Offered > limit_) return traits_type::eof();
        return c;
    }

private:
    std::size_t limit_;
    bool throw_;
};

/// Unbuffered output that runs Hook once, as the first byte of its second line comes.
class THookBuf : public std::streambuf {
public:
    explicit THookBuf(std::function<void()> hook) : hook_(std::move(hook)) {}
    std::string Text;

protected:
    int_type overflow(int_type c) override {
        if (lines_ == 1 && hook_) std::exchange(hook_, nullptr)();
        if (c == '\n') ++lines_;
        Text += traits_type::to_char_type(c);
        return c;
    }

private:
    std::function<void()> hook_;
    int lines_ = 0;
};

}  // namespace

TEST(CliWords, PrintsTheCountThenEachWordEscaped) {
    TTempDir dir;
    const auto f = dir.Write("f.txt",
                             "a\\b  x\x7F\xFF\x01y\r\n;\xE8"
                             "z ~\r\n"s +
                                 '\0');
    const TRun r = Cli({"words", f});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "6\na\\\\b\nx\\x7f\\xff\ny\n\n\\xe8z\n~\n") << r.Out;
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(Cli({"words", "--count", f}).Out, "6\n");
    // A zero byte is a control byte: a word of its own only under ccOrdinary.
    EXPECT_EQ(Cli({"words", "--control=ordinary", dir.Write("z.txt", "a\0b"s)}).Out,
              "1\na\\x00b\n");
}

TEST(CliWords, OptionsAndTheirValueForms) {
    TTempDir dir;
    const auto f = dir.Write("f.txt",
                             "1-2 3;4\r\n5\x0b"
                             "6\r\n\r\n7");
    const struct {
        std::vector<std::string> Opts;
        std::string Out;
    } cases[] = {
        {{}, "6\n1-2\n3\n4\n5\n6\n7\n"},
        {{"--single-delims=-"}, "6\n1\n2\n3;4\n5\n6\n7\n"},
        {{"--single-delims", "-"}, "6\n1\n2\n3;4\n5\n6\n7\n"},
        {{"--multi-delims="}, "5\n1-2 3\n4\n5\n6\n7\n"},
        {{"--multi-delims", "", "--single-delims", ""}, "4\n1-2 3;4\n5\n6\n7\n"},
        {{"--control", "ordinary"}, "3\n1-2\n3\n45\\x0b67\n"},
        {{"--control=single"}, "7\n1-2\n3\n4\n5\n6\n\n7\n"},
        {{"--string"}, "6\n1-2\n3\n4\n5\n6\n7\n"},
        {{"--string", "--control=ordinary"}, "3\n1-2\n3\n4\\x0a5\\x0b6\\x0a\\x0a7\n"},
        {{"--string", "--control=single"}, "10\n1-2\n3\n4\n\n5\n6\n\n\n\n7\n"},
        {{"--no-numeric", "--"}, "6\n1-2\n3\n4\n5\n6\n7\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"words"};
        args.insert(args.end(), c.Opts.begin(), c.Opts.end());
        args.push_back(f);
        SCOPED_TRACE(testing::PrintToString(c.Opts));
        const TRun r = Cli(args);
        EXPECT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, c.Out);
    }
}

TEST(CliWords, DelimiterTextMustBeWindows1250) {
    TTempDir dir;
    // "č" is 0xE8 in Windows-1250.
    const auto f = dir.Write("f.txt",
                             "a\xE8"
                             "b c");
    EXPECT_EQ(Cli({"words", "--single-delims=\xC4\x8D", f}).Out, "3\na\nb\nc\n");
    // Text that is no UTF-8, or a character the code page lacks, is a usage
    // error naming the option: no substitute byte would split anything.
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } bad[] = {
        {{"words", "--multi-delims=\xE2\x9C\x93", f},
         "shodovac-cli words: --multi-delims: '\xE2\x9C\x93' holds a character that Windows-1250 "
         "lacks\n"},
        {{"words", "--single-delims", "a\xFF", f},
         "shodovac-cli words: --single-delims: the value is not valid UTF-8\n"},
        {{"check", "--single-delims=\xD0\xB0", f},
         "shodovac-cli check: --single-delims: '\xD0\xB0' holds a character that Windows-1250 "
         "lacks\n"},
    };
    for (const auto& c : bad) {
        const TRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err.substr(0, r.Err.find('\n') + 1), c.Err);
    }
}

TEST(CliCompare, PrintsTheResultAndExitsByIt) {
    TTempDir dir;
    const auto ref = dir.Write("ref.txt", "12 -8\r\n");
    const struct {
        std::string Tested;
        std::vector<std::string> Opts;
        std::string Out;
        int Code;
    } cases[] = {
        {"12 -8", {}, "-1\n", 0},
        {"12,0 -8.0", {}, "-1\n", 0},
        {"12,0 -8", {"--no-numeric"}, "0\n", 1},
        {"12;;-8", {}, "-1\n", 0},
        {"12;;-8", {"--no-ignore-empty"}, "1\n", 1},
        {"12 -8 5", {}, "2\n", 1},
        {"", {}, "0\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tested + " " + testing::PrintToString(c.Opts));
        std::vector<std::string> args{"compare"};
        args.insert(args.end(), c.Opts.begin(), c.Opts.end());
        args.push_back(dir.Write("t.txt", c.Tested));
        args.push_back(ref);
        const TRun r = Cli(args);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Code, c.Code);
    }
    // The comparer is chosen as the window does: numeric, else no-case, else exact.
    const auto abc = dir.Write("abc.txt", "abc");
    const auto ABC = dir.Write("ABC.txt", "ABC");
    EXPECT_EQ(Cli({"compare", abc, ABC}).Out, "0\n");
    EXPECT_EQ(Cli({"compare", "--no-numeric", abc, ABC}).Out, "-1\n");
    EXPECT_EQ(Cli({"compare", "--no-numeric", "--no-case-insensitive", abc, ABC}).Out, "0\n");
}

// The I/O error of the window's failure box, with the system's reason.
const std::string kMemError = "shodovac-cli: /proc/self/mem: I/O error 5: Input/output error\n";

TEST(CliErrors, FailuresAndBadUsageExitWithTwo) {
    TTempDir dir;
    const auto ok = dir.Write("ok.txt", "1");
    const auto huge = dir.Write("huge.txt", "1e4933");
    const std::string missing = (dir.Path() / "missing.txt").string();
    const std::string folder = dir.Path().string();
    const struct {
        std::vector<std::string> Args;
        std::string ErrStart;
    } cases[] = {
        // What cannot be loaded is named with the system's reason.
        {{"words", missing},
         "shodovac-cli: cannot load file '" + missing + "': No such file or directory\n"},
        {{"words", folder}, "shodovac-cli: cannot load file '" + folder + "': Is a directory\n"},
        {{"compare", ok, missing},
         "shodovac-cli: cannot load file '" + missing + "': No such file or directory\n"},
        {{"compare", folder, ok},
         "shodovac-cli: cannot load file '" + folder + "': Is a directory\n"},
        {{"compare", huge, ok}, "shodovac-cli: Floating point overflow\n"},
        // A reference is read at every comparison: never standard input.
        {{"compare", ok, "-"},
         "shodovac-cli compare: a REFERENCE cannot be standard input (-)\nRun 'shodovac-cli "
         "compare --help'"},
        {{"check", "--reference", "-", ok},
         "shodovac-cli check: --reference cannot be standard input (-)\n"},
        {{"words"},
         "shodovac-cli words: expected exactly one FILE\nRun 'shodovac-cli words --help'"},
        {{"words", ok, ok}, "shodovac-cli words: expected exactly one FILE\n"},
        {{"compare", ok}, "shodovac-cli compare: expected TESTED and REFERENCE\n"},
        {{"words", "--control=both", ok},
         "shodovac-cli words: --control takes ordinary, single or multi"},
        {{"words", "--single-delims"}, "shodovac-cli words: --single-delims needs a value\n"},
        {{"words", "--bogus", ok}, "shodovac-cli words: unknown option '--bogus'\n"},
        {{"words", "--count=yes", ok}, "shodovac-cli words: --count takes no value\n"},
        {{"compare", "--count", ok, ok}, "shodovac-cli compare: unknown option '--count'\n"},
        {{"compare", "--abs-tol=-1", ok, ok},
         "shodovac-cli compare: --abs-tol takes a number that is not negative, not '-1'\n"},
        {{"check", "--rel-tol", "x", ok}, "shodovac-cli check: --rel-tol takes a number"},
        {{"check", "--abs-tol", "1", "--no-numeric", ok},
         "shodovac-cli check: --abs-tol compares numbers: it cannot go with --no-numeric\n"},
        {{"frobnicate"}, "shodovac-cli: unknown command 'frobnicate'\nRun 'shodovac-cli --help'"},
        // A read failing after the open (this file cannot be read at offset 0).
        {{"words", "--string", "/proc/self/mem"}, kMemError},
        {{"words", "/proc/self/mem"}, kMemError},
        {{"compare", "/proc/self/mem", ok}, kMemError},
        {{"compare", ok, "/proc/self/mem"}, kMemError},
        {{}, "shodovac-cli: no command given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err.rfind(c.ErrStart, 0), 0u) << r.Err;
    }
    const TRun help = Cli({"words", "--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("Usage: shodovac-cli"), std::string::npos);
    // An option's value is taken whole, even when it reads "--help".
    const TRun value = Cli({"words", "--single-delims", "--help", dir.Write("h.txt", "a-b")});
    EXPECT_EQ(value.Code, 0);
    EXPECT_EQ(value.Out, "2\na\nb\n");
}

// A file's name or an argument never drives the terminal: every message and
// log line shows its control bytes escaped, its UTF-8 as text.
TEST(CliErrors, OutsideTextInMessagesIsEscaped) {
    TTempDir dir;
    const std::string red = "\x1b[31m";
    const auto named = dir.Write("a" + red + "\xc5\x99.txt", "12 -8");
    const auto ok = dir.Write("ok.txt", "12 -8");
    const std::string missing = (dir.Path() / ("m" + red + "\xff")).string();
    const std::string shownMissing = (dir.Path() / "m\\x1b[31m\\xff").string();
    const std::string shownNamed = (dir.Path() / "a\\x1b[31m\xc5\x99.txt").string();
    const struct {
        std::vector<std::string> Args;
        int Code;
        std::string Out, Err;
    } cases[] = {
        {{"check", "--bad" + red + "RED"},
         2,
         "",
         "shodovac-cli check: unknown option '--bad\\x1b[31mRED'\n"},
        {{"check", "--explain=" + red}, 2, "", "shodovac-cli check: --explain takes no value\n"},
        {{"frob" + red}, 2, "", "shodovac-cli: unknown command 'frob\\x1b[31m'\n"},
        {{"compare", ok, ok, "x" + red}, 2, "", "shodovac-cli compare: expected TESTED and"},
        {{"words", "--control", red, ok},
         2,
         "",
         "shodovac-cli words: --control takes ordinary, single or multi, not '\\x1b[31m'"},
        {{"words", missing},
         2,
         "",
         "shodovac-cli: cannot load file '" + shownMissing + "': No such file or directory\n"},
        {{"compare", ok, missing}, 2, "", "shodovac-cli: cannot load file '" + shownMissing},
        {{"check", "--reference", missing, ok}, 2, "", "shodovac-cli: " + shownMissing + ": "},
        {{"check", missing}, 2, "", "shodovac-cli: " + shownMissing + ": Chyba"},
        {{"check", "--explain", "--reference", named, named}, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TRun r = Cli(c.Args);
        EXPECT_EQ(r.Code, c.Code);
        EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
        for (const std::string* text : {&r.Out, &r.Err})
            EXPECT_EQ(text->find_first_of("\x1b\xff"), std::string::npos) << *text;
    }
    // The log line names the file as text.
    const TRun log = Cli({"check", named});
    EXPECT_NE(log.Out.find("] Na\xc4\x8dten soubor " + shownNamed + " (2 prvk"), std::string::npos)
        << log.Out;
}

TEST(CliProcess, RealProcessStreamsAndStatuses) {
    TTempDir dir;
    const auto t = dir.Write("t.txt", "12 -8\r\n");
    const auto r = dir.Write("r.txt", "-8 12");
    const TProcessResult words = RunProcess(SHODOVAC_CLI_PATH, {"words", t}, dir);
    EXPECT_EQ(words.ExitCode, 0);
    EXPECT_EQ(words.Out, "2\n12\n-8\n");
    EXPECT_EQ(words.Err, "");
    const TProcessResult cmp = RunProcess(SHODOVAC_CLI_PATH, {"compare", t, r}, dir);
    EXPECT_EQ(cmp.ExitCode, 1);
    EXPECT_EQ(cmp.Out, "0\n");
    // Output that cannot be written is a failure, not a success.
    const TProcessResult full = RunProcess(SHODOVAC_CLI_PATH, {"words", t}, dir, "/dev/full");
    EXPECT_EQ(full.ExitCode, 2);
    EXPECT_EQ(full.Err, "shodovac-cli: cannot write the output\n");
    // Bad usage: one line that names the problem, and where help is.
    const TProcessResult bad = RunProcess(SHODOVAC_CLI_PATH, {"compare", t}, dir);
    EXPECT_EQ(bad.ExitCode, 2);
    EXPECT_EQ(bad.Out, "");
    EXPECT_EQ(bad.Err,
              "shodovac-cli compare: expected TESTED and REFERENCE\n"
              "Run 'shodovac-cli compare --help' for more information.\n");
}

// A standard descriptor that the caller closed is never taken for a file: a
// closed input named by - is an error with its reason; what goes to a closed
// output or error stream is lost.
TEST(CliProcess, ClosedStandardStreamsAreNeverTakenForFiles) {
    TTempDir dir;
    const auto in = dir.Write("in.txt", "12 -8");
    const auto ref = dir.Write("ref.txt", "12 -8");
    const std::string noInput = "shodovac-cli: cannot load file '-': Bad file descriptor\n";
    const struct {
        std::vector<std::string> Args;
        std::vector<int> Closed;
        int Code;
        std::string Out, Err;
    } cases[] = {
        {{"words", "-"}, {0}, 2, "", noInput},
        {{"words", "--count", "-"}, {0}, 2, "", noInput},
        {{"compare", "-", ref}, {0}, 2, "", noInput},
        {{"check", "-"},
         {0},
         2,
         "Testovaný soubor neodpovídá žádnému správnému výsledku!\n",
         "shodovac-cli: -: Chyba: Nelze načíst zvolený soubor!\n"
         "shodovac-cli: -: Bad file descriptor\n"
         "shodovac-cli: -: Chyba: V testovaném souboru je málo prvků!\n"},
        {{"words", "-"}, {1}, 0, "", ""},
        {{"check", "-"}, {1}, 0, "", ""},
        {{"compare", "-", ref}, {1, 2}, 0, "", ""},
        {{"words", "-"}, {2}, 0, "2\n12\n-8\n", ""},
        {{"words", in}, {0, 1, 2}, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args) + " closed " +
                     testing::PrintToString(c.Closed));
        const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, c.Args, dir, {}, in, c.Closed);
        EXPECT_EQ(r.ExitCode, c.Code);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Err, c.Err);
    }
}

// Standard input that is a folder: every read fails with the system's reason.
TEST(CliProcess, AStandardInputThatCannotBeReadGivesTheSystemsReason) {
    TTempDir dir;
    const std::string folder = dir.Path().string();
    const std::string reason = "shodovac-cli: -: I/O error 21: Is a directory\n";
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"words", "-"}, reason},  // through the temporary copy
        {{"words", "--count", "-"}, reason},
        {{"compare", "-", dir.Write("ref.txt", "1")}, reason},
        {{"check", "-"}, reason},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, c.Args, dir, {}, folder);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, c.Err);
    }
}

// words reads standard input twice, through a copy in $TMPDIR (else /tmp)
// that is removed at once; when it cannot be made or written, it says why.
TEST(CliProcess, TheCopyOfStandardInputGoesToTmpdir) {
    TTempDir dir;
    const std::string folder = dir.Path().string();
    const auto in = dir.Write("in.txt", std::string(1000, '7') + " 8");
    const std::string words = "2\n" + std::string(1000, '7') + "\n8\n";
    const struct {
        const char* What;
        std::string Setup;
        int Code;
        std::string Out, Err;
    } cases[] = {
        {"a folder of its own", "export TMPDIR='" + folder + "'", 0, words, ""},
        {"none: /tmp", "unset TMPDIR", 0, words, ""},
        {"an empty one: /tmp", "export TMPDIR=", 0, words, ""},
        {"a folder that does not exist", "export TMPDIR='" + folder + "/nic'", 2, "",
         "shodovac-cli: -: cannot make a temporary file in " + folder +
             "/nic: No such file or directory\n"},
        // Files of at most 512 bytes, and the signal of a larger one ignored.
        {"a copy that cannot be written",
         "ulimit -f 1; trap '' XFSZ; export TMPDIR='" + folder + "'", 2, "",
         "shodovac-cli: -: cannot write a temporary file in " + folder + ": File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TProcessResult r = RunProcess(
            "/bin/sh", {"-c", c.Setup + "; exec '" SHODOVAC_CLI_PATH "' words -"}, dir, {}, in);
        EXPECT_EQ(r.ExitCode, c.Code);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Err, c.Err);
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().rfind("shodovac-", 0), std::string::npos)
                << entry.path();
    }
}

TEST(CliTolerance, NumbersThatCloseCountAsEqual) {
    TTempDir dir;
    const auto ref = dir.Write("ref.txt", "1 200 abc -0.5");
    const struct {
        std::string Tested;
        std::vector<std::string> Opts;
        std::string Out;
    } cases[] = {
        {"1 200.3 abc -0,5", {}, "1\n"},
        {"1 200.3 abc -0,5", {"--abs-tol", "0.5"}, "-1\n"},
        {"1 200.3 abc -0,5", {"--rel-tol=0.001"}, "1\n"},  // 0.3 > 0.001 * 200
        {"1 200.2 abc -0,5", {"--rel-tol=0.001"}, "-1\n"},
        {"1.01 200 abc -0.5", {"--abs-tol", "0,001", "--rel-tol", "0.02"}, "-1\n"},
        {"1 200 abd -0.5", {"--abs-tol", "1e9"}, "2\n"},  // words that are no numbers stay exact
        {"1e5120 200 abc -0.5", {"--abs-tol", "1e5120"}, "0\n"},  // an infinity is only itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Tested + " " + testing::PrintToString(c.Opts));
        std::vector<std::string> args{"compare"};
        args.insert(args.end(), c.Opts.begin(), c.Opts.end());
        args.push_back(dir.Write("t.txt", c.Tested));
        args.push_back(ref);
        const TRun r = Cli(args);
        EXPECT_EQ(r.Out, c.Out) << r.Err;
    }
    // check too: the built-in results against a file a little off.
    const auto off = dir.Write("off.txt", "12.004 -8");
    EXPECT_EQ(Cli({"check", off}).Code, 1);
    EXPECT_EQ(Cli({"check", "--abs-tol=0.01", off}).Code, 0);
}

TEST(CliErrors, AFailedWriteEndsTheCommandAtOnce) {
    TTempDir dir;
    std::string text;
    for (int i = 0; i < 1000; ++i) text += std::to_string(i) + " ";
    const auto f = dir.Write("f.txt", text);
    TFailingBuf buf(10);
    std::ostream out(&buf);
    std::ostringstream err;
    EXPECT_EQ(RunCli({"words", f}, out, err), 2);
    EXPECT_EQ(err.str(), "shodovac-cli: cannot write the output\n");
    EXPECT_EQ(buf.Offered, 11u);  // the first write that failed was the last one tried

    // Anything that goes wrong ends with its message and status 2, never an abort.
    TFailingBuf broken(0, true);
    std::ostream out2(&broken);
    std::ostringstream err2;
    EXPECT_EQ(RunCli({"words", f}, out2, err2), 2);
    EXPECT_EQ(err2.str(), "shodovac-cli: the stream broke\n");
}

TEST(CliErrors, AFileThatChangesWhileItIsReadIsAnError) {
    // words reads the file again for its words and prints each as it comes:
    // the file is written in place, at the same size, as the first is printed.
    TTempDir dir;
    const auto f = dir.Write("f.txt", "1 2 3");
    const timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), past, 0), 0);
    THookBuf buf([&] { std::fstream(f, std::ios::in | std::ios::out | std::ios::binary) << "4"; });
    std::ostream out(&buf);
    std::ostringstream err;
    EXPECT_EQ(RunCli({"words", f}, out, err), 2);
    EXPECT_EQ(buf.Text, "3\n1\n2\n3\n");
    EXPECT_EQ(err.str(), "shodovac-cli: " + f + ": warning: the file changed while it was read\n");

    // A file of /proc says it is empty and then gives its text: it has not changed.
    const std::string proc = "/proc/version";
    TRun r = Cli({"words", "--count", proc});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    r = Cli({"check", "--json", proc});
    EXPECT_EQ(r.Code, 1);
    EXPECT_NE(r.Out.find("\"changed\":false"), std::string::npos) << r.Out;
    EXPECT_EQ(r.Err, "");
}

TEST(CliHelp, TheDocumentedHelpIsWhatTheProgramPrints) {
    std::ifstream in(SHODOVAC_SOURCE_DIR "/docs/cli.md", std::ios::binary);
    const std::string doc((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(doc.empty());
    for (const char* command :
         {"", "words", "compare", "check", "assignment", "validate", "testlib", "cms"}) {
        SCOPED_TRACE(command);
        std::vector<std::string> args;
        if (*command != '\0') args.emplace_back(command);
        args.emplace_back("--help");
        const TRun r = Cli(args);
        EXPECT_EQ(r.Code, 0);
        EXPECT_NE(doc.find("```\n" + r.Out + "```"), std::string::npos)
            << "docs/cli.md lacks the help of '" << command << "'";
    }
}
