// SPDX-License-Identifier: MIT
// shodovac-judge run as each judging system runs it: a real process with the
// judge's arguments, standard streams and files.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "util/RunProcess.h"
#include "util/TempDir.h"
#include "util/VerdictTable.h"

namespace {

// The path of the built program comes from the build as a macro, so the tests start that very
// binary.
const std::string kJudge = SHODOVAC_JUDGE_PATH;

// Binary mode keeps each byte as written. A file that cannot be opened reads as an empty string,
// the same as an empty file, so a caller that must tell them apart checks for existence first, as
// Message does.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One run's files in a temporary folder of their own. The feedback folder is made here because the
// judge refuses one that does not exist, while Missing is only a name and is never created.
struct TJudgeFiles {
    // Must stay the first member: the initializers below write into this folder, and members are
    // initialized in the order of declaration.
    TTempDir Dir;
    std::string Input = Dir.Write("input.txt", "2\n");
    // The first line takes 6 bytes with its line feed, so "3.5" starts at offset 6. The expected
    // positions and messages below count on this.
    std::string Answer = Dir.Write("answer.txt", "12 -8\n3.5\n");
    std::string Feedback = (Dir.Path() / "feedback").string();
    std::string Missing = (Dir.Path() / "nic.txt").string();
    TJudgeFiles() { std::filesystem::create_directory(Feedback); }
    // Empty when the judge left no message file, which is also what an accepted output is expected
    // to give.
    [[nodiscard]] std::string Message() const {
        const auto p = std::filesystem::path(Feedback) / "judgemessage.txt";
        return std::filesystem::exists(p) ? Slurp(p) : "";
    }
};

}  // namespace

TEST(JudgeVerdicts, EveryCaseOfTheTable) {
    CheckVerdicts(kJudge, SHODOVAC_SOURCE_DIR "/tests/judge/verdicts.txt");
}

// Problem-package output validator: validate INPUT ANSWER FEEDBACK_DIR [FLAGS] < OUTPUT.
TEST(JudgeValidate, ExitStatusAndTheMessageInTheFeedbackFolder) {
    const struct {
        const char* What;
        std::string Output;
        std::vector<std::string> Flags;
        int Exit;
        std::string Message;
        std::string Position = "";  // diffposition.txt: the answer's offset, the output's
    } cases[] = {
        {"match", "12\n-8 3.5", {}, 42, ""},
        {"difference",
         "12 -8\n3.6\n",
         {},
         43,
         "token 1 on line 2 of the output has \"3.6\" where token 1 on line 2 of the answer has "
         "\"3.5\"\n",
         "6 6"},
        {"the blanks before apart",
         "12  -8 3.6\n",
         {},
         43,
         "token 3 on line 1 of the output has \"3.6\" where token 1 on line 2 of the answer has "
         "\"3.5\"\n",
         "6 7"},
        {"tolerance", "12 -8 3.6\n", {"float_tolerance", "0.2"}, 42, ""},
        {"one tolerance alike from an option and a flag",
         "12 -8 3.5000005\n",
         {"--abs-tol", "1e-6", "float_absolute_tolerance", "0.000001"},
         42,
         ""},
        {"the validator's later flag overrides its earlier one, as there",
         "12 -8 3.6\n",
         {"float_tolerance", "0.001", "float_absolute_tolerance", "0.2"},
         42,
         ""},
        {"too short",
         "12\n",
         {},
         43,
         "the output ends on line 1 where token 2 on line 1 of the answer goes on with \"-8\"\n",
         "3 3"},
        {"the window's reading, commas read as points",
         "12\n-8 3,5\n",
         {"--window-reading"},
         42,
         ""},
        {"the window's options after --window-reading",
         "12;-8;3.5\n",
         {"--window-reading", "--single-delims", ";"},
         42,
         ""},
        {"the window's text",
         "12 -8 3.6\n",
         {"--window-reading"},
         43,
         "2 pairs matched, then tested word 3 \"3.6\" differs from reference word 3 \"3.5\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TJudgeFiles f;
        const std::string output = f.Dir.Write("output.txt", c.Output);
        // DOMjudge passes the feedback folder with a slash at its end.
        std::vector<std::string> args{"validate", f.Input, f.Answer, f.Feedback + "/"};
        args.insert(args.end(), c.Flags.begin(), c.Flags.end());
        const TProcessResult r = RunProcess(kJudge, args, f.Dir, {}, output);
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
        EXPECT_EQ(f.Message(), c.Message);
        // Made at the start, as the default validator makes it; the window's
        // reading tells no offsets.
        EXPECT_EQ(Slurp(std::filesystem::path(f.Feedback) / "diffposition.txt"), c.Position);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, "");
    }
}

