// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <vector>

#include "compare/Extended.h"
#include "main/Verification.h"
#include "util/TempDir.h"

using namespace std::string_literals;

namespace {

const QString kNoMatch =
    QStringLiteral("error: Testovaný soubor neodpovídá žádnému správnému výsledku!");
const QString kOneMatch = QStringLiteral("info: Testovaný soubor odpovídá 1 správnému výsledku");
const QString kCannotLoad = QStringLiteral("error: Chyba: Nelze načíst zvolený soubor!");
const QString kFewWords = QStringLiteral("error: Chyba: V testovaném souboru je málo prvků!");
const QString kBadFormat =
    QStringLiteral("error: Chyba: Chybný formát souboru - obsahuje málo prvků!");
const QString kEmptyResults = QStringLiteral("error: Chyba: Seznam správný výsledků je prázdný!");

/// The window's controls as plain values, with the start-up defaults; records
/// every line and box in order.
class TFakeHost : public IRunHost {
public:
    QString Single = QStringLiteral(";");
    QString Multi = QStringLiteral(" ");
    int ControlIndex = 2;
    std::string Path;
    bool Ignore = true, NoCase = true, Num = true;
    std::vector<QString> Events;
    mutable int IgnoreReads = 0, OptionReads = 0;

    [[nodiscard]] QString SingleDelims() const override { return Single; }
    [[nodiscard]] QString MultiDelims() const override { return Multi; }
    [[nodiscard]] int ControlCharsIndex() const override { return ControlIndex; }
    [[nodiscard]] TSourcePath SourceFile() const override {
        return {Path, QString::fromStdString(Path)};
    }
    [[nodiscard]] bool IgnoreEmpty() const override {
        ++IgnoreReads;
        return Ignore;
    }
    [[nodiscard]] bool CaseInsensitive() const override {
        ++OptionReads;
        return NoCase;
    }
    [[nodiscard]] bool Numeric() const override {
        ++OptionReads;
        return Num;
    }
    void AppendLog(const QString& line) override { Events.push_back("log: " + line); }
    void ShowError(const QString& text) override { Events.push_back("error: " + text); }
    void ShowInformation(const QString& text) override { Events.push_back("info: " + text); }
};

/// A fixed clock and day.month.year without leading zeros on a 24-hour clock.
TRunServices Services(QDateTime clock = QDateTime(QDate(2024, 12, 14), QTime(7, 5, 9, 250))) {
    TRunServices s;
    s.Now = [clock] { return clock; };
    s.RegionalSettings = [] {
        TRegionalSettings r;
        r.ShortDateFormat = QStringLiteral("d/M/yyyy");
        r.DateSeparator = QStringLiteral(".");
        r.TwelveHour = false;
        return r;
    };
    return s;
}

QString LoadLine(const std::string& path, int count) {
    return QStringLiteral("log: [14.12.2024 7:05:09] Načten soubor ") +
           QString::fromStdString(path) + QStringLiteral(" (%1 prvků)").arg(count);
}
QString MatchLine(const char* name) {
    return QStringLiteral("log: Testovaný soubor se shoduje s výsledkem \"") +
           QString::fromUtf8(name) + u'"';
}

/// The reference results as FormShow builds them, with the start-up settings.
TTLArray BuiltIns() {
    TFakeHost startUp;
    TTLArray results;
    AddBuiltInResults(startUp, results);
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
    EXPECT_EQ(DisplayName(r.Lists[1]), QStringLiteral("Řešení 2"));
    EXPECT_EQ(WordsOf(r.Lists[1]), (std::vector<std::string>{"-8", "12"}));

    // AddCorrectResult reads the delimiters of its moment and only appends.
    TFakeHost host;
    host.Single = QStringLiteral("-");
    TTLArray more = r;
    AddCorrectResult(host, more, "x", "12 -8");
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
        void (*Change)(TFakeHost&);
        int Count;          // load line's count, -1 for none
        const char* Match;  // the name matched, or nullptr
    } cases[] = {
        {"12 -8 with CR LF", "12 -8\r\n", nullptr, 2, "Řešení 1"},
        {"12 -8 without line end", "12 -8", nullptr, 2, "Řešení 1"},
        {"-8 12", "-8 12", nullptr, 2, "Řešení 2"},
        {"single delimiter", "12;-8", nullptr, 2, "Řešení 1"},
        {"decimal comma", "12,0 -8", nullptr, 2, "Řešení 1"},
        {"decimal comma, not numeric", "12,0 -8", [](TFakeHost& h) { h.Num = false; }, 2, nullptr},
        {"two lines CR LF", "12\r\n-8\r\n", nullptr, 2, "Řešení 1"},
        {"two lines LF", "12\n-8\n", nullptr, 2, "Řešení 1"},
        {"lines join", "12\r\n-8", [](TFakeHost& h) { h.ControlIndex = 0; }, 1, nullptr},
        {"empty word skipped", "12;;-8", nullptr, 3, "Řešení 1"},
        {"empty word counts", "12;;-8", [](TFakeHost& h) { h.Ignore = false; }, 3, nullptr},
        {"one word too many", "12 -8 5", nullptr, 3, nullptr},
        {"one word too few", "12", nullptr, 1, nullptr},
        {"minus as single delimiter", "12 -8", [](TFakeHost& h) { h.Single = "-"; }, 3, nullptr},
        {"no item chosen", "12\r\n-8", [](TFakeHost& h) { h.ControlIndex = -1; }, 2, "Řešení 1"},
    };
    const TTLArray results = BuiltIns();
    TTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TFakeHost host;
        host.Path = dir.Write("t.txt", c.Content);
        if (c.Change) c.Change(host);
        const std::int64_t n = CompareAndShowVerdict(host, results, Services());
        std::vector<QString> expected;
        if (c.Count >= 0) expected.push_back(LoadLine(host.Path, c.Count));
        if (c.Match) expected.push_back(MatchLine(c.Match));
        expected.push_back(c.Match ? kOneMatch : kNoMatch);
        EXPECT_EQ(host.Events, expected);
        EXPECT_EQ(n, c.Match ? 1 : 0);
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
        std::vector<QString> Events;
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
        TFakeHost host;
        host.Path = c.Path;
        EXPECT_EQ(CompareAndShowVerdict(host, c.NoResults ? TTLArray{} : results, Services()), 0);
        EXPECT_EQ(host.Events, c.Events);
    }
}

