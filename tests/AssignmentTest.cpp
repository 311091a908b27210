// SPDX-License-Identifier: MIT
// The assignment file: what the two examples give every front end, and each
// broken file's place and texts, as the command line and the windows show them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "compare/files/SystemError.h"
#include "run/Assignment.h"
#include "run/OptionTable.h"
#include "util/Held.h"
#include "util/TempDir.h"

namespace {

TAssignment ReadOk(const std::string& Path) {
    auto read = ReadAssignment({Path, Path});
    if (const auto* e = std::get_if<TAssignmentError>(&read)) {
        ADD_FAILURE() << AssignmentErrorText(*e, TTextLanguage::English);
        return {};
    }
    return std::get<TAssignment>(std::move(read));
}

TAssignmentError ReadBroken(const std::string& Path) {
    auto read = ReadAssignment({Path, "zadani.shodovac"});
    if (const auto* e = std::get_if<TAssignmentError>(&read)) return *e;
    ADD_FAILURE() << "read without an error";
    return {};
}

/// The words of a run's reference list, or "(file)" for a file reference.
std::string Described(const TRunReference& r) {
    if (r.List == nullptr) return "(file)";
    std::string s;
    for (std::int64_t k = 0; k < r.List->Count(); ++k)
        s.append("[").append(r.List->Words[k]).append("]");
    return s;
}

struct TBrokenCase {
    const char* What;
    const char* Content;
    TAssignmentFault Fault;
    std::uint32_t Line, Column;
    const char* English;  ///< after "zadani.shodovac" and the place
    const char* Czech;
};

const TBrokenCase kBroken[] = {
    {"a result without its name", "[[result]]\ntext = \"1\"\n", TAssignmentFault::MissingName, 1, 1,
     ":1:1: result 1 has no \"name\"", ", řádek 1, sloupec 1: výsledek 1 nemá „name“"},
    {"a name of the wrong type", "name = 5\n[[result]]\nname = \"a\"\ntext = \"1\"\n",
     TAssignmentFault::WrongType, 1, 1, ":1:1: \"name\" must be a string",
     ", řádek 1, sloupec 1: „name“ musí být řetězec"},
    {"a switch given as text", "[settings]\nnumeric = \"no\"\n", TAssignmentFault::WrongType, 2, 1,
     ":2:1: \"numeric\" must be true or false",
     ", řádek 2, sloupec 1: „numeric“ musí být true nebo false"},
    {"settings that are no table", "settings = 1\n", TAssignmentFault::WrongType, 1, 1,
     ":1:1: \"settings\" must be a table", ", řádek 1, sloupec 1: „settings“ musí být tabulka"},
    {"a result that is no table", "result = [1]\n", TAssignmentFault::WrongType, 1, 1,
     ":1:1: \"result\" must be an array of tables ([[result]])",
     ", řádek 1, sloupec 1: „result“ musí být pole tabulek ([[result]])"},
    {"an unknown option key", "[settings]\n  no-numeric = true\n", TAssignmentFault::UnknownSetting,
     2, 3,
     ":2:3: \"no-numeric\" is not a setting; expected one of: single-delims, multi-delims, "
     "control, ignore-empty, case-insensitive, numeric, abs-tol, rel-tol",
     ", řádek 2, sloupec 3: „no-numeric“ není žádné nastavení; očekáváno jedno z: "
     "single-delims, multi-delims, control, ignore-empty, case-insensitive, numeric, abs-tol, "
     "rel-tol"},
    {"an unknown key at the top", "nazev = \"x\"\n", TAssignmentFault::UnknownKey, 1, 1,
     ":1:1: unknown key \"nazev\"; expected one of: name, settings, result",
     ", řádek 1, sloupec 1: neznámý klíč „nazev“; očekáván jeden z: name, settings, result"},
    {"an unknown key in a result", "[[result]]\nname = \"a\"\ntxt = \"1\"\n",
     TAssignmentFault::UnknownKey, 3, 1,
     ":3:1: unknown key \"txt\"; expected one of: name, text, file",
     ", řádek 3, sloupec 1: neznámý klíč „txt“; očekáván jeden z: name, text, file"},
    {"a control class that is none", "[settings]\ncontrol = \"many\"\n",
     TAssignmentFault::BadChoice, 2, 1,
     ":2:1: \"control\" must be ordinary, single or multi, not \"many\"",
     ", řádek 2, sloupec 1: „control“ musí být ordinary, single nebo multi, ne „many“"},
    {"a negative tolerance", "[settings]\nabs-tol = -1.5\n", TAssignmentFault::BadTolerance, 2, 1,
     ":2:1: \"abs-tol\" must be a number that is not negative, below about 1.2e4932, not -1.5",
     ", řádek 2, sloupec 1: „abs-tol“ musí být nezáporné číslo menší než asi 1,2e4932, ne -1.5"},
    {"a tolerance beyond the range", "[settings]\nrel-tol = \"1e5000\"\n",
     TAssignmentFault::BadTolerance, 2, 1,
     ":2:1: \"rel-tol\" must be a number that is not negative, below about 1.2e4932, not 1e5000",
     ", řádek 2, sloupec 1: „rel-tol“ musí být nezáporné číslo menší než asi 1,2e4932, ne "
     "1e5000"},
    {"a tolerance without the numeric comparison", "[settings]\nabs-tol = 0.5\nnumeric = false\n",
     TAssignmentFault::NeedsNumeric, 2, 1,
     ":2:1: \"abs-tol\" compares numbers: it cannot go with numeric = false",
     ", řádek 2, sloupec 1: „abs-tol“ porovnává čísla, a proto nejde spolu s numeric = false"},
    {"a file outside by ..", "[[result]]\nname = \"a\"\nfile = \"sub/../../x.txt\"\n",
     TAssignmentFault::OutsideFolder, 3, 1,
     ":3:1: file \"sub/../../x.txt\" lies outside the assignment's folder",
     ", řádek 3, sloupec 1: soubor „sub/../../x.txt“ leží mimo složku zadání"},
    {"a file outside by an absolute path", "[[result]]\nname = \"a\"\nfile = \"/etc/passwd\"\n",
     TAssignmentFault::OutsideFolder, 3, 1,
     ":3:1: file \"/etc/passwd\" lies outside the assignment's folder",
     ", řádek 3, sloupec 1: soubor „/etc/passwd“ leží mimo složku zadání"},
    {"a file outside by a link", "[[result]]\nname = \"a\"\nfile = \"ven/x.txt\"\n",
     TAssignmentFault::OutsideFolder, 3, 1,
     ":3:1: file \"ven/x.txt\" lies outside the assignment's folder",
     ", řádek 3, sloupec 1: soubor „ven/x.txt“ leží mimo složku zadání"},
    {"a missing file", "[[result]]\nname = \"a\"\nfile = \"chybi.txt\"\n",
     TAssignmentFault::FileNotFound, 3, 1,
     ":3:1: file \"chybi.txt\" not found in the assignment's folder",
     ", řádek 3, sloupec 1: soubor „chybi.txt“ ve složce zadání není"},
    {"a folder for a file", "[[result]]\nname = \"a\"\nfile = \"sub\"\n",
     TAssignmentFault::NotARegularFile, 3, 1, ":3:1: \"sub\" is not a regular file",
     ", řádek 3, sloupec 1: „sub“ není obyčejný soubor"},
    {"invalid UTF-8", "[[result]]\nname = \"\xC5\"\ntext = \"1\"\n", TAssignmentFault::Syntax, 2, 8,
     ":2:8: not valid TOML: Encountered invalid utf-8 sequence",
     ", řádek 2, sloupec 8: není platný zápis TOML: Encountered invalid utf-8 sequence"},
    {"not TOML at all", "[[result]\n", TAssignmentFault::Syntax, 1, 10,
     ":1:10: not valid TOML: Error while parsing table header: expected ']', saw '\\n'",
     ", řádek 1, sloupec 10: není platný zápis TOML: Error while parsing table header: "
     "expected ']', saw '\\n'"},
    {"a character that code page 1250 lacks", "[[result]]\nname = \"a\"\ntext = \"1 → 2\"\n",
     TAssignmentFault::CodePage, 3, 1,
     ":3:1: \"text\" holds \"→\", a character that Windows-1250 lacks",
     ", řádek 3, sloupec 1: „text“ obsahuje „→“, znak, který kódová stránka Windows-1250 nemá"},
    {"a name beyond the code page", "[[result]]\nname = \"Řešení 😀\"\ntext = \"1\"\n",
     TAssignmentFault::CodePage, 2, 1,
     ":2:1: \"name\" holds \"😀\", a character that Windows-1250 lacks",
     ", řádek 2, sloupec 1: „name“ obsahuje „😀“, znak, který kódová stránka Windows-1250 nemá"},
    {"no result at all", "name = \"Úloha\"\n", TAssignmentFault::NoResults, 0, 0,
     ": no result; expected at least one [[result]]",
     ": žádný výsledek; očekáván aspoň jeden [[result]]"},
    {"an empty result list", "result = []\n", TAssignmentFault::NoResults, 1, 1,
     ":1:1: no result; expected at least one [[result]]",
     ", řádek 1, sloupec 1: žádný výsledek; očekáván aspoň jeden [[result]]"},
    {"a result with both text and file",
     "[[result]]\nname = \"a\"\ntext = \"1\"\n\n[[result]]\nname = \"b\"\ntext = \"1\"\n"
     "file = \"x.txt\"\n",
     TAssignmentFault::TextAndFile, 5, 1,
     ":5:1: result 2 has both \"text\" and \"file\"; expected only one of them",
     ", řádek 5, sloupec 1: výsledek 2 má „text“ i „file“; očekáván jen jeden z nich"},
    {"a result with neither", "result = [{ name = \"a\", text = \"1\" }, { name = \"b\" }]\n",
     TAssignmentFault::NoTextOrFile, 1, 39,
     ":1:39: result 2 has neither \"text\" nor \"file\"; expected one of them",
     ", řádek 1, sloupec 39: výsledek 2 nemá „text“ ani „file“; očekáván jeden z nich"},
};

}  // namespace

