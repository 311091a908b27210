// SPDX-License-Identifier: MIT
// The windows' start-up rule: what the arguments ask for, --help and
// --version before the window, then the assignment and the file or a refusal,
// and the command line that starts a window of its own for a dropped assignment.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/StartUp.h"

TEST(StartUp, HelpWinsAnywhereThenVersionElseTheWindow) {
    const struct {
        std::vector<std::string> Args;
        TStartAnswer Answer;
    } cases[] = {
        {{}, TStartAnswer::Window},
        {{"vystup.txt"}, TStartAnswer::Window},
        {{"a.txt", "b.txt"}, TStartAnswer::Window},  // refused by the window's own rule
        {{"--help"}, TStartAnswer::Help},
        {{"-h"}, TStartAnswer::Help},
        {{"vystup.txt", "--help"}, TStartAnswer::Help},
        {{"--version", "-h"}, TStartAnswer::Help},
        {{"--version"}, TStartAnswer::Version},
        {{"a.txt", "b.txt", "--version"}, TStartAnswer::Version},
        {{"--help=x"}, TStartAnswer::Window},
        {{"./--help"}, TStartAnswer::Window},
        {{"-help"}, TStartAnswer::Window},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& a : c.Args) trace += a + ' ';
        SCOPED_TRACE(trace);
        EXPECT_EQ(StartAnswerOf(c.Args), c.Answer);
    }
    const std::string help = StartAnswerText(TStartAnswer::Help);
    EXPECT_NE(help.find("\nUsage: shodovac [OPTIONS] [FILE]\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --version "), std::string::npos) << help;
    EXPECT_EQ(StartAnswerText(TStartAnswer::Version)
                  .rfind("shodovac (Shodovač) " SHODOVAC_EXPECTED_VERSION "\n", 0),
              0U);
    EXPECT_EQ(StartAnswerText(TStartAnswer::Window), "");
}

TEST(StartUp, MoreThanOneFileIsRefusedInWholeLines) {
    EXPECT_FALSE(RefusesFiles(0));
    EXPECT_FALSE(RefusesFiles(1));
    EXPECT_TRUE(RefusesFiles(2));
    EXPECT_EQ(FilesRefusalText(3),
              "shodovac: 3 files given; the window checks one file at a time.\n"
              "Usage: shodovac [--assignment ASSIGNMENT] [FILE]\n"
              "To check several files: shodovac-cli check FILE...\n");
    EXPECT_EQ(kRefusedStartStatus, 2);
}

TEST(StartUp, TheAssignmentIsNamedByItsOptionOrByItsEnding) {
    const struct {
        std::vector<std::string> Args;
        std::string Assignment, File, Refusal;  // the refusal's first line
    } cases[] = {
        {{}, "", "", ""},
        {{"vystup.txt"}, "", "vystup.txt", ""},
        {{"--assignment", "u.shodovac"}, "u.shodovac", "", ""},
        {{"--assignment", "u.toml", "vystup.txt"}, "u.toml", "vystup.txt", ""},
        {{"vystup.txt", "--assignment=u.toml"}, "u.toml", "vystup.txt", ""},
        {{"--assignment", "--assignment"}, "--assignment", "", ""},
        {{"Úloha 5.SHODOVAC"}, "Úloha 5.SHODOVAC", "", ""},
        {{"vystup.txt", "u.shodovac"}, "u.shodovac", "vystup.txt", ""},
        // Named by the option, a file that ends so is the file to check.
        {{"--assignment", "a.toml", "b.shodovac"}, "a.toml", "b.shodovac", ""},
        {{".shodovac.txt"}, "", ".shodovac.txt", ""},
        {{"--assignment"}, "", "", "shodovac: --assignment needs an assignment file."},
        {{"a.shodovac", "b.shodovac"},
         "",
         "",
         "shodovac: 2 assignments given; the window opens one at a time."},
        {{"--assignment", "a", "--assignment=b"},
         "",
         "",
         "shodovac: 2 assignments given; the window opens one at a time."},
        {{"u.shodovac", "a.txt", "b.txt"},
         "",
         "",
         "shodovac: 2 files given; the window checks one file at a time."},
    };
    for (const auto& c : cases) {
        std::string trace;
        for (const std::string& a : c.Args) trace += a + ' ';
        SCOPED_TRACE(trace);
        const TStartRequest r = StartRequestOf(c.Args);
        EXPECT_EQ(r.Assignment, c.Assignment);
        EXPECT_EQ(r.File, c.File);
        EXPECT_EQ(r.Refusal.substr(0, r.Refusal.find('\n')), c.Refusal);
        if (!r.Refusal.empty()) {
            EXPECT_EQ(r.Refusal.back(), '\n');
            EXPECT_NE(r.Refusal.find("\nUsage: shodovac [--assignment ASSIGNMENT] [FILE]\n"),
                      std::string::npos);
        }
    }
    // A drop starts the window again with arguments that read back as the file.
    EXPECT_EQ(StartRequestOf(AssignmentArguments("-x.txt")).Assignment, "-x.txt");
}

TEST(StartUp, TheTitleNamesTheAssignmentOrElseItsFile) {
    TAssignment a;
    a.Path = {"/tmp/Úloha 5.shodovac", "/tmp/Úloha 5.shodovac"};
    a.Name = "Úloha 5 – součet";
    EXPECT_EQ(AssignmentTitle(a), "Shodovač \u2013 Úloha 5 – součet");
    a.Name.clear();
    EXPECT_EQ(AssignmentTitle(a), "Shodovač \u2013 Úloha 5");
    a.Path.Display = "C:\\Úlohy\\matice.Shodovac";
    EXPECT_EQ(AssignmentTitle(a), "Shodovač \u2013 matice");
}

TEST(StartUp, AWindowsCommandLineQuotesWhatCommandLineToArgvWWouldSplit) {
    const struct {
        std::string Argument, Quoted;
    } cases[] = {
        {"plain", "plain"},
        {"", R"("")"},
        {"C:\\Úlohy\\úloha 5.shodovac", R"("C:\Úlohy\úloha 5.shodovac")"},
        {"a\"b", R"("a\"b")"},
        {"a\\\"b", R"("a\\\"b")"},
        {"C:\\dir with space\\", R"("C:\dir with space\\")"},
        {"back\\slash\\", "back\\slash\\"},  // unquoted, a backslash is itself
        {"tab\there", "\"tab\there\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Argument);
        EXPECT_EQ(WindowsCommandLine("C:\\Program Files\\Shodovač\\shodovac.exe", {c.Argument}),
                  R"("C:\Program Files\Shodovač\shodovac.exe" )" + c.Quoted);
    }
}
