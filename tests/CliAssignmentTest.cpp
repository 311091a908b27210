// SPDX-License-Identifier: MIT
// check --assignment and assignment --check, as a teacher and a student use
// them: the examples, the options over the assignment's settings, and each
// broken assignment's message and status.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Cli.h"
#include "util/TempDir.h"

namespace {

struct TRun {
    int Code;
    std::string Out, Err;
};

TRun Cli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err);
    static const std::regex stamp(R"(^\[[^\]\n]*\] Načten)", std::regex::multiline);
    return {code, std::regex_replace(out.str(), stamp, "[T] Načten"), err.str()};
}

const std::string kExamples = SHODOVAC_SOURCE_DIR "/examples/";
const std::string kOne = "Testovaný soubor odpovídá 1 správnému výsledku\n";
const std::string kNone = "Testovaný soubor neodpovídá žádnému správnému výsledku!\n";

std::string Load(const std::string& path, int n) {
    return "[T] Načten soubor " + path + " (" + std::to_string(n) + " prvků)\n";
}
std::string Match(const std::string& name) {
    return "Testovaný soubor se shoduje s výsledkem \"" + name + "\"\n";
}

struct TBroken {
    const char* What;
    const char* Content;
    const char* Message;  ///< after "shodovac-cli: PATH"
};

// The faults a teacher meets first; tests/AssignmentTest.cpp holds every one.
const TBroken kBroken[] = {
    {"a missing key", "[[result]]\ntext = \"1\"\n", ":1:1: result 1 has no \"name\""},
    {"a wrong type", "[[result]]\nname = \"a\"\ntext = 12\n", ":3:1: \"text\" must be a string"},
    {"an unknown option key", "[settings]\nnumerik = false\n",
     ":2:1: \"numerik\" is not a setting; expected one of: single-delims, multi-delims, control, "
     "ignore-empty, case-insensitive, numeric, abs-tol, rel-tol"},
    {"a file outside the folder", "[[result]]\nname = \"a\"\nfile = \"../x.txt\"\n",
     ":3:1: file \"../x.txt\" lies outside the assignment's folder"},
    {"a missing file", "[[result]]\nname = \"a\"\nfile = \"chybi.txt\"\n",
     ":3:1: file \"chybi.txt\" not found in the assignment's folder"},
    {"invalid UTF-8", "name = \"\xE9\"\n[[result]]\nname = \"a\"\ntext = \"1\"\n",
     ":1:8: not valid TOML: Encountered invalid utf-8 sequence"},
    {"a character that code page 1250 lacks", "[[result]]\nname = \"a\"\ntext = \"x ≠ y\"\n",
     ":3:1: \"text\" holds \"≠\", a character that Windows-1250 lacks"},
    {"an empty result list", "name = \"Úloha\"\n", ": no result; expected at least one [[result]]"},
};

}  // namespace

TEST(CliAssignment, TheExamplesAreListedWithTheirWordCounts) {
    TRun r = Cli({"assignment", "--check", kExamples + "uloha-5.shodovac"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, kExamples +
                         "uloha-5.shodovac: \"Úloha 5 – součet a rozdíl\", 2 results\n"
                         "  \"Řešení 1\": 2 words, text\n"
                         "  \"Řešení 2: obráceně\": 2 words, text\n");
    // The files are counted with the assignment's settings: "," splits.
    r = Cli({"assignment", "--check", kExamples + "matice/matice.shodovac"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Err, "");
    EXPECT_EQ(r.Out, kExamples +
                         "matice/matice.shodovac: \"Úloha 7: matice\", 2 results\n"
                         "  \"Po řádcích\": 6 words, file radky.txt\n"
                         "  \"Po sloupcích\": 6 words, file vysledky/sloupce.txt\n");
}

TEST(CliAssignment, CheckTakesTheAssignmentsResultsAndSettings) {
    TTempDir dir;
    const auto second = dir.Write("b.txt", "-8\n12\n");
    const auto wrong = dir.Write("c.txt", "12 -8 5");
    TRun r = Cli({"check", "--assignment", kExamples + "uloha-5.shodovac", second, wrong});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, Load(second, 2) + Match("Řešení 2: obráceně") + kOne + Load(wrong, 3) + kNone);
    EXPECT_EQ(r.Err, "");

    // Its settings: "," splits, case counts, and numbers within 1e-6 are equal.
    const auto rows = dir.Write("rows.txt", "1.5000001,2, 3\r\n4,5,6");
    const auto columns = dir.Write("columns.txt", "1.5,4\n2,5\n3,6.0000009");
    const auto far = dir.Write("far.txt", "1.5;4 2;5 3;6");
    r = Cli({"check", "--assignment", kExamples + "matice/matice.shodovac", rows, columns, far});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Out, Load(rows, 6) + Match("Po řádcích") + kOne + Load(columns, 6) +
                         Match("Po sloupcích") + kOne + Load(far, 3) + kNone);
    EXPECT_EQ(r.Err, "");
}

