// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "compare/extended/Extended.h"
#include "compare/files/FileSource.h"
#include "run/OptionTable.h"
#include "run/Presentation.h"
#include "run/Verification.h"
#include "util/ShownTexts.h"
#include "util/MemorySource.h"
#include "util/TempDir.h"

using namespace std::string_literals;

namespace {

const std::string kEmptyResults = "error: Chyba: Seznam správný výsledků je prázdný!";
/// The front end formats the time stamp; the run puts it in the load line as it is.
const std::string kTimeStamp = "14.12.2024 7:05:09";

/// What a front end shows for a report, as the window shows it: log lines,
/// error and information boxes, the failure box.
std::vector<std::string> Shown(const TRunReport& report) {
    std::vector<std::string> events;
    for (const TRunMessage& m : RunMessages(report)) {
        const std::string text = MessageText(report, m, kTimeStamp);
        switch (m.Place) {
            case TShownIn::Log:
                events.push_back("log: " + text);
                break;
            case TShownIn::ErrorBox:
                events.push_back("error: " + text);
                break;
            case TShownIn::InformationBox:
                events.push_back("info: " + text);
                break;
            case TShownIn::FailureBox:
                events.push_back("failure: " + text);
                break;
            case TShownIn::WarningLine:
                break;
        }
    }
    return events;
}

/// A run of Path with Settings against the lists of Results, as the window runs it.
TRunReport RunCheck(const std::string& path, const TTLArray& results,
                    const TCheckSettings& settings = {}) {
    return CheckSourceFile(settings, TSourcePath{path, path}, ReferencesOf(results));
}

std::string LoadLine(const std::string& path, int count) {
    return "log: [" + kTimeStamp + "] Načten soubor " + path + " (" + std::to_string(count) +
           " prvků)";
}
std::string MatchLine(const char* name) {
    return "log: Testovaný soubor se shoduje s výsledkem \""s + name + '"';
}

/// The reference results as FormShow builds them, with the start-up settings.
TTLArray BuiltIns() {
    TTLArray results;
    AddBuiltInResults(results);
    return results;
}

std::vector<std::string> WordsOf(const TTokenList& l) {
    std::vector<std::string> w;
    for (const std::string_view word : l.Words) w.emplace_back(word);
    return w;
}

}  // namespace

TEST(Verification, ControlCharModeFromItemIndex) {
    const struct {
        int Index;
        TCharClass Class;
    } cases[] = {{0, ccOrdinary},    {1, ccSingleDelim}, {2, ccMultiDelim},
                 {-1, ccMultiDelim}, {3, ccMultiDelim},  {1000, ccMultiDelim}};
    for (const auto& c : cases) EXPECT_EQ(GetControlCharMode(c.Index), c.Class) << c.Index;
}

TEST(Verification, BuiltInResultsSplitWithTheHostsSettingsInCodePage1250) {
    const TTLArray r = BuiltIns();
    ASSERT_EQ(r.Count(), 2);
    EXPECT_EQ(r.Lists[0].Name, "\xD8\x65\x9A\x65\x6E\xED\x20\x31");
    EXPECT_EQ(WordsOf(r.Lists[0]), (std::vector<std::string>{"12", "-8"}));
    EXPECT_EQ(DisplayName(r.Lists[1]), "Řešení 2");
    EXPECT_EQ(WordsOf(r.Lists[1]), (std::vector<std::string>{"-8", "12"}));

    // AddCorrectResult splits with the settings it is given and only appends.
    TCheckSettings minus;
    minus.SingleDelims = "-";
    TTLArray more = r;
    AddCorrectResult(more, "x", "12 -8", minus);
    ASSERT_EQ(more.Count(), 3);
    EXPECT_EQ(WordsOf(more.Lists[2]), (std::vector<std::string>{"12", "", "8"}));
    EXPECT_EQ(WordsOf(more.Lists[0]), (std::vector<std::string>{"12", "-8"}));
}