TEST(Assignment, InlineTextsWithCzechNamesStandInForTheBuiltInResults) {
    const TAssignment a = ReadOk(SHODOVAC_SOURCE_DIR "/examples/uloha-5.shodovac");
    EXPECT_EQ(a.Name, "Úloha 5 – součet a rozdíl");  // an en dash: any Unicode text
    ASSERT_EQ(a.Results.size(), 2u);
    EXPECT_EQ(a.Results[0].Name, "Řešení 1");
    EXPECT_FALSE(a.Results[0].IsFile);
    EXPECT_EQ(a.Results[0].Text, "12 -8");
    EXPECT_EQ(a.Results[1].Text, "-8\n12\n");  // the first line end of """ is dropped
    // No [settings]: the window's defaults.
    EXPECT_EQ(a.Settings.SingleDelims, TCheckSettings{}.SingleDelims);
    EXPECT_FALSE(a.Settings.Tolerance.has_value());

    TTLArray lists;
    AddAssignmentTexts(lists, a, a.Settings);
    const std::vector<TRunReference> refs = AssignmentReferences(a, lists);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0].Name, "Řešení 1");  // shown through the code page and back
    EXPECT_EQ(lists.Lists[0].Name,
              "\xD8"
              "e\x9A"
              "en\xED 1");
    EXPECT_EQ(Described(refs[0]), "[12][-8]");
    EXPECT_EQ(Described(refs[1]), "[-8][12]");
}

