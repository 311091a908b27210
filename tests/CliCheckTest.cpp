// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "util/RunProcess.h"
#include "util/TempDir.h"

using namespace std::string_literals;

namespace {

// Exercises the check command of shodovac-cli twice over: in-process through RunCli with string
// streams, and as a real program started by RunProcess. Check prepends the command name, captures
// both streams and replaces the clock-dependent stamp, so that the expected output can be built by
// joining Load, Match and the verdict constants in the order of the tested files. The exit status
// follows the worst outcome: 0 when the files match, 1 when one matches nothing, 2 for a failure
// or bad usage. Tests write their inputs into a TTempDir of their own and share only constants.
struct TRun {
    int Code;
    std::string Out, Err;
};

/// The time stamp depends on the clock and the locale: shown as [T].
std::string Stamped(const std::string& s) {
    // Multiline mode lets ^ match at the start of each line, so the stamps of all load lines in
    // one run are replaced. The bracket class excludes the newline, which keeps a match from
    // running into the next line, and requiring "Načten" leaves other bracketed text alone.
    static const std::regex stamp(R"(^\[[^\]\n]*\] Načten)", std::regex::multiline);
    return std::regex_replace(s, stamp, "[T] Načten");
}

// Takes the arguments after the command name. Only Out has its stamps replaced; Err is returned
// exactly as written, so expected error text must match byte for byte.
TRun Check(std::vector<std::string> args) {
    args.insert(args.begin(), "check");
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    return {code, Stamped(out.str()), err.str()};
}

// The wording for exactly one matching result. Two matches use a different plural form, which the
// reference test spells out itself.
const std::string kOne = "Testovaný soubor odpovídá 1 správnému výsledku\n";
const std::string kNone = "Testovaný soubor neodpovídá žádnému správnému výsledku!\n";

// The count n includes empty words, even when the comparison skips them. The noun keeps the same
// form for every count, 1 included.
std::string Load(const std::string& path, int n) {
    return "[T] Načten soubor " + path + " (" + std::to_string(n) + " prvků)\n";
}
std::string Match(const std::string& name) {
    return "Testovaný soubor se shoduje s výsledkem \"" + name + "\"\n";
}

}  // namespace

// The built-in results behave as "12 -8" for "Řešení 1" and "-8 12" for "Řešení 2", so word order
// alone decides which of them a or b matches.
TEST(CliCheck, ChecksEachFileInOrderAndExitsByTheWorstOutcome) {
    TTempDir dir;
    const auto a = dir.Write("a.txt", "12 -8\r\n");
    const auto b = dir.Write("b.txt", "-8;12");
    const auto c = dir.Write("c.txt", "12 -8 5");
    // An empty file gives no load line, only an error and the negative verdict. It counts as a
    // mismatch (1), not as a failure to load (2).
    const auto e = dir.Write("e.txt", "");
    const auto missing = (dir.Path() / "nic.txt").string();

    TRun r = Check({a, b});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, Load(a, 2) + Match("Řešení 1") + kOne + Load(b, 2) + Match("Řešení 2") + kOne);
    EXPECT_EQ(r.Err, "");

    // The matching file b comes last and does not lower the status. The two adjacent kNone belong
    // to c, whose third word is one too many, and to e, which prints no load line before its
    // verdict.
    r = Check({a, c, e, b});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, Load(a, 2) + Match("Řešení 1") + kOne + Load(c, 3) + kNone + kNone +
                         Load(b, 2) + Match("Řešení 2") + kOne);
    EXPECT_EQ(r.Err,
              "shodovac-cli: " + e + ": Chyba: Chybný formát souboru - obsahuje málo prvků!\n");

    // A file that cannot be loaded is an error (2), with the system's reason
    // after the run's message; the lines stay as they are.
    r = Check({a, missing, dir.Path().string()});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, Load(a, 2) + Match("Řešení 1") + kOne + kNone + kNone);
    const std::string folder = dir.Path().string();
    EXPECT_EQ(r.Err,
              "shodovac-cli: " + missing + ": Chyba: Nelze načíst zvolený soubor!\n" +
                  "shodovac-cli: " + missing + ": No such file or directory\n" +
                  "shodovac-cli: " + missing + ": Chyba: V testovaném souboru je málo prvků!\n" +
                  "shodovac-cli: " + folder + ": Chyba: Nelze načíst zvolený soubor!\n" +
                  "shodovac-cli: " + folder + ": Is a directory\n" + "shodovac-cli: " + folder +
                  ": Chyba: V testovaném souboru je málo prvků!\n");
}