// The edge cases of a run with the built-in results; every row starts from the
// start-up settings.
TEST(Verification, RunsWithTheBuiltInResults) {
    const struct Case {
        const char* What;
        std::string Content;
        void (*Change)(TCheckSettings&);
        int Count;          // load line's count, -1 for none
        const char* Match;  // the name matched, or nullptr
    } cases[] = {
        {"12 -8 with CR LF", "12 -8\r\n", nullptr, 2, "Řešení 1"},
        {"12 -8 without line end", "12 -8", nullptr, 2, "Řešení 1"},
        {"-8 12", "-8 12", nullptr, 2, "Řešení 2"},
        {"single delimiter", "12;-8", nullptr, 2, "Řešení 1"},
        {"decimal comma", "12,0 -8", nullptr, 2, "Řešení 1"},
        {"decimal comma, not numeric", "12,0 -8", [](TCheckSettings& s) { s.Numeric = false; }, 2,
         nullptr},
        {"two lines CR LF", "12\r\n-8\r\n", nullptr, 2, "Řešení 1"},
        {"two lines LF", "12\n-8\n", nullptr, 2, "Řešení 1"},
        {"lines join", "12\r\n-8",
         [](TCheckSettings& s) { s.ControlClass = GetControlCharMode(0); }, 1, nullptr},
        {"empty word skipped", "12;;-8", nullptr, 3, "Řešení 1"},
        {"empty word counts", "12;;-8", [](TCheckSettings& s) { s.IgnoreEmpty = false; }, 3,
         nullptr},
        {"one word too many", "12 -8 5", nullptr, 3, nullptr},
        {"one word too few", "12", nullptr, 1, nullptr},
        {"minus as single delimiter", "12 -8", [](TCheckSettings& s) { s.SingleDelims = "-"; }, 3,
         nullptr},
        {"no item chosen", "12\r\n-8",
         [](TCheckSettings& s) { s.ControlClass = GetControlCharMode(-1); }, 2, "Řešení 1"},
    };
    const TTLArray results = BuiltIns();
    TTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TCheckSettings settings;
        if (c.Change) c.Change(settings);
        const std::string path = dir.Write("t.txt", c.Content);
        const TRunReport report = RunCheck(path, results, settings);
        std::vector<std::string> expected;
        if (c.Count >= 0) expected.push_back(LoadLine(path, c.Count));
        if (c.Match) expected.push_back(MatchLine(c.Match));
        expected.push_back(c.Match ? kOneMatch : kNoMatch);
        EXPECT_EQ(Shown(report), expected);
        EXPECT_EQ(report.Matches, c.Match ? 1 : 0);
    }
}

