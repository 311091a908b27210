// SPDX-License-Identifier: MIT
// The judge interfaces, each run as its judging system runs it: a real
// process with the judge's arguments, standard input and files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "util/RunProcess.h"
#include "util/TempDir.h"

namespace {

std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TJudgeFiles {
    TTempDir Dir;
    std::string Input = Dir.Write("input.txt", "2\n");
    std::string Answer = Dir.Write("answer.txt", "12 -8\n3.5\n");
    std::string Feedback = (Dir.Path() / "feedback").string();
    TJudgeFiles() { std::filesystem::create_directory(Feedback); }
};

}  // namespace

// Problem-package output validator: validate INPUT ANSWER FEEDBACK_DIR [FLAGS] < OUTPUT.
TEST(JudgeValidate, ExitStatusesAndTheFeedbackFolder) {
    const struct {
        const char* What;
        std::string Output;
        std::vector<std::string> Flags;
        int Exit;
        std::string Message;  // judgemessage.txt, the --explain text ("" when none is written)
    } cases[] = {
        {"match", "12\n-8 3,5\n", {}, 42, ""},
        {"difference",
         "12 -8 3.6\n",
         {},
         43,
         "2 pairs matched, then tested word 3 \"3.6\" differs from reference word 3 "
         "\"3.5\"\n"},
        {"tolerance", "12 -8 3.6\n", {"float_tolerance", "0.2"}, 42, ""},
        {"relative tolerance too small",
         "12 -8 3.6\n",
         {"float_relative_tolerance", "0.01"},
         43,
         "2 pairs matched, then tested word 3 \"3.6\" differs from reference word 3 "
         "\"3.5\"\n"},
        {"absolute tolerance", "12.05 -8 3.5\n", {"float_absolute_tolerance", "0.1"}, 42, ""},
        {"own option after the flags", "12;-8;3.5\n", {"--single-delims", ";"}, 42, ""},
        {"too short",
         "12\n",
         {},
         43,
         "1 pair matched, then the tested list ends after 1 word while the reference "
         "list goes on with word 2 \"-8\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TJudgeFiles f;
        const std::string output = f.Dir.Write("output.txt", c.Output);
        std::vector<std::string> args{"validate", f.Input, f.Answer, f.Feedback};
        args.insert(args.end(), c.Flags.begin(), c.Flags.end());
        const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, args, f.Dir, {}, output);
        EXPECT_EQ(r.ExitCode, c.Exit) << r.Err;
        const auto message = std::filesystem::path(f.Feedback) / "judgemessage.txt";
        EXPECT_EQ(std::filesystem::exists(message) ? Slurp(message) : "", c.Message);
    }
}

TEST(JudgeValidate, JudgeSideProblemsAreNeitherAcceptedNorRejected) {
    TJudgeFiles f;
    const std::string output = f.Dir.Write("output.txt", "12 -8 3.5\n");
    const std::string missing = (f.Dir.Path() / "nic.txt").string();
    const struct {
        std::vector<std::string> Args;
        std::string Err;
    } cases[] = {
        {{"validate", f.Input, missing, f.Feedback},
         "shodovac-cli validate: cannot read the answer " + missing +
             ": No such file or directory\n"},
        {{"validate", f.Input, f.Answer, missing},
         "shodovac-cli validate: the feedback folder " + missing + " does not exist\n"},
        {{"validate", f.Input, f.Answer, f.Feedback, "space_change_sensitive"},
         "shodovac-cli validate: space_change_sensitive is not supported"},
        {{"validate", f.Input, f.Answer, f.Feedback, "float_tolerance"},
         "shodovac-cli validate: float_tolerance needs a value\n"},
        {{"validate", f.Input, f.Answer, f.Feedback, "float_tolerance", "-1"},
         "shodovac-cli validate: float_tolerance takes a number that is not negative"},
        {{"validate", f.Input, f.Answer}, "shodovac-cli validate: expected INPUT ANSWER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Args));
        const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, c.Args, f.Dir, {}, output);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << r.Err;
        EXPECT_FALSE(
            std::filesystem::exists(std::filesystem::path(f.Feedback) / "judgemessage.txt"));
    }
}

// testlib-style checker: testlib INPUT OUTPUT ANSWER [RESULT_FILE].
TEST(JudgeTestlib, VerdictLineExitStatusAndResultFile) {
    TJudgeFiles f;
    const std::string missing = (f.Dir.Path() / "nic.txt").string();
    const struct {
        const char* What;
        std::string Output;
        std::vector<std::string> Options;
        bool AnswerMissing;
        int Exit;
        std::string Line;
    } cases[] = {
        {"ok", "12 -8 3.5", {}, false, 0, "ok 3 words match"},
        {"wrong answer",
         "12 -8 4",
         {},
         false,
         1,
         "wrong answer 2 pairs matched, then tested word 3 \"4\" differs from reference word 3 "
         "\"3.5\""},
        {"tolerance", "12 -8 3.5001", {"--rel-tol", "0.001"}, false, 0, "ok 3 words match"},
        {"answer missing",
         "12 -8 3.5",
         {},
         true,
         3,
         "FAIL cannot read the answer " + missing + ": No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string output = f.Dir.Write("output.txt", c.Output);
        const std::string result = (f.Dir.Path() / "result.txt").string();
        std::vector<std::string> args{"testlib", f.Input, output,
                                      c.AnswerMissing ? missing : f.Answer, result};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, args, f.Dir);
        EXPECT_EQ(r.ExitCode, c.Exit);
        EXPECT_EQ(r.Err, c.Line + "\n");
        EXPECT_EQ(Slurp(result), c.Line + "\n");
        EXPECT_EQ(r.Out, "");
    }
    // Without a result file the line goes to stderr only; bad usage is a judge failure.
    const std::string output = f.Dir.Write("output.txt", "12 -8 3.5");
    EXPECT_EQ(RunProcess(SHODOVAC_CLI_PATH, {"testlib", f.Input, output, f.Answer}, f.Dir).ExitCode,
              0);
    EXPECT_EQ(RunProcess(SHODOVAC_CLI_PATH, {"testlib", f.Input, output}, f.Dir).ExitCode, 3);
}

// CMS checker: cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT.
TEST(JudgeCms, ScoreOnStdoutMessageOnStderr) {
    TJudgeFiles f;
    const std::string missing = (f.Dir.Path() / "nic.txt").string();
    const struct {
        const char* What;
        std::string Output;
        std::vector<std::string> Options;
        bool AnswerMissing;
        int Exit;
        std::string Out, Err;
    } cases[] = {
        {"correct", "12 -8 3.5", {}, false, 0, "1.0\n", "translate:success\n"},
        {"wrong", "-8 12 3.5", {}, false, 0, "0.0\n", "translate:wrong\n"},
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
         "shodovac-cli cms: cannot read the answer " + missing + ": No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string output = f.Dir.Write("output.txt", c.Output);
        std::vector<std::string> args{"cms", f.Input, c.AnswerMissing ? missing : f.Answer, output};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, args, f.Dir);
        EXPECT_EQ(r.ExitCode, c.Exit);
        EXPECT_EQ(r.Out, c.Out);
        EXPECT_EQ(r.Err, c.Err);
    }
}