TEST(Assignment, FileResultsAndSettingsAreReadAsGiven) {
    const std::filesystem::path folder = SHODOVAC_SOURCE_DIR "/examples/matice";
    const TAssignment a = ReadOk(Utf8Of(folder / "matice.shodovac"));
    EXPECT_EQ(a.Name, "Úloha 7: matice");
    TCheckSettings expected;
    expected.SingleDelims = ",";
    expected.CaseInsensitive = false;
    EXPECT_EQ(a.Settings.SingleDelims, expected.SingleDelims);
    EXPECT_EQ(a.Settings.MultiDelims, expected.MultiDelims);
    EXPECT_EQ(a.Settings.ControlClass, expected.ControlClass);
    EXPECT_EQ(a.Settings.CaseInsensitive, false);
    EXPECT_EQ(a.Settings.Numeric, true);
    // A TOML float is read from its shortest text, as the command line reads "1e-6".
    const TTolerance tolerance = Held(a.Settings.Tolerance);
    EXPECT_TRUE(ExtendedEqual(tolerance.Abs, WordToNumber("1e-6").Value));
    EXPECT_TRUE(ExtendedEqual(tolerance.Rel, TTolerance{}.Rel));

    ASSERT_EQ(a.Results.size(), 2u);
    const std::filesystem::path real = std::filesystem::canonical(folder);
    EXPECT_TRUE(a.Results[0].IsFile);
    EXPECT_EQ(a.Results[0].File.Native, Utf8Of(real / "radky.txt"));
    EXPECT_EQ(a.Results[1].File.Native, Utf8Of(real / "vysledky" / "sloupce.txt"));

    TTLArray lists;
    AddAssignmentTexts(lists, a, a.Settings);
    EXPECT_EQ(lists.Count(), 0);
    const std::vector<TRunReference> refs = AssignmentReferences(a, lists);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[1].Name, "Po sloupcích");
    EXPECT_EQ(refs[1].Path, a.Results[1].File.Native);
    EXPECT_EQ(Described(refs[1]), "(file)");

    // Checked as a run checks it: the rows' file matches only the first result.
    TTempDir dir;
    const std::string tested = dir.Write("vystup.txt", "1.5000001,2, 3\r\n4,5,6");
    const TRunReport report = CheckSourceFile(a.Settings, TSourcePath{tested, tested}, refs);
    ASSERT_EQ(report.End, TRunEnd::Compared);
    EXPECT_EQ(report.Matches, 1);
    EXPECT_TRUE(report.References[0].Matches);
}