TEST(Verification, AMatchWithEveryReferenceListGivesThePluralVerdict) {
    TFakeHost host;
    TTLArray results;
    AddCorrectResult(host, results, "A", "1");
    AddCorrectResult(host, results, "B", "1,0");
    AddCorrectResult(host, results, "C", "2");
    TTempDir dir;
    host.Path = dir.Write("one.txt", "1.0");
    EXPECT_EQ(CompareAndShowVerdict(host, results, Services()), 2);
    EXPECT_EQ(host.Events,
              (std::vector<QString>{LoadLine(host.Path, 1), MatchLine("A"), MatchLine("B"),
                                    "info: Testovaný soubor odpovídá 2 správným výsledkům"}));
    EXPECT_EQ(VerdictText(12), "Testovaný soubor odpovídá 12 správným výsledkům");
}

TEST(Verification, ReadsTheComparisonOptionsOnceAndIgnoreEmptyPerList) {
    TFakeHost host;
    TTempDir dir;
    host.Path = dir.Write("t.txt", "12 -8");
    (void)CheckSourceFile(host, BuiltIns(), Services());
    EXPECT_EQ(host.OptionReads, 2);
    EXPECT_EQ(host.IgnoreReads, 2);
}

TEST(Verification, NumericWinsAndLetterCaseCountsInIt) {
    TFakeHost start;
    TTLArray results;
    AddCorrectResult(start, results, "abc", "abc 12");
    TTempDir dir;
    const auto f = dir.Write("t.txt", "ABC 12");
    // With both ticked the numeric comparer decides, and it compares words
    // that are not numbers exactly.
    const struct {
        bool Num, NoCase;
        std::int64_t Matches;
    } cases[] = {{true, true, 0}, {false, true, 1}, {false, false, 0}, {true, false, 0}};
    for (const auto& c : cases) {
        TFakeHost h;
        h.Path = f;
        h.Num = c.Num;
        h.NoCase = c.NoCase;
        EXPECT_EQ(CheckSourceFile(h, results, Services()).Matches, c.Matches) << c.Num << c.NoCase;
    }
}

