// SPDX-License-Identifier: MIT
// The main window's form, which every toolkit's window is built from: a wrong
// row or rule here would be wrong in each window at once.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/OpenFileDialog.h"
#include "form/SettingsGesture.h"
#include "form/StartHelp.h"
#include "util/SettingsFields.h"

namespace {

using B = TMouseButton;

struct TPress {
    const char* What;
    TMouseButton Button;
    TShiftState Shift;
    bool Toggles;
};

// Each press as the mouse-down event reports it: the button that went down is
// already among the held ones.
const TPress kPresses[] = {
    {"the gesture", B::mbRight, ssCtrl | ssShift | ssLeft | ssRight, true},
    {"the gesture with Alt", B::mbRight, ssCtrl | ssShift | ssAlt | ssLeft | ssRight, true},
    {"the gesture with the middle button held", B::mbRight,
     ssCtrl | ssShift | ssLeft | ssMiddle | ssRight, true},
    {"the gesture's double press", B::mbRight, ssCtrl | ssShift | ssLeft | ssRight | ssDouble,
     true},
    {"a right press alone", B::mbRight, ssRight, false},
    {"Ctrl+Shift, right press, left button up", B::mbRight, ssCtrl | ssShift | ssRight, false},
    {"left and right without Ctrl", B::mbRight, ssShift | ssLeft | ssRight, false},
    {"left and right without Shift", B::mbRight, ssCtrl | ssLeft | ssRight, false},
    {"a left press while the right is held", B::mbLeft, ssCtrl | ssShift | ssLeft | ssRight, false},
    {"a left press with Ctrl and Shift", B::mbLeft, ssCtrl | ssShift | ssLeft, false},
    {"a middle press with everything held", B::mbMiddle,
     ssCtrl | ssShift | ssAlt | ssLeft | ssRight | ssMiddle, false},
};

}  // namespace

TEST(SettingsGesture, OnlyTheRightPressWithCtrlShiftAndLeftHeldToggles) {
    for (const TPress& p : kPresses)
        EXPECT_EQ(TogglesSettings(p.Button, p.Shift), p.Toggles) << p.What;
}

TEST(SettingsGesture, ShowsFromAnyHeightAndHidesOnlyFromTheShownOne) {
    // From the start: shown, hidden two pixels lower than at start, shown.
    int height = kStartClientHeight;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) seen.push_back(height = ToggledClientHeight(height));
    EXPECT_EQ(seen, (std::vector<int>{420, 296, 420}));
    EXPECT_EQ(ToggledClientHeight(419), 420);
    EXPECT_EQ(ToggledClientHeight(421), 420);
    EXPECT_EQ(ToggledClientHeight(0), 420);
}

TEST(OpenFileDialog, OpensOnTextFilesWithTheirNameAndTakesOnlyExistingFiles) {
    const TOpenDialogSettings& d = kSourceFileDialog;
    EXPECT_EQ(d.FileName, "*.txt");
    EXPECT_EQ(d.Filter, "Textové soubory|*.txt|Všechny soubory|*.*");
    // The filter is whole pairs, and FilterIndex names one of them.
    std::size_t bars = 0;
    for (char c : d.Filter) bars += c == '|';
    EXPECT_EQ(bars % 2, 1U);
    EXPECT_GE(d.FilterIndex, 1);
    EXPECT_LE(static_cast<std::size_t>(d.FilterIndex), (bars + 1) / 2);
    EXPECT_EQ(d.FilterIndex, 1);
    EXPECT_EQ(d.Options, ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing);
    EXPECT_EQ(d.MaxPathLength, 259U);
}

TEST(MainForm, NamesAreUniqueAndParentsAreEarlierGroupBoxes) {
    std::set<std::string_view> names;
    for (const TFormControl& c : MainFormControls()) {
        EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
        EXPECT_EQ(FindFormControl(c.Name), &c);
        if (c.Parent.empty()) continue;
        // A parent is made before its controls.
        EXPECT_TRUE(names.count(c.Parent) == 1) << c.Name;
        const TFormControl* parent = FindFormControl(c.Parent);
        ASSERT_NE(parent, nullptr) << c.Name;
        EXPECT_EQ(parent->Kind, TControlKind::GroupBox) << c.Name;
        EXPECT_LE(c.Left + c.Width, parent->Width) << c.Name;
        EXPECT_LE(c.Top + c.Height, parent->Height) << c.Name;
    }
    EXPECT_EQ(names.size(), 18U);
    EXPECT_EQ(FindFormControl("OpenDialog"), nullptr);
}