TEST(CliCheck, AFailureStopsOnlyItsOwnRun) {
    TTempDir dir;
    const auto a = dir.Write("a.txt", "12 -8");
    // The first word equals the 12 of "Řešení 1", so the comparison goes on to the second word and
    // overflows there. Had the first word differed, this result would not have brought the second
    // word into play.
    const auto big = dir.Write("big.txt", "12 1e4933");
    const auto c = dir.Write("c.txt", "5");
    // Both failing inputs come before the good ones, which shows that c and a are still checked. A
    // failed run prints no verdict: big leaves only its load line, and /proc/self/mem leaves
    // nothing on the output.
    const TRun r = Check({big, "/proc/self/mem", c, a});
    EXPECT_EQ(r.Code, 2);
    // The overflow comes at the second word against "Řešení 1": the load line stays.
    EXPECT_EQ(r.Out, Load(big, 2) + Load(c, 1) + kNone + Load(a, 2) + Match("Řešení 1") + kOne);
    EXPECT_EQ(r.Err, "shodovac-cli: " + big + ": Floating point overflow\n" +
                         "shodovac-cli: /proc/self/mem: I/O error 5: Input/output error\n");
}

TEST(CliCheck, OptionsSplitTheTestedFileButNeverTheBuiltInResults) {
    TTempDir dir;
    const auto f = dir.Write("f.txt", "12 -8");
    const auto lines = dir.Write("l.txt", "12\n-8\n");
    // Splits into three words, "12,0", an empty one and "-8", because the space already ends the
    // first word before ';' ends another. It matches only if the empty word is skipped and "12,0"
    // is compared with "12" as a number.
    const auto comma = dir.Write("c.txt", "12,0 ; -8");
    // The counts show how each option splits. With '-' as a single delimiter "12 -8" gives "12",
    // an empty word and "8", so 3; with '-' as the only multi delimiter the space stays inside the
    // first word, so 2. Ordinary control bytes leave the two lines as one word, while single ones
    // split them and the final newline adds no empty word.
    const struct {
        std::vector<std::string> Args;
        std::string Out;
        int Code;
    } cases[] = {
        // The minus splits the tested file only; the references keep "-8".
        {{"--single-delims=-", f}, Load(f, 3) + kNone, 1},
        {{"--multi-delims", "-", f}, Load(f, 2) + kNone, 1},
        {{"--control=ordinary", lines}, Load(lines, 1) + kNone, 1},
        {{"--control", "single", lines}, Load(lines, 2) + Match("Řešení 1") + kOne, 0},
        {{comma}, Load(comma, 3) + Match("Řešení 1") + kOne, 0},
        {{"--no-ignore-empty", comma}, Load(comma, 3) + kNone, 1},
        {{"--no-numeric", comma}, Load(comma, 3) + kNone, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args.front());
        const TRun r = Check(c.Args);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Code, c.Code);
    }
}

TEST(CliCheck, ReferenceFilesReplaceTheBuiltInResults) {
    TTempDir dir;
    // The letter ě is lower case in all three texts, so they differ in case only in ASCII letters.
    const auto r1 = dir.Write("r1.txt", "ahoj;SVěTE\n");
    const auto r2 = dir.Write("r2.txt", "AHOJ světe");
    const auto t = dir.Write("t.txt", "Ahoj světe");
    // Split and compared with the options: here ';' is no delimiter, so r1
    // is one word; case-insensitive needs the numeric comparison off.
    TRun r = Check({"--reference", r1, "--reference=" + r2, "--single-delims=", "--no-numeric", t});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, Load(t, 2) + Match(r2) + kOne);

    // With the default delimiters ';' splits r1 into two words, so both references match. Match
    // lines follow the order in which the references were given, and a reference is named by its
    // path.
    r = Check({"--reference", r1, "--reference", r2, "--no-numeric", t});
    EXPECT_EQ(r.Out, Load(t, 2) + Match(r1) + Match(r2) +
                         "Testovaný soubor odpovídá 2 správným výsledkům\n");

    // A name that Windows-1250 cannot write still shows whole.
    const auto cyrillic = dir.Write("\xd0\xbe\xd1\x82\xd0\xb2\xd0\xb5\xd1\x82.txt", "ahoj  světe");
    r = Check({"--reference", cyrillic, "--no-numeric", t});
    EXPECT_EQ(r.Out, Load(t, 2) + Match(cyrillic) + kOne);

    const auto missing = (dir.Path() / "nic.txt").string();
    // A reference that cannot be loaded ends the command before any tested file is reported, hence
    // the empty output although r1 and t are both readable.
    r = Check({"--reference", r1, "--reference", missing, t});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "shodovac-cli: " + missing +
                         ": cannot load reference file: No such file or directory\n");
    // One that opens but cannot be read: the run's failure, with the reason.
    r = Check({"--reference", "/proc/self/mem", t});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, "shodovac-cli: /proc/self/mem: I/O error 5: Input/output error\n");
}