TEST(Verification, TheTimeStampAndPathAreTakenAsTheyAre) {
    TTempDir dir;
    TFakeHost host;
    // A path holding format markers stays unchanged in the line.
    host.Path = dir.Write("100% %1 %s %d.txt", "12 -8");
    (void)CompareAndShowVerdict(host, BuiltIns(),
                                Services(QDateTime(QDate(2024, 1, 2), QTime(0, 0, 0, 999))));
    ASSERT_FALSE(host.Events.empty());
    EXPECT_EQ(host.Events[0], QStringLiteral("log: [2.1.2024] Načten soubor ") +
                                  QString::fromStdString(host.Path) + QStringLiteral(" (2 prvků)"));
}

TEST(Verification, TwoRunsKeepBothRunsLinesInOrder) {
    const TTLArray results = BuiltIns();
    TTempDir dir;
    TFakeHost host;
    host.Path = dir.Write("a.txt", "-8 12");
    (void)CompareAndShowVerdict(host, results, Services());
    host.Path = dir.Write("b.txt", "1");
    (void)CompareAndShowVerdict(host, results, Services());
    EXPECT_EQ(host.Events, (std::vector<QString>{
                               LoadLine((dir.Path() / "a.txt").string(), 2), MatchLine("Řešení 2"),
                               kOneMatch, LoadLine((dir.Path() / "b.txt").string(), 1), kNoMatch}));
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
    TRunServices services = Services();
    services.OpenTested = [](const std::string&, int*) { return std::make_unique<TSource>(); };
    TFakeHost host;
    host.Path = "f.txt";
    const TTLArray results = BuiltIns();
    EXPECT_EQ(CompareAndShowVerdict(host, results, services), 1);
    // No load line; the empty word of the CR is passed over.
    EXPECT_EQ(host.Events, (std::vector<QString>{kCannotLoad, MatchLine("Řešení 1"), kOneMatch}));
    host.Events.clear();
    host.Ignore = false;
    EXPECT_EQ(CompareAndShowVerdict(host, results, services), 0);
    EXPECT_EQ(host.Events, (std::vector<QString>{kCannotLoad, kNoMatch}));
}

TEST(Verification, FailuresEndTheRunAndKeepTheLinesWritten) {
    TTempDir dir;
    TFakeHost host;
    TTLArray results = BuiltIns();
    AddCorrectResult(host, results, "big", "1e4933");
    // The overflow comes with the second list: the first match line is kept,
    // no verdict follows.
    host.Path = dir.Write("o.txt", "12 -8");
    TTLArray reordered;
    reordered.Lists.push_back(results.Lists[0]);
    reordered.Lists.push_back(results.Lists[2]);
    reordered.Lists.push_back(results.Lists[1]);
    EXPECT_THROW((void)CompareAndShowVerdict(host, reordered, Services()), EOverflow);
    EXPECT_EQ(host.Events, (std::vector<QString>{LoadLine(host.Path, 2), MatchLine("Řešení 1")}));

    // The end-of-file test fails at the first read: the I/O error, nothing shown.
    TFakeHost io;
    io.Path = "/proc/self/mem";
    try {
        (void)CompareAndShowVerdict(io, results, Services());
        ADD_FAILURE() << "no EInOutError";
    } catch (const EInOutError& e) {
        EXPECT_STREQ(e.what(), "I/O error 5");
    }
    EXPECT_TRUE(io.Events.empty());
}