TEST(MainForm, TabOrderIsGaplessInEachParentAndTheChainVisitsEveryStopOnce) {
    std::map<std::string_view, std::set<int>> orders;
    std::multiset<std::string_view> stops;
    for (const TFormControl& c : MainFormControls()) {
        // Labels alone take no focus.
        EXPECT_EQ(c.TabOrder < 0, c.Kind == TControlKind::Label) << c.Name;
        if (c.TabOrder < 0) continue;
        EXPECT_TRUE(orders[c.Parent].insert(c.TabOrder).second) << c.Name;
        if (c.Kind != TControlKind::GroupBox) stops.insert(c.Name);
    }
    for (const auto& [parent, taken] : orders)
        EXPECT_EQ(*taken.rbegin() + 1, static_cast<int>(taken.size())) << parent;

    const std::vector<std::string_view> chain = TabChain();
    EXPECT_EQ(std::multiset<std::string_view>(chain.begin(), chain.end()), stops);
    EXPECT_EQ(chain, (std::vector<std::string_view>{
                         "edSourceFile", "btnSrcFile", "btnCompare", "rgControlChars",
                         "edSingleDelims", "edMultiDelims", "cbIgnoreEmpty", "cbCaseInsensitive",
                         "cbNumeric", "btnEnd", "memoLog"}));
}

TEST(MainForm, TheSettingsAreaLiesBelowTheStartAndWithinTheShownHeight) {
    for (const TFormControl& c : MainFormControls()) {
        if (!c.Parent.empty()) continue;
        EXPECT_LE(c.Left + c.Width, kClientWidth) << c.Name;
        if (c.Kind == TControlKind::GroupBox) {
            EXPECT_GE(c.Top, kStartClientHeight) << c.Name;
            EXPECT_GE(c.Top, kSettingsHiddenHeight) << c.Name;
            EXPECT_LE(c.Top + c.Height, kSettingsShownHeight) << c.Name;
        } else {
            EXPECT_LE(c.Top + c.Height, kStartClientHeight) << c.Name;
        }
    }
}

TEST(MainForm, OnlyTheCompareButtonIsDefaultAndDisabledAndOnlyDelimitersUseTheirFont) {
    for (const TFormControl& c : MainFormControls()) {
        const bool compare = c.Name == "btnCompare";
        EXPECT_EQ(c.Default, compare) << c.Name;
        EXPECT_EQ(c.EnabledAtStart, !compare) << c.Name;
        EXPECT_EQ(c.DelimiterFont, c.Name == "edSingleDelims" || c.Name == "edMultiDelims")
            << c.Name;
        EXPECT_EQ(c.Items.empty(), c.Kind != TControlKind::RadioGroup) << c.Name;
        const bool captioned = c.Kind != TControlKind::Edit && c.Kind != TControlKind::Memo;
        EXPECT_EQ(c.Caption.empty(), !captioned) << c.Name;
    }
    const TFormControl* group = FindFormControl("rgControlChars");
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->Items.size(), 3U);
    // The item index is the class it gives.
    EXPECT_EQ(group->Items[static_cast<std::size_t>(ControlCharsIndexOf(ccOrdinary))],
              "Nejsou oddělovače");
    EXPECT_EQ(group->Items[static_cast<std::size_t>(ControlCharsIndexOf(ccSingleDelim))],
              "Jsou jednoduché oddělovače");
    EXPECT_EQ(group->Items[static_cast<std::size_t>(ControlCharsIndexOf(ccMultiDelim))],
              "Jsou násobné oddělovače");
}

TEST(MainForm, CentresOnTheDesktopRoundingTowardZeroAndNeverBelowZero) {
    struct TCase {
        int DesktopWidth, DesktopHeight, Width, Height, Left, Top;
    };
    const TCase cases[] = {
        {1920, 1080, 635, 323, 642, 378},
        {1921, 1081, 636, 324, 642, 378},  // halves of odd differences round down
        {600, 300, 635, 323, 0, 0},        // larger than the desktop
        {635, 323, 635, 323, 0, 0},
    };
    for (const TCase& c : cases) {
        const TFormOrigin at = CentredOrigin(c.DesktopWidth, c.DesktopHeight, c.Width, c.Height);
        EXPECT_EQ(at.Left, c.Left) << c.DesktopWidth;
        EXPECT_EQ(at.Top, c.Top) << c.DesktopWidth;
    }
}

