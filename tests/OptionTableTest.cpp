// SPDX-License-Identifier: MIT
// The option table: every front end binds, shows and checks the options
// through it, so a wrong row would be wrong everywhere at once.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "run/OptionTable.h"
#include "util/Held.h"
#include "util/SettingsFields.h"

TEST(OptionTable, NamesAreUniqueAndEachRowSetsOneFieldOfItsKind) {
    std::set<std::string_view> names;
    for (const TSettingOption& o : SettingOptions()) {
        EXPECT_TRUE(names.insert(o.Name).second) << o.Name;
        EXPECT_EQ(o.Name.substr(0, 2), "--") << o.Name;
        const int fields = (o.Delimiters != nullptr) + (o.Class != nullptr) +
                           (o.Switch != nullptr) + (o.Bound != nullptr);
        EXPECT_EQ(fields, 1) << o.Name;
        const bool ofItsKind = o.Kind == TOptionKind::Delimiters ? o.Delimiters != nullptr
                               : o.Kind == TOptionKind::Choice   ? o.Class != nullptr
                               : o.Kind == TOptionKind::Switch   ? o.Switch != nullptr
                                                                 : o.Bound != nullptr;
        EXPECT_TRUE(ofItsKind) << o.Name;
        // A switch takes no value; everything else does.
        EXPECT_EQ(o.ValueName.empty(), o.Kind == TOptionKind::Switch) << o.Name;
        // ... and has a positive form, which turns it back on.
        EXPECT_EQ(o.OnText.empty(), o.Kind != TOptionKind::Switch) << o.Name;
        EXPECT_EQ(FindSettingOption(o.Name), &o);
    }
    EXPECT_EQ(FindSettingOption("--numeric"), nullptr);
    EXPECT_EQ(FindSettingOption("--no-numeric=1"), nullptr);
}

TEST(OptionTable, EachOptionChangesItsOwnFieldAndNoOther) {
    // A set, so several cases for one option count once in the size compared at the end.
    std::set<std::string_view> covered;
    for (const TFlipCase& c : kFlipCases) {
        const TSettingOption* o = FindSettingOption(c.Name);
        ASSERT_NE(o, nullptr) << c.Name;
        covered.insert(o->Name);
        // Fresh settings for each case, or the change made by an earlier case would show up in
        // this one.
        TCheckSettings s;
        ApplyOption(*o, s, c.Value);
        EXPECT_EQ(ChangedFields(TCheckSettings{}, s), c.Fields) << c.Name;
    }
    // A row without a case here would go unchecked.
    EXPECT_EQ(covered.size(), SettingOptions().size());
}

TEST(OptionTable, ValuesAreReadAsTheSettingsReadThemAndBadOnesNameTheOption) {
    TCheckSettings s;
    ApplyOption(*FindSettingOption("--single-delims"), s, "čš");
    EXPECT_EQ(s.SingleDelims, "\xE8\x9A");  // Windows-1250
    ApplyOption(*FindSettingOption("--control"), s, "single");
    EXPECT_EQ(s.ControlClass, ccSingleDelim);
    ApplyOption(*FindSettingOption("--abs-tol"), s, "1,5");
    ApplyOption(*FindSettingOption("--rel-tol"), s, "2");
    const TTolerance tolerance = Held(s.Tolerance);
    EXPECT_TRUE(ExtendedEqual(tolerance.Abs, WordToNumber("1.5").Value));
    EXPECT_TRUE(ExtendedEqual(tolerance.Rel, WordToNumber("2").Value));

    const struct {
        const char* Name;
        const char* Value;
        const char* Message;
    } bad[] = {
        {"--control", "many", "--control takes ordinary, single or multi, not 'many'"},
        {"--multi-delims", "☃", "--multi-delims: '☃' holds a character that Windows-1250 lacks"},
        {"--rel-tol", "-1", "--rel-tol takes a number that is not negative, not '-1'"},
    };
    for (const auto& c : bad) {
        TCheckSettings untouched;
        try {
            ApplyOption(*FindSettingOption(c.Name), untouched, c.Value);
            ADD_FAILURE() << c.Name << " took " << c.Value;
        } catch (const ESettingValue& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        EXPECT_EQ(ChangedFields(TCheckSettings{}, untouched), "") << c.Name;
    }
}

TEST(OptionTable, ToleranceNeedsTheNumericComparisonAndTheMessageNamesWhatWasGiven) {
    TCheckSettings numeric;
    TCheckSettings text;
    // The only difference between the two objects. The other keeps the defaults, under which the
    // tolerance rows have to pass.
    text.Numeric = false;
    for (const TSettingOption& o : SettingOptions()) {
        EXPECT_NO_THROW(CheckOptionRule(o, numeric, o.Name)) << o.Name;
        if (o.Kind != TOptionKind::Tolerance) {
            EXPECT_NO_THROW(CheckOptionRule(o, text, o.Name)) << o.Name;
            continue;
        }
        EXPECT_EQ(o.Needs, &TCheckSettings::Numeric);
        // The message starts with the name the caller passes in, not the row's own, so a tolerance
        // given as "float_tolerance" is reported under that name.
        for (const std::string_view given : {o.Name, std::string_view("float_tolerance")}) {
            try {
                CheckOptionRule(o, text, given);
                ADD_FAILURE() << o.Name << " went with --no-numeric";
            } catch (const ESettingValue& e) {
                EXPECT_EQ(e.what(),
                          std::string(given) + " compares numbers: it cannot go with --no-numeric");
            }
        }
    }
    EXPECT_EQ(ToleranceOption(&TTolerance::Abs).Name, "--abs-tol");
    EXPECT_EQ(SwitchOption(&TCheckSettings::Numeric).Name, "--no-numeric");
}

TEST(OptionTable, HelpShowsEachOptionWithTheDefaultOfTheSettingsType) {
    std::string help;
    // Joined in table order, so moving a row fails the comparison just as a changed default or
    // wording does.
    for (const TSettingOption& o : SettingOptions()) help += o.Usage() + " | " + o.Help() + '\n';
    EXPECT_EQ(
        help,
        "--single-delims STR | single delimiters: each one starts a new word (default \";\")\n"
        "--multi-delims STR | multiple delimiters: a run separates once (default \" \")\n"
        "--control ordinary|single|multi | class of control bytes, line ends included "
        "(default multi)\n"
        "--no-ignore-empty | empty words take part in the comparison\n"
        "--no-case-insensitive | letter case counts\n"
        "--no-numeric | words are not compared as numbers\n"
        "--abs-tol E | numbers count as equal when |tested - reference| <= E\n"
        "--rel-tol E | ... or when |tested - reference| <= E * |reference|\n");
}

TEST(OptionTable, TheChoicesItemsGiveTheClassesAndBack) {
    // Only the round trip from class to index and back is fixed here, not the index numbers
    // themselves.
    for (const TCharClass c : {ccOrdinary, ccSingleDelim, ccMultiDelim})
        EXPECT_EQ(GetControlCharMode(ControlCharsIndexOf(c)), c);
}