TEST(Assignment, TextsAndFilesKeepTheirOrderAndTextsAreSplitWithTheSettingsGiven) {
    TTempDir dir;
    dir.Write("b.txt", "2");
    const std::string path = dir.Write("z.shodovac",
                                       "[[result]]\nname = \"a\"\ntext = \"1;2\"\n"
                                       "[[result]]\nname = \"b\"\nfile = \"b.txt\"\n"
                                       "[[result]]\nname = \"c\"\ntext = \"3 4\"\n");
    const TAssignment a = ReadOk(path);
    TTLArray lists;
    AddCorrectResult(lists, "x", "x", {});  // a front end's own list before them
    TCheckSettings split;
    split.SingleDelims = "";
    AddAssignmentTexts(lists, a, split);
    const std::vector<TRunReference> refs = AssignmentReferences(a, lists, 1);
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(Described(refs[0]), "[1;2]");
    EXPECT_EQ(Described(refs[1]), "(file)");
    EXPECT_EQ(Described(refs[2]), "[3][4]");
}

TEST(Assignment, FilesInsideTheFolderAreTakenHoweverTheyAreReached) {
    TTempDir dir;
    dir.Write("..b.txt", "1");  // a name that begins with dots climbs nowhere
    std::filesystem::create_directory(dir.Path() / "sub");
    dir.Write("sub/c.txt", "2");
    std::error_code linked;
    std::filesystem::create_symlink(dir.Path() / "sub" / "c.txt", dir.Path() / "link.txt", linked);
    if (linked) GTEST_SKIP() << "no symbolic links here";
    const TAssignment a = ReadOk(dir.Write("z.shodovac",
                                           "[[result]]\nname = \"a\"\nfile = \"..b.txt\"\n"
                                           "[[result]]\nname = \"b\"\nfile = \"./sub//c.txt\"\n"
                                           "[[result]]\nname = \"c\"\nfile = \"link.txt\"\n"));
    ASSERT_EQ(a.Results.size(), 3u);
    const std::filesystem::path real = std::filesystem::canonical(dir.Path());
    EXPECT_EQ(a.Results[0].File.Native, Utf8Of(real / "..b.txt"));
    EXPECT_EQ(a.Results[1].File.Native, Utf8Of(real / "sub" / "c.txt"));
    EXPECT_EQ(a.Results[1].File.Display, "./sub//c.txt");  // shown as the file gives it
    EXPECT_EQ(a.Results[2].File.Native, Utf8Of(real / "sub" / "c.txt"));  // where the link leads
}

TEST(Assignment, AFileSavedByNotepadReadsTheSame) {
    // A byte-order mark first and CR LF line ends, as Windows' editors save.
    TTempDir dir;
    const TAssignment a =
        ReadOk(dir.Write("z.shodovac",
                         "\xEF\xBB\xBFname = \"\xC3\x9Aloha\"\r\n[[result]]\r\nname = "
                         "\"a\"\r\ntext = \"\"\"\r\n1\r\n2\"\"\"\r\n"));
    EXPECT_EQ(a.Name, "Úloha");
    ASSERT_EQ(a.Results.size(), 1u);
    EXPECT_EQ(a.Results[0].Text, "1\n2");  // TOML's line ends in a string are LF
}

