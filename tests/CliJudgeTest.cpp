// SPDX-License-Identifier: MIT
// shodovac-cli's judge commands: the judge library's own, run as they are
// in shodovac-judge.

#include <gtest/gtest.h>

#include <string>

#include "util/RunProcess.h"
#include "util/TempDir.h"
#include "util/VerdictTable.h"

TEST(CliJudge, TheSameVerdictsAsShodovacJudge) {
    CheckVerdicts(SHODOVAC_CLI_PATH, SHODOVAC_SOURCE_DIR "/tests/judge/verdicts.txt");
}

TEST(CliJudge, TheSameHelpNamingItsProgram) {
    TTempDir dir;
    for (const char* command : {"validate", "testlib", "cms"}) {
        SCOPED_TRACE(command);
        const TProcessResult cli = RunProcess(SHODOVAC_CLI_PATH, {command, "--help"}, dir);
        const TProcessResult judge = RunProcess(SHODOVAC_JUDGE_PATH, {command, "--help"}, dir);
        EXPECT_EQ(cli.ExitCode, 0);
        std::string expected = judge.Out;
        const std::string from = "Usage: shodovac-judge ";
        expected.replace(expected.find(from), from.size(), "Usage: shodovac-cli ");
        EXPECT_EQ(cli.Out, expected);
        // "help COMMAND" is --help, as for the other commands.
        EXPECT_EQ(RunProcess(SHODOVAC_CLI_PATH, {"help", command}, dir).Out, cli.Out);
    }
    // Bad usage names shodovac-cli and keeps each judge's status.
    const TProcessResult r = RunProcess(SHODOVAC_CLI_PATH, {"testlib", "x"}, dir);
    EXPECT_EQ(r.ExitCode, 3);
    EXPECT_EQ(r.Err,
              "shodovac-cli testlib: expected INPUT OUTPUT ANSWER [RESULT_FILE [-appes]]\n"
              "Run 'shodovac-cli testlib --help' for more information.\n");
}

TEST(ProgramVersion, BothProgramsTellTheProjectsVersionAndListTheOption) {
    TTempDir dir;
    for (const char* program : {SHODOVAC_CLI_PATH, SHODOVAC_JUDGE_PATH}) {
        const std::string name = std::string(program).substr(std::string(program).rfind('/') + 1);
        SCOPED_TRACE(name);
        const TProcessResult r = RunProcess(program, {"--version"}, dir);
        EXPECT_EQ(r.ExitCode, 0);
        EXPECT_EQ(r.Out.substr(0, r.Out.find('\n') + 1),
                  name + " (Shodovač) " SHODOVAC_EXPECTED_VERSION "\n");
        EXPECT_EQ(r.Err, "");
        const TProcessResult help = RunProcess(program, {"--help"}, dir);
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_NE(help.Out.find("\n  --version "), std::string::npos) << help.Out;
    }
    // Only before a command: after one, it is that command's unknown option.
    EXPECT_EQ(RunProcess(SHODOVAC_CLI_PATH, {"words", "--version"}, dir).ExitCode, 2);
}