TEST(Verification, FailureRowsShowTheirBoxesInOrder) {
    const TTLArray results = BuiltIns();
    TTempDir dir;
    const auto missing = (dir.Path() / "nic.txt").string();
    const struct Case {
        const char* What;
        std::string Path;
        bool NoResults;
        std::vector<std::string> Events;
    } cases[] = {
        {"no reference list", dir.Write("a.txt", "12 -8"), true, {kEmptyResults, kNoMatch}},
        {"missing file", missing, false, {kCannotLoad, kFewWords, kNoMatch}},
        {"empty path", "", false, {kCannotLoad, kFewWords, kNoMatch}},
        {"a folder", dir.Path().string(), false, {kCannotLoad, kFewWords, kNoMatch}},
        {"empty file", dir.Write("e.txt", ""), false, {kBadFormat, kNoMatch}},
        {"only blanks and line ends",
         dir.Write("b.txt", "  \r\n \r\n"),
         false,
         {kBadFormat, kNoMatch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const TRunReport report = RunCheck(c.Path, c.NoResults ? TTLArray{} : results);
        EXPECT_EQ(report.Matches, 0);
        EXPECT_EQ(Shown(report), c.Events);
    }
}

TEST(Verification, AMatchWithEveryReferenceListGivesThePluralVerdict) {
    TTLArray results;
    AddCorrectResult(results, "A", "1", {});
    AddCorrectResult(results, "B", "1,0", {});
    AddCorrectResult(results, "C", "2", {});
    TTempDir dir;
    const std::string path = dir.Write("one.txt", "1.0");
    const TRunReport report = RunCheck(path, results);
    EXPECT_EQ(report.Matches, 2);
    EXPECT_EQ(Shown(report),
              (std::vector<std::string>{LoadLine(path, 1), MatchLine("A"), MatchLine("B"),
                                        "info: Testovaný soubor odpovídá 2 správným výsledkům"}));
    EXPECT_EQ(VerdictText(12), "Testovaný soubor odpovídá 12 správným výsledkům");
}

TEST(Verification, NumericWinsAndLetterCaseCountsInIt) {
    TTLArray results;
    AddCorrectResult(results, "abc", "abc 12", {});
    TTempDir dir;
    const auto f = dir.Write("t.txt", "ABC 12");
    // With both ticked the numeric comparer decides, and it compares words
    // that are not numbers exactly.
    const struct {
        bool Num, NoCase;
        std::int64_t Matches;
    } cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        TCheckSettings s;
        s.Numeric = c.Num;
        s.CaseInsensitive = c.NoCase;
        EXPECT_EQ(RunCheck(f, results, s).Matches, c.Matches) << c.Num << c.NoCase;
    }
}

TEST(Verification, TheLoadTimeAndThePathAreTakenAsTheyAre) {
    TTempDir dir;
    // A path holding format markers stays unchanged in the line.
    const std::string path = dir.Write("100% %1 %s %d.txt", "12 -8");
    const auto clock = std::chrono::system_clock::time_point(std::chrono::milliseconds(1234567));
    const TRunReport report = CheckSourceFile({}, TSourcePath{path, path}, ReferencesOf(BuiltIns()),
                                              [clock] { return clock; });
    EXPECT_EQ(report.LoadedAt, clock);
    const std::vector<TRunMessage> m = RunMessages(report);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(MessageText(report, m[0], "2.1.2024"),
              "[2.1.2024] Načten soubor " + path + " (2 prvků)");
}

TEST(Verification, AReadFailingAfterTheOpenRunsOnWithTheWordsReadSoFar) {
    // The load stands in for a file whose second line cannot be read: the
    // first line's words and its joining CR are in the list, the load is false.
    struct TSource : TByteSource {
        std::string Data = "12 -8\r\n5\r\n";
        std::size_t Pos = 0;
        std::ptrdiff_t Read(char* buf, std::size_t n) override {
            if (Pos >= 8) return -EIO;  // inside the second line
            n = std::min(n, std::size_t{8} - Pos);
            Data.copy(buf, n, Pos);
            Pos += n;
            return static_cast<std::ptrdiff_t>(n);
        }
        int Close() override { return 0; }
    };
    const TTLArray results = BuiltIns();
    auto run = [&](const TCheckSettings& settings) {
        return CheckSourceFile(settings,
                               TTestedFile{{"f.txt", "f.txt"}, std::make_unique<TSource>()},
                               ReferencesOf(results));
    };
    TRunReport report = run({});
    EXPECT_TRUE(report.Warnings.TestedCutShort);
    EXPECT_EQ(report.Warnings.CutShortError, EIO);
    EXPECT_EQ(report.Matches, 1);
    // No load line; the empty word of the CR is passed over.
    EXPECT_EQ(Shown(report),
              (std::vector<std::string>{kCannotLoad, MatchLine("Řešení 1"), kOneMatch}));
    TCheckSettings keepEmpty;
    keepEmpty.IgnoreEmpty = false;
    report = run(keepEmpty);
    EXPECT_EQ(report.Matches, 0);
    EXPECT_EQ(Shown(report), (std::vector<std::string>{kCannotLoad, kNoMatch}));
}

TEST(Verification, FailuresEndTheRunAndKeepTheLinesWritten) {
    TTempDir dir;
    TTLArray results = BuiltIns();
    AddCorrectResult(results, "big", "1e4933", {});
    // The overflow comes with the second list: the first match line is kept,
    // no verdict follows.
    const std::string path = dir.Write("o.txt", "12 -8");
    TTLArray reordered;
    reordered.Lists.push_back(results.Lists[0]);
    reordered.Lists.push_back(results.Lists[2]);
    reordered.Lists.push_back(results.Lists[1]);
    TRunReport report = RunCheck(path, reordered);
    EXPECT_EQ(report.End, TRunEnd::Overflow);
    EXPECT_EQ(report.FailedReference, 1u);
    EXPECT_EQ(Shown(report), (std::vector<std::string>{LoadLine(path, 2), MatchLine("Řešení 1"),
                                                       "failure: Floating point overflow"}));

    // The end-of-file test fails at the first read: the I/O error, nothing else shown.
    report = RunCheck("/proc/self/mem", results);
    EXPECT_EQ(report.End, TRunEnd::TestedIoError);
    EXPECT_EQ(report.Error, EIO);
    EXPECT_EQ(Shown(report), std::vector<std::string>{"failure: I/O error " + std::to_string(EIO)});

    // A reference file that cannot be opened: its failure, nothing read.
    report = CheckSourceFile({}, TSourcePath{path, path},
                             {{nullptr, (dir.Path() / "none.txt").string(), "none", {}}});
    EXPECT_EQ(report.End, TRunEnd::ReferenceFailed);
    EXPECT_EQ(report.FailedReference, 0u);
    EXPECT_EQ(Shown(report), std::vector<std::string>{"failure: cannot load reference file"});
}

TEST(Verification, AReferenceOpenedByTheFrontEndIsReadFirstThenOpenedAnew) {
    TTempDir dir;
    const std::string tested = dir.Write("t.txt", "12 -8");
    const std::string missing = (dir.Path() / "gone.txt").string();
    // What the front end opened is read by the first run, without a second open.
    const std::vector<TRunReference> refs = {
        OpenedReference(std::make_unique<TMemorySource>("12 -8", 2), missing, "r")};
    TRunReport report = CheckSourceFile({}, TSourcePath{tested, tested}, refs);
    EXPECT_EQ(report.End, TRunEnd::Compared);
    EXPECT_EQ(report.Matches, 1);
    // A later run opens the path, which is gone.
    report = CheckSourceFile({}, TSourcePath{tested, tested}, refs);
    EXPECT_EQ(report.End, TRunEnd::ReferenceFailed);
    EXPECT_EQ(report.ReferenceFault, TReferenceFault::Open);
    EXPECT_EQ(report.Error, ENOENT);
}