TEST(CliCheck, ExplainTellsWhereEachRejectedComparisonStopped) {
    TTempDir dir;
    const std::string longWord(70, 'x');
    const auto ref = dir.Write("ref.txt", "a\tb;;" + longWord + "1 c");
    const struct {
        const char* What;
        std::string Content;
        int Pairs;
        std::string Line;
    } cases[] = {
        // Long words are shown from a little before where they first differ.
        {"a word differs", "a\tb;;" + longWord + "2 c", 2,
         "then tested word 4 \"" + std::string(15, 'x') +
             "2\" (bytes 56 to 71 of 71) differs from reference word 4 \"" + std::string(15, 'x') +
             "1\" (bytes 56 to 71 of 71)"},
        {"a word goes on", "a\tb;;" + longWord + "1yz c", 2,
         "then tested word 4 \"" + std::string(14, 'x') +
             "1yz\" (bytes 57 to 73 of 73) differs from reference word 4 \"" +
             std::string(14, 'x') + "1\" (bytes 57 to 71 of 71)"},
        {"a word differs early",
         "a\tb;;" + std::string(40, 'x') + "y" + longWord.substr(41) + "1 c", 2,
         "then tested word 4 \"" + std::string(40, 'x') + "y" + std::string(23, 'x') +
             "\" (first 64 of 71 bytes) differs from reference word 4 \"" + std::string(64, 'x') +
             "\" (first 64 of 71 bytes)"},
        {"escaped bytes", "a\tb;\xE8", 2,
         "then tested word 3 \"\\xe8\" differs from reference word 4 \"" + std::string(64, 'x') +
             "\" (first 64 of 71 bytes)"},
        {"tested list ends", "a\tb", 2,
         "then the tested list ends after 2 words while the reference list goes on with word 4 \"" +
             std::string(64, 'x') + "\" (first 64 of 71 bytes)"},
        // Valid UTF-8 as text; what is not printable escaped.
        {"UTF-8 as text", "a\tb;P\xc5\x99\xc3\xadli\xc5\xa1\xe2\x80\xae", 2,
         "then tested word 3 \"P\xc5\x99\xc3\xadli\xc5\xa1\\xe2\\x80\\xae\" differs from "
         "reference word 4 \"" +
             std::string(64, 'x') + "\" (first 64 of 71 bytes)"},
        {"a byte-order mark",
         "\xEF\xBB\xBF"
         "a b",
         0,
         "then tested word 1 \"\\xef\\xbb\\xbfa\" differs from reference word 1 \"a\" (the "
         "tested file begins with a UTF-8 byte-order mark, which is part of its first word)"},
        {"an empty file", "", 0,
         "then the tested list ends after 0 words while the reference list goes on with word 1 "
         "\"a\""},
        {"reference list ends", "a b " + longWord + "1 c d\\", 4,
         "then the reference list ends after 5 words while the tested list goes on with word 5 "
         "\"d\\\\\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const auto t = dir.Write("t.txt", c.Content);
        const TRun r = Check({"--explain", "--reference", ref, t});
        EXPECT_EQ(r.Code, 1);
        const std::string line =
            "  \"" + ref + "\": " + std::to_string(c.Pairs) + " pairs matched, " + c.Line + "\n";
        EXPECT_EQ(r.Out.substr(r.Out.find(kNone) + kNone.size()), line);
    }

    // An empty list matches nothing, an empty reference neither.
    const auto empty = dir.Write("empty.txt", "");
    const TRun none = Check({"--explain", "--reference", empty, empty});
    EXPECT_EQ(none.Out, kNone + "  \"" + empty +
                            "\": 0 pairs matched: both lists are empty, and a list without a word "
                            "matches nothing\n");
    const TRun json = Check({"--json", "--explain", empty});
    EXPECT_NE(json.Out.find("\"explain\":[{\"pairs\":0,\"reference\":\"Řešení 1\""),
              std::string::npos)
        << json.Out;

    // Built-in results: one line per reference result not matched, after the verdict.
    const auto f = dir.Write("f.txt", "12");
    const TRun r = Check({"--explain", f});
    EXPECT_EQ(r.Out, Load(f, 1) + kNone +
                         "  \"Řešení 1\": 1 pair matched, then the tested list ends after 1 word "
                         "while the reference list goes on with word 2 \"-8\"\n"
                         "  \"Řešení 2\": 0 pairs matched, then tested word 1 \"12\" differs from "
                         "reference word 1 \"-8\"\n");
}

TEST(CliCheck, JsonGivesOneObjectPerFile) {
    TTempDir dir;
    const auto a = dir.Write("a.txt", "12 -8");
    const auto big = dir.Write("big.txt", "1e4933");
    const auto missing = (dir.Path() / "nic.txt").string();
    // One file of each kind: a match, a file that cannot be loaded and a comparison that
    // overflows. The objects must come in this order.
    const TRun r = Check({"--json", "--explain", a, missing, big});
    EXPECT_EQ(r.Code, 2);
    std::vector<QJsonObject> objs;
    std::istringstream in(r.Out);
    // Each output line must parse as a complete JSON document by itself; the output as a whole is
    // not one document.
    for (std::string line; std::getline(in, line);) {
        QJsonParseError e{};
        const QJsonDocument d = QJsonDocument::fromJson(QByteArray::fromStdString(line), &e);
        ASSERT_EQ(e.error, QJsonParseError::NoError) << line;
        objs.push_back(d.object());
    }
    // Must stop the test on a wrong count, since the checks below index objs directly.
    ASSERT_EQ(objs.size(), 3u);

    EXPECT_EQ(objs[0]["path"].toString().toStdString(), a);
    EXPECT_EQ(objs[0]["words"].toInt(), 2);
    EXPECT_EQ(objs[0]["matched"].toArray(), QJsonArray{QStringLiteral("Řešení 1")});
    EXPECT_EQ(objs[0]["verdict"].toString(),
              QStringLiteral("Testovaný soubor odpovídá 1 správnému výsledku"));
    EXPECT_TRUE(objs[0]["failure"].isNull());
    // Only the result that was not matched is explained, so a file matching "Řešení 1" has a
    // single entry, for "Řešení 2".
    const QJsonArray ex = objs[0]["explain"].toArray();
    ASSERT_EQ(ex.size(), 1);
    EXPECT_EQ(ex[0]["reference"].toString(), QStringLiteral("Řešení 2"));
    EXPECT_EQ(ex[0]["stop"].toString(), "differ");
    EXPECT_EQ(ex[0]["pairs"].toInt(), 0);
    EXPECT_EQ(ex[0]["tested_word"]["word"].toString(), "12");
    EXPECT_EQ(ex[0]["reference_word"]["position"].toInt(), 1);

    // A file that cannot be loaded still gets a verdict, with its messages in "errors". An
    // overflow instead fills "failure" and leaves the verdict null, but keeps the word count
    // already known.
    EXPECT_EQ(objs[1]["errors"].toArray().size(), 2);
    EXPECT_EQ(objs[1]["verdict"].toString(),
              QStringLiteral("Testovaný soubor neodpovídá žádnému správnému výsledku!"));

    EXPECT_EQ(objs[2]["failure"].toString(), "Floating point overflow");
    EXPECT_TRUE(objs[2]["verdict"].isNull());
    EXPECT_EQ(objs[2]["words"].toInt(), 1);
    // The messages still go to stderr as they occur.
    EXPECT_NE(r.Err.find("Chyba: Nelze načíst zvolený soubor!"), std::string::npos);
    EXPECT_NE(r.Err.find("Floating point overflow"), std::string::npos);
}

// A name that is not UTF-8 (or holds what the text escapes) comes with its
// bytes in hexadecimal, so that a script can find the file again.
TEST(CliCheck, JsonGivesTheBytesOfANameItCannotShowExactly) {
    TTempDir dir;
    const auto plain = dir.Write("a.txt", "12 -8");
    const auto odd = dir.Write("b\xff\x01.txt", "12");
    std::string hex;
    for (const unsigned char c : odd)
        hex += "0123456789abcdef"[c >> 4], hex += "0123456789abcdef"[c & 15];
    const TRun r = Check({"--json", "--explain", "--reference", odd, plain, odd});
    std::istringstream in(r.Out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first.find("path_bytes"), std::string::npos) << first;
    EXPECT_NE(first.find("\"reference_bytes\":\"" + hex + '"'), std::string::npos) << first;
    EXPECT_NE(second.find("\"path\":\"" + (dir.Path() / "b\\\\xff\\\\x01.txt").string() +
                          "\",\"path_bytes\":\"" + hex + '"'),
              std::string::npos)
        << second;
}

TEST(CliCheck, BadUsageExitsTwo) {
    TTempDir dir;
    const auto f = dir.Write("f.txt", "12 -8");
    // In order: no file, a value given to a switch, an option without its value, an option check
    // does not have, a value outside the allowed set, and standard input named twice, also with
    // files between.
    const std::vector<std::vector<std::string>> cases = {
        {},         {"--explain=yes", f}, {"--reference"}, {"--count", f}, {"--control=both", f},
        {"-", "-"}, {f, "-", f, "-"}};
    for (const auto& args : cases) {
        const TRun r = Check(args);
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.Err.rfind("shodovac-cli check: ", 0), 0u) << r.Err;
        EXPECT_NE(r.Err.find("\nRun 'shodovac-cli check --help' for more information.\n"),
                  std::string::npos);
    }
    EXPECT_EQ(Check({"-", f, "-"}).Err,
              "shodovac-cli check: standard input (-) can be named only once\n"
              "Run 'shodovac-cli check --help' for more information.\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunCli({"words", "--json", f}, out, err), 2);
}

// As a real process: the streams, the exit statuses and paths that are no
// valid text.
TEST(CliCheckProcess, StreamsAndExitStatuses) {
    TTempDir dir;
    const auto ok = dir.Write("výstup ž.txt", "12 -8");
    const auto odd = dir.Write("\xFF\xFE.txt", "-8 12");
    const auto no = dir.Write("no.txt", "1 2");
    const auto missing = (dir.Path() / "nic.txt").string();

    TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, {"check", ok, odd}, dir);
    EXPECT_EQ(r.ExitCode, 0);
    // Only the first load line is compared here; the second file's name holds bytes that are not
    // valid UTF-8, and its result is looked for separately below.
    EXPECT_EQ(Stamped(r.Out).substr(0, Load(ok, 2).size()), Load(ok, 2));
    EXPECT_NE(r.Out.find(Match("Řešení 2") + kOne), std::string::npos);
    EXPECT_EQ(r.Err, "");

    r = RunProcess(SHODOVAC_CLI_PATH, {"check", no, missing}, dir);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(Stamped(r.Out), Load(no, 2) + kNone + kNone);
    EXPECT_EQ(r.Err, "shodovac-cli: " + missing + ": Chyba: Nelze načíst zvolený soubor!\n" +
                         "shodovac-cli: " + missing + ": No such file or directory\n" +
                         "shodovac-cli: " + missing +
                         ": Chyba: V testovaném souboru je málo prvků!\n");

    r = RunProcess(SHODOVAC_CLI_PATH, {"check", "/proc/self/mem", ok}, dir);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err, "shodovac-cli: /proc/self/mem: I/O error 5: Input/output error\n");
    EXPECT_NE(r.Out.find(kOne), std::string::npos);

    r = RunProcess(SHODOVAC_CLI_PATH, {"check", "--json", ok}, dir);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out.front(), '{');
    // The only newline is the last byte, so one file gives exactly one line.
    EXPECT_EQ(r.Out.find('\n'), r.Out.size() - 1);

    r = RunProcess(SHODOVAC_CLI_PATH, {"check"}, dir);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Out, "");
}

// "-" reads standard input, here a pipe, as a program's output would arrive.
TEST(CliCheckProcess, StandardInputForDash) {
    TTempDir dir;
    const auto out = dir.Write("out.txt", "12\r\n-8\r\n");
    const auto ref = dir.Write("ref.txt", "12 -8");
    auto piped = [&](const std::string& args) {
        return RunProcess("/bin/sh", {"-c", "cat '" + out + "' | '" SHODOVAC_CLI_PATH "' " + args},
                          dir);
    };
    TProcessResult r = piped("check -");
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(Stamped(r.Out), Load("-", 2) + Match("Řešení 1") + kOne);
    r = piped("compare - '" + ref + "'");
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, "-1\n");
    r = piped("words -");
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, "2\n12\n-8\n");
    r = piped("words --count --control=single -");
    EXPECT_EQ(r.Out, "2\n");
    // Only the tested file may come from standard input.
    r = piped("compare '" + ref + "' -");
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err,
              "shodovac-cli compare: a REFERENCE cannot be standard input (-)\n"
              "Run 'shodovac-cli compare --help' for more information.\n");
}