TEST(JudgeValidate, JudgeSideProblemsAreNeitherAcceptedNorRejected) {
    TJudgeFiles f;
    const std::string output = f.Dir.Write("output.txt", "12 -8 3.5\n");
    const std::string fifoFeedback = (f.Dir.Path() / "fifo-feedback").string();
    std::filesystem::create_directory(fifoFeedback);
    ASSERT_EQ(::mkfifo((fifoFeedback + "/judgemessage.txt").c_str(), 0600), 0);
    const std::string who = "shodovac-judge validate: ";
    const struct {
        std::vector<std::string> Args;
        std::string Stdin;  // "" closes it
        std::string Err;
    } cases[] = {
        {{f.Input, f.Missing, f.Feedback},
         output,
         who + "cannot read the answer " + f.Missing + ": No such file or directory\n"},
        {{f.Input, f.Answer, f.Missing},
         output,
         who + "the feedback folder " + f.Missing + " does not exist\n"},
        {{f.Input, f.Answer, output},
         output,
         who + "the feedback folder " + output + " is not a folder\n"},
        {{f.Input, f.Answer, fifoFeedback},
         output,
         who + "cannot write " + fifoFeedback + "/judgemessage.txt: Not a regular file\n"},
        {{f.Input, f.Answer, f.Feedback},
         "",
         who + "cannot read the output (standard input): Bad file descriptor\n"},
        {{f.Input, f.Answer, f.Feedback, "float_tolerance"},
         output,
         who + "float_tolerance needs a value\n"},
        {{f.Input, f.Answer, f.Feedback, "float_tolerance", "1e999"},
         output,
         who + "float_tolerance: '1e999' is beyond the range of a double (about 1.8e308)\n"},
        {{f.Input, f.Answer, f.Feedback, "--single-delims", ";"},
         output,
         who + "--single-delims is an option of the window's reading: give --window-reading "
               "before it\n"},
        {{f.Input, f.Answer, f.Feedback, "--window-reading", "space_change_sensitive"},
         output,
         who + "space_change_sensitive does not go with --window-reading"},
        {{f.Input, f.Answer, f.Feedback, "--window-reading", "--exact-decimals"},
         output,
         who + "--exact-decimals does not go with --window-reading"},
        {{f.Input, f.Answer, f.Feedback, "--exact-decimals=yes"},
         output,
         who + "--exact-decimals takes no value\n"},
        {{f.Input, f.Answer, f.Feedback, "float_tolerance", "1.7976931348623159e308"},
         output,
         who + "float_tolerance: '1.7976931348623159e308' is beyond the range of a double"},
        {{f.Input, f.Answer}, output, who + "expected INPUT ANSWER FEEDBACK_DIR [FLAGS...]\n"},
        // One tolerance from our option and from the validator's flag, differing.
        {{f.Input, f.Answer, f.Feedback, "--abs-tol", "1", "float_absolute_tolerance", "1e-6"},
         output,
         who + "the absolute tolerance is given twice, differently: --abs-tol 1 and "
               "float_absolute_tolerance 1e-6\n"},
        {{f.Input, f.Answer, f.Feedback, "float_tolerance", "0.5", "--window-reading", "--rel-tol",
          "0.25"},
         output,
         who + "the relative tolerance is given twice, differently: --rel-tol 0.25 and "
               "float_tolerance 0.5\n"},
        // An argument is echoed escaped and cut, however long.
        {{f.Input, f.Answer, f.Feedback, std::string(100, 'x') + "\t" + std::string(100000, 'y')},
         output,
         who + "unknown flag '" + std::string(100, 'x') + "...'\n"},
        {{f.Input, f.Answer, f.Feedback, "--abs-tol", std::string(99, '9') + "\xc3\xa9z"},
         output,
         who + "--abs-tol takes a decimal number, not '" + std::string(99, '9') + "\\xc3...'\n"},
        {{f.Input, f.Answer, f.Feedback, "--window-reading", "--control", std::string(150, 'x')},
         output,
         who + "--control takes ordinary, single or multi, not '" + std::string(100, 'x') +
             "...'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        std::vector<std::string> args{"validate"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TProcessResult r = RunProcess(kJudge, args, f.Dir, {}, c.Stdin);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
        EXPECT_EQ(f.Message(), "");
    }
}

// testlib-style checker: testlib [--testset T] [--group G] INPUT OUTPUT ANSWER [RESULT_FILE
// [-appes]].
TEST(JudgeTestlib, TheVerdictOnStderrOrInTheResultFile) {
    // The paths come in testlib's order, the output before the answer; validate and cms take the
    // answer first.
    TJudgeFiles f;
    // The second line holds <, &, \" and >, the characters that the XML result has to escape.
    const std::string output = f.Dir.Write("output.txt", "12 -8\n<&\"x\">\n");
    const std::string result = (f.Dir.Path() / "result.txt").string();
    // No line feed at the end: stderr gets one added, while the plain result file must hold
    // exactly this text.
    const std::string wa =
        "token 1 on line 2 of the output has \"<&\"x\">\" where token 1 on line 2 of the answer "
        "has \"3.5\"";
    // Without a result file, the verdict goes to stderr.
    TProcessResult r = RunProcess(kJudge, {"testlib", f.Input, output, f.Answer}, f.Dir);
    // Status 1 is testlib's wrong answer.
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(r.Err, "wrong answer " + wa + "\n");
    // With one, the file holds testlib's message, and stderr says where it is.
    r = RunProcess(kJudge, {"testlib", f.Input, output, f.Answer, result}, f.Dir);
    EXPECT_EQ(r.ExitCode, 1);
    EXPECT_EQ(Slurp(result), wa);
    EXPECT_EQ(r.Err, "\nSee file to check exit message\n");
    // -appes: testlib's XML result, the message made safe for it.
    for (const char* appes : {"-appes", "-APPES"}) {
        // The options stand before the paths, and an empty group is accepted, although an empty
        // testset is refused. The last argument is tried in both letter cases.
        r = RunProcess(kJudge,
                       {"testlib", "--testset", "tests", "--group", "", f.Input, output, f.Answer,
                        result, appes},
                       f.Dir);
        EXPECT_EQ(r.ExitCode, 1);
        // Each special character is escaped once, so <&"x"> becomes &lt;&amp;&quot;x&quot;&gt;.
        // Escaping & after the others would spoil the entities already made.
        EXPECT_EQ(
            Slurp(result),
            "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = "
            "\"wrong-answer\">token 1 on line 2 of the output has &quot;&lt;&amp;&quot;x&quot;&"
            "gt;&quot; where token 1 on line 2 of the answer has &quot;3.5&quot;</result>\n");
    }
    const std::string right = f.Dir.Write("right.txt", "12 -8 3.5");
    r = RunProcess(kJudge, {"testlib", f.Input, right, f.Answer, result, "-appes"}, f.Dir);
    EXPECT_EQ(r.ExitCode, 0);
    // The result file still held the longer text of the run before. The exact comparison shows
    // that it is replaced as a whole, with no old bytes left behind the new ones.
    EXPECT_EQ(Slurp(result),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><result outcome = "
              "\"accepted\">the output matches the answer</result>\n");
}

TEST(JudgeTestlib, MissingFilesAndBadCallsInTestlibsStatuses) {
    TJudgeFiles f;
    const std::string output = f.Dir.Write("output.txt", "12 -8 3.5");
    const std::string fifo = (f.Dir.Path() / "result.fifo").string();
    // A result file that is a FIFO must be refused; waiting for a reader would hang the checker.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::vector<std::string> Args;
        // Testlib's statuses put the blame: 2 when the contestant's output cannot be opened, 3
        // when the answer, the result file or the call itself is at fault. In validate, 2 stands
        // for the judge's side instead.
        int Exit;
        // As with validate, only the start of stderr. Problems with files begin with testlib's own
        // words, "wrong output format" or "FAIL", while bad calls begin with the program's name.
        std::string Err;
    } cases[] = {
        {{f.Input, f.Missing, f.Answer},
         2,
         "wrong output format cannot open the output " + f.Missing +
             ": No such file or directory\n"},
        {{f.Input, output, f.Missing},
         3,
         "FAIL cannot read the answer " + f.Missing + ": No such file or directory\n"},
        {{f.Input, output, f.Answer, fifo},
         3,
         "FAIL cannot write the result file " + fifo + ": Not a regular file\n"},
        {{f.Input, output, f.Answer, f.Feedback},
         3,
         "FAIL cannot write the result file " + f.Feedback + ": Is a directory\n"},
        {{f.Input, output, f.Answer, "r.txt", "-xml"},
         3,
         "shodovac-judge testlib: expected -appes after RESULT_FILE, not '-xml'\n"},
        {{"--testset", "", f.Input, output, f.Answer},
         3,
         "shodovac-judge testlib: --testset needs a value that is not empty\n"},
        {{f.Input, output}, 3, "shodovac-judge testlib: expected INPUT OUTPUT ANSWER"},
        {{f.Input, output, f.Answer, "--abs-tol", "1e999"},
         3,
         "shodovac-judge testlib: --abs-tol: '1e999' is beyond the range of a double"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        std::vector<std::string> args{"testlib"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const TProcessResult r = RunProcess(kJudge, args, f.Dir);
        EXPECT_EQ(r.ExitCode, c.Exit);
        // The whole of stderr is printed on failure, since the comparison alone would show only a
        // position.
        EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
    }
}

// CMS checker: cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT.
TEST(JudgeCms, ScoreOnStdoutMessageOnStderr) {
    TJudgeFiles f;
    // In the tolerance case 3.45 is 0.05 from 3.5, right at the limit given, and still counts as
    // correct.
    const struct {
        const char* What;
        std::string Output;
        std::vector<std::string> Options;
        // Stands for the bare name nic.txt, which no file has, in place of the full path; the
        // expected message repeats the name just as it was given.
        bool AnswerMissing;
        // CMS reads the verdict from the score, so right and wrong outputs both exit with 0, and
        // another status means that the checker failed.
        int Exit;
        // Out holds nothing but the score and stays empty when the checker fails, so a failure can
        // never be read as a score of 0.
        std::string Out, Err;
    } cases[] = {
        {"correct", "12 -8 3.5", {}, false, 0, "1.0\n", "translate:success\n"},
        {"wrong",
         "-8 12 3.5",
         {},
         false,
         0,
         "0.0\n",
         "translate:wrong\nADMIN_MESSAGE: token 1 on line 1 of the output has \"-8\" where token 1 "
         "on line 1 of the answer has \"12\"\n"},
        {"tolerance",
         "12 -8 3.45",
         {"--abs-tol", "0.05"},
         false,
         0,
         "1.0\n",
         "translate:success\n"},
        {"correct output missing",
         "12 -8 3.5",
         {},
         true,
         2,
         "",
         "shodovac-judge cms: cannot read the answer nic.txt: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case writes the same file name again, so the text of the case before is gone.
        const std::string output = f.Dir.Write("output.txt", c.Output);
        std::vector<std::string> args{"cms", f.Input, c.AnswerMissing ? "nic.txt" : f.Answer,
                                      output};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TProcessResult r = RunProcess(kJudge, args, f.Dir);
        EXPECT_EQ(r.ExitCode, c.Exit);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Err, c.Err);
    }
    // No output file at all is a wrong answer, not a failure of the checker.
    const TProcessResult r = RunProcess(kJudge, {"cms", f.Input, f.Answer, f.Missing}, f.Dir);
    // The roles matter here: a missing correct output above exits with 2 and gives no score, while
    // a missing contestant's output is scored 0.0.
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out, "0.0\n");
}

TEST(JudgeProgram, CommandsHelpAndBadUsage) {
    TTempDir dir;
    TProcessResult r = RunProcess(kJudge, {"--help"}, dir);
    EXPECT_EQ(r.ExitCode, 0);
    for (const char* c : {"validate", "testlib", "cms"})
        EXPECT_NE(r.Out.find(c), std::string::npos);
    r = RunProcess(kJudge, {}, dir);
    EXPECT_EQ(r.ExitCode, 2);
    r = RunProcess(kJudge, {"check", "x"}, dir);
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_EQ(r.Err,
              "shodovac-judge: unknown command 'check'\nRun 'shodovac-judge --help' for more "
              "information.\n");
    // What the judging system passes never drives the terminal.
    r = RunProcess(kJudge, {"che\x1b[2Jck"}, dir);
    EXPECT_EQ(r.Err.rfind("shodovac-judge: unknown command 'che\\x1b[2Jck'\n", 0), 0u) << r.Err;
    const std::string odd = (dir.Path() / "f\x1b[2J").string();
    const std::string shown = (dir.Path() / "f\\x1b[2J").string();
    r = RunProcess(kJudge, {"validate", odd, odd, dir.Path().string()}, dir);
    EXPECT_EQ(r.Err, "shodovac-judge validate: cannot read the answer " + shown +
                         ": No such file or directory\n");
    r = RunProcess(kJudge, {"validate", odd, dir.Write("a", "1"), odd}, dir);
    EXPECT_EQ(r.Err, "shodovac-judge validate: the feedback folder " + shown + " does not exist\n");
    r = RunProcess(kJudge, {"testlib", odd, odd, dir.Write("a", "1")}, dir);
    EXPECT_EQ(r.Err, "wrong output format cannot open the output " + shown +
                         ": No such file or directory\n");
    r = RunProcess(kJudge, {"testlib", "--help"}, dir);
    EXPECT_EQ(r.ExitCode, 0);
    EXPECT_EQ(r.Out.rfind("a testlib-style checker", 0), 0u);
}

// The window's reading as a judge: an output that never ends is read only up
// to the first difference (a CPU limit ends a judge that reads on), and a
// number beyond the window's range in the answer is the judge's fault.
TEST(JudgeWindowReading, StopsAtTheDifferenceAndBlamesTheAnswersOverflow) {
    TJudgeFiles f;
    // 1e5000 is beyond even an 80-bit long double, whose largest value is about 1.2e4932.
    const std::string big = f.Dir.Write("big.txt", "12 1e5000\n");
    // The first argument after the script becomes $0, here the judge, and the second picks the
    // output. After the shift, "$@" holds just the judge's own arguments. A pipeline's status is
    // that of its last command, so the test sees the judge's exit status and not that of the
    // writer, which is stopped once nobody reads.
    const std::string script =
        "ulimit -t 10; judge=$0 endless=$1; shift\n"
        "case $endless in\n"
        "  lines) yes | \"$judge\" \"$@\" ;;\n"
        "  word) (printf '12 '; tr '\\0' y </dev/zero) | \"$judge\" \"$@\" ;;\n"
        "  digits) (printf '12 '; tr '\\0' 1 </dev/zero) | \"$judge\" \"$@\" ;;\n"
        "  *) printf %s \"$endless\" | \"$judge\" \"$@\" ;;\n"
        "esac\n";
    const std::string who = "shodovac-judge validate: ";
    // An overflow in the answer exits with 2 even when the output holds the same number, while one
    // in the output alone is a rejection. The endless digits need nearly five thousand places to
    // overflow, so the judge reads far past the 64 bytes that its message shows.
    const struct {
        const char* What;
        // Any other text is written once as it stands, with no line feed added.
        std::string Output;  // lines, word, digits: without end
        std::string Answer;
        int Exit;
        std::string Message, Err;
    } cases[] = {
        {"endless lines", "lines", f.Answer, 43,
         "0 pairs matched, then tested word 1 \"y\" differs from reference word 1 \"12\"\n", ""},
        {"an endless word, its length not claimed", "word", f.Answer, 43,
         "1 pair matched, then tested word 2 \"" + std::string(64, 'y') +
             "\" (its first 64 bytes, read no further) differs from reference word 2 \"-8\"\n",
         ""},
        {"endless digits overflow", "digits", f.Answer, 43,
         "1 pair matched, then converting tested word 2 \"" + std::string(64, '1') +
             "\" (its first 64 bytes, read no further) or reference word 2 \"-8\" overflowed\n",
         ""},
        {"the answer's overflow, the same output", "12 1e5000", big, 2, "",
         who + "the answer " + big +
             " holds a number beyond the window's range (about 1.2e4932): reference word 2 "
             "\"1e5000\"\n"},
        {"the output's overflow alone", "12 1e5000", f.Answer, 43,
         "1 pair matched, then converting tested word 2 \"1e5000\" or reference word 2 \"-8\" "
         "overflowed\n",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The cases share one feedback folder, and the case that fails with status 2 expects no
        // message. Without this it would find the one left by the case before.
        std::filesystem::remove(std::filesystem::path(f.Feedback) / "judgemessage.txt");
        // The shell is what gets started; the judge's path goes along as the argument that becomes
        // $0.
        const TProcessResult r = RunProcess("/bin/sh",
                                            {"-c", script, kJudge, c.Output, "validate",
                                             "--window-reading", f.Input, c.Answer, f.Feedback},
                                            f.Dir);
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
        EXPECT_EQ(f.Message(), c.Message);
        EXPECT_EQ(r.Err, c.Err);
    }
    // The answer's overflow is a failure in testlib's and CMS's terms too.
    const std::string same = f.Dir.Write("same.txt", "12 1e5000");
    TProcessResult r =
        RunProcess(kJudge, {"testlib", "--window-reading", f.Input, same, big}, f.Dir);
    // 3 is testlib's failure status, where validate and cms both use 2.
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Err.rfind("FAIL the answer ", 0), 0u) << r.Err;
    r = RunProcess(kJudge, {"cms", "--window-reading", f.Input, big, same}, f.Dir);
    EXPECT_EQ(r.ExitCode, 2);
    // No score may be printed, or CMS could take the bad answer for a contestant's mistake.
    EXPECT_EQ(r.Out, "");
    // The numeric comparer wins, and compares words that are no numbers with
    // their letter case; without it, case is ignored.
    const std::string lower = f.Dir.Write("lower.txt", "abc 1,5");
    const std::string upper = f.Dir.Write("upper.txt", "ABC 1.5");
    // Read as numbers, 1,5 and 1.5 are equal here, so letter case is the only thing left that can
    // make this a wrong answer.
    r = RunProcess(kJudge, {"testlib", "--window-reading", f.Input, upper, lower}, f.Dir);
    EXPECT_EQ(r.ExitCode, 1) << r.Err;
    // The number is spelled as in upper.txt, so without the numeric comparer the two files still
    // differ in nothing but letter case.
    const std::string lowerPoint = f.Dir.Write("lower-point.txt", "abc 1.5");
    r = RunProcess(
        kJudge, {"testlib", "--window-reading", "--no-numeric", f.Input, upper, lowerPoint}, f.Dir);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
}