TEST(CliAssignment, OptionsOverrideTheAssignmentsSettingsInBothForms) {
    TTempDir dir;
    const auto assignment = dir.Write("z.shodovac",
                                      "[settings]\ncase-insensitive = false\nnumeric = false\n"
                                      "single-delims = \",\"\n"
                                      "[[result]]\nname = \"a\"\ntext = \"abc,1.0\"\n");
    const auto upper = dir.Write("upper.txt", "ABC,1.0");
    const auto number = dir.Write("number.txt", "abc,1");
    const auto semicolon = dir.Write("semicolon.txt", "abc;1.0");
    const auto result = [&](std::vector<std::string> options, const std::string& tested) {
        std::vector<std::string> args{"check", "--assignment", assignment};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(tested);
        const TRun r = Cli(args);
        EXPECT_EQ(r.Err, "");
        return r.Code;
    };
    EXPECT_EQ(result({}, upper), 1);  // the assignment's case counts
    EXPECT_EQ(result({"--case-insensitive"}, upper), 0);
    EXPECT_EQ(result({}, number), 1);  // ... and it compares no numbers
    EXPECT_EQ(result({"--numeric"}, number), 0);
    EXPECT_EQ(result({"--no-numeric"}, number), 1);
    // The tested file is split with the options; the texts keep the
    // assignment's splitting, as the window's built-in results keep theirs.
    EXPECT_EQ(result({}, semicolon), 1);
    EXPECT_EQ(result({"--single-delims", ";"}, semicolon), 0);

    // Both forms of one switch at once, and a tolerance left without numbers.
    TRun r = Cli({"check", "--assignment", assignment, "--numeric", "--no-numeric", upper});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err,
              "shodovac-cli check: --no-numeric excludes --numeric\n"
              "Run 'shodovac-cli check --help' for more information.\n");
    const auto tolerant = dir.Write("t.shodovac",
                                    "[settings]\nabs-tol = 0.5\n"
                                    "[[result]]\nname = \"a\"\ntext = \"1\"\n");
    r = Cli({"check", "--assignment", tolerant, "--no-numeric", upper});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err,
              "shodovac-cli check: the assignment's tolerance compares numbers: it cannot go "
              "with --no-numeric\n"
              "Run 'shodovac-cli check --help' for more information.\n");
    EXPECT_EQ(Cli({"check", "--assignment", tolerant, upper}).Code, 1);
}

TEST(CliAssignment, ReferencesComeAfterTheAssignmentsResults) {
    TTempDir dir;
    const auto tested = dir.Write("t.txt", "12 -8");
    const auto same = dir.Write("same.txt", "12;-8");
    const TRun r = Cli({"check", "--assignment", kExamples + "uloha-5.shodovac", "--reference",
                        same, "--explain", tested});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, Load(tested, 2) + Match("Řešení 1") + Match(same) +
                         "Testovaný soubor odpovídá 2 správným výsledkům\n"
                         "  \"Řešení 2: obráceně\": 0 pairs matched, then tested word 1 \"12\" "
                         "differs from reference word 1 \"-8\"\n");
    EXPECT_EQ(r.Err, "");
}

TEST(CliAssignment, ABrokenAssignmentIsToldWithItsPlaceAndExitsTwo) {
    TTempDir dir;
    const auto tested = dir.Write("t.txt", "1");
    for (const TBroken& c : kBroken) {
        SCOPED_TRACE(c.What);
        const auto path = dir.Write("zadani.shodovac", c.Content);
        const std::string expected = "shodovac-cli: " + path + c.Message + "\n";
        TRun r = Cli({"check", "--assignment", path, tested});
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, expected);
        r = Cli({"assignment", "--check", path});
        EXPECT_EQ(r.Code, 2);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, expected);
    }

    const auto missing = Utf8Of(dir.Path() / "nic.shodovac");
    const TRun r = Cli({"assignment", "--check", missing});
    EXPECT_EQ(r.Code, 2);
    EXPECT_EQ(r.Err, "shodovac-cli: " + missing + ": cannot be read: No such file or directory\n");
    const TRun usage = Cli({"assignment"});
    EXPECT_EQ(usage.Code, 2);
    EXPECT_EQ(usage.Err,
              "shodovac-cli assignment: expected --check FILE\n"
              "Run 'shodovac-cli assignment --help' for more information.\n");
}