namespace {

// Controls as a window would hold them; a control asked for as another kind
// than the form's table gives it is a fault.
class TFakeControls final : public IFormControls {
public:
    std::map<std::string, std::string, std::less<>> Texts;
    std::map<std::string, int, std::less<>> Items;
    std::map<std::string, bool, std::less<>> Checks;

    std::string Text(std::string_view c) const override {
        Expect(c, TControlKind::Edit);
        return Texts.at(std::string(c));
    }
    void SetText(std::string_view c, const std::string& Bytes) override {
        Expect(c, TControlKind::Edit);
        Texts[std::string(c)] = Bytes;
    }
    int ItemIndex(std::string_view c) const override {
        Expect(c, TControlKind::RadioGroup);
        return Items.at(std::string(c));
    }
    void SetItemIndex(std::string_view c, int Index) override {
        Expect(c, TControlKind::RadioGroup);
        Items[std::string(c)] = Index;
    }
    bool Checked(std::string_view c) const override {
        Expect(c, TControlKind::CheckBox);
        return Checks.at(std::string(c));
    }
    void SetChecked(std::string_view c, bool Checked) override {
        Expect(c, TControlKind::CheckBox);
        Checks[std::string(c)] = Checked;
    }

private:
    static void Expect(std::string_view c, TControlKind Kind) {
        const TFormControl* control = FindFormControl(c);
        ASSERT_NE(control, nullptr) << c;
        EXPECT_EQ(control->Kind, Kind) << c;
    }
};

}  // namespace

TEST(FormSettings, EachShownOptionHasItsOwnControlOfItsKind) {
    std::set<std::string_view> controls;
    for (const TSettingOption& o : SettingOptions()) {
        const std::string_view c = OptionControl(o);
        EXPECT_EQ(c.empty(), o.Kind == TOptionKind::Tolerance) << o.Name;
        if (c.empty()) continue;
        EXPECT_TRUE(controls.insert(c).second) << o.Name;
        const TFormControl* control = FindFormControl(c);
        ASSERT_NE(control, nullptr) << o.Name;
        const TControlKind kind = o.Kind == TOptionKind::Delimiters ? TControlKind::Edit
                                  : o.Kind == TOptionKind::Choice   ? TControlKind::RadioGroup
                                                                    : TControlKind::CheckBox;
        EXPECT_EQ(control->Kind, kind) << o.Name;
    }
    EXPECT_EQ(controls.size(), 6U);
}

TEST(FormSettings, TheDefaultsShowAsAtStartAndEverySettingComesBack) {
    TFakeControls controls;
    ShowFormSettings(controls, TCheckSettings{});
    EXPECT_EQ(controls.Texts,
              (decltype(controls.Texts){{"edSingleDelims", ";"}, {"edMultiDelims", " "}}));
    EXPECT_EQ(controls.Items, (decltype(controls.Items){{"rgControlChars", 2}}));
    EXPECT_EQ(controls.Checks,
              (decltype(controls.Checks){
                  {"cbIgnoreEmpty", true}, {"cbCaseInsensitive", true}, {"cbNumeric", true}}));
    EXPECT_EQ(ChangedFields(ReadFormSettings(controls), TCheckSettings{}), "");

    // Every shown field away from its default, one at a time.
    for (const TFlipCase& c : kFlipCases) {
        const TSettingOption* o = FindSettingOption(c.Name);
        ASSERT_NE(o, nullptr) << c.Name;
        if (OptionControl(*o).empty()) continue;
        TCheckSettings flipped;
        ApplyOption(*o, flipped, c.Value);
        ShowFormSettings(controls, flipped);
        EXPECT_EQ(ChangedFields(ReadFormSettings(controls), flipped), "") << c.Name;
    }
}

TEST(FormSettings, NoChosenControlCharacterItemReadsAsMultipleDelimiters) {
    TFakeControls controls;
    ShowFormSettings(controls, TCheckSettings{});
    controls.Items["rgControlChars"] = 0;
    EXPECT_EQ(ReadFormSettings(controls).ControlClass, ccOrdinary);
    controls.Items["rgControlChars"] = -1;
    EXPECT_EQ(ReadFormSettings(controls).ControlClass, ccMultiDelim);
}

TEST(StartHelp, HelpWinsAnywhereThenVersionElseTheWindow) {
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