TEST(Assignment, EverySettingIsNamedByTheOptionTablesKey) {
    TTempDir dir;
    const std::string path = dir.Write("z.shodovac",
                                       "[settings]\n"
                                       "single-delims = \"č\"\n"
                                       "multi-delims = \"\"\n"
                                       "control = \"ordinary\"\n"
                                       "ignore-empty = false\n"
                                       "case-insensitive = false\n"
                                       "numeric = true\n"
                                       "abs-tol = 2\n"
                                       "rel-tol = \"0,5\"\n"
                                       "[[result]]\nname = \"a\"\ntext = \"1\"\n");
    const TAssignment a = ReadOk(path);
    EXPECT_EQ(a.Settings.SingleDelims, "\xE8");
    EXPECT_EQ(a.Settings.MultiDelims, "");
    EXPECT_EQ(a.Settings.ControlClass, ccOrdinary);
    EXPECT_FALSE(a.Settings.IgnoreEmpty);
    EXPECT_FALSE(a.Settings.CaseInsensitive);
    EXPECT_TRUE(a.Settings.Numeric);
    const TTolerance tolerance = Held(a.Settings.Tolerance);
    EXPECT_TRUE(ExtendedEqual(tolerance.Abs, WordToNumber("2").Value));
    EXPECT_TRUE(ExtendedEqual(tolerance.Rel, WordToNumber("0.5").Value));
    // Each of the table's rows has its key, the same for both forms of a switch.
    for (const TSettingOption& o : SettingOptions())
        EXPECT_EQ(FindSettingOptionByKey(OptionKey(o)), &o) << o.Name;
    EXPECT_EQ(OptionKey(*FindSettingOption("--no-case-insensitive")), "case-insensitive");
    EXPECT_EQ(FindSettingOptionByKey("no-numeric"), nullptr);
}

TEST(Assignment, EachBrokenFileTellsItsPlaceAndWhatWasExpected) {
    TTempDir outside;
    outside.Write("x.txt", "1");
    for (const TBrokenCase& c : kBroken) {
        SCOPED_TRACE(c.What);
        TTempDir dir;
        dir.Write("x.txt", "1");
        std::filesystem::create_directory(dir.Path() / "sub");
        std::error_code linked;
        std::filesystem::create_directory_symlink(outside.Path(), dir.Path() / "ven", linked);
        if (linked && c.Fault == TAssignmentFault::OutsideFolder) continue;  // no links here
        const TAssignmentError e = ReadBroken(dir.Write("zadani.shodovac", c.Content));
        EXPECT_EQ(e.Fault, c.Fault);
        EXPECT_EQ(e.Line, c.Line);
        EXPECT_EQ(e.Column, c.Column);
        EXPECT_EQ(AssignmentErrorText(e, TTextLanguage::English),
                  std::string("zadani.shodovac") + c.English);
        EXPECT_EQ(AssignmentErrorText(e, TTextLanguage::Czech),
                  std::string("zadani.shodovac") + c.Czech);
    }
}

TEST(Assignment, AFileThatCannotBeReadGivesTheSystemsReason) {
    TTempDir dir;
    const std::string missing = Utf8Of(dir.Path() / "zadani.shodovac");
    const TAssignmentError e = ReadBroken(missing);
    EXPECT_EQ(e.Fault, TAssignmentFault::CannotRead);
    EXPECT_EQ(e.Line, 0u);
    EXPECT_NE(e.OsError, 0);
    EXPECT_EQ(AssignmentErrorText(e, TTextLanguage::English),
              WithReason("zadani.shodovac: cannot be read", e.OsError));
    EXPECT_EQ(AssignmentErrorText(e, TTextLanguage::Czech),
              WithReason("zadani.shodovac: nelze přečíst", e.OsError));
    // A folder is no assignment file either.
    EXPECT_EQ(ReadBroken(Utf8Of(dir.Path())).Fault, TAssignmentFault::CannotRead);
}

TEST(Assignment, MarkersInTheFilesOwnTextsStayAsWritten) {
    TTempDir dir;
    const TAssignmentError e =
        ReadBroken(dir.Write("zadani.shodovac", "[[result]]\nname = \"a\"\nfile = \"{key}{n}\"\n"));
    EXPECT_EQ(AssignmentErrorText(e, TTextLanguage::English),
              "zadani.shodovac:3:1: file \"{key}{n}\" not found in the assignment's folder");
}
