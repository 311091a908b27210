// SPDX-License-Identifier: MIT
// The main window's form, which every toolkit's window is built from: a wrong
// row or rule here would be wrong in each window at once.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "form/FormLayout.h"
#include "form/FormSettings.h"
#include "form/MainForm.h"
#include "form/OpenFileDialog.h"
#include "form/ReportView.h"
#include "form/SettingsGesture.h"
#include "util/SettingsFields.h"

namespace {

using B = TMouseButton;
using I = TControlId;

// One press and the answer expected for it. Button stands apart from Shift because the held set
// cannot say which button went down last: the gesture and "a left press while the right is held"
// carry the same set.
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

// Each place a window has, and what it was given, in order.
class TRecordingView final : public IReportView {
public:
    std::vector<std::string> Shown;
    void LogLine(const std::string& Text) override { Shown.push_back("log: " + Text); }
    void ErrorBox(const std::string& Text) override { Shown.push_back("error: " + Text); }
    void InformationBox(const std::string& Text) override {
        Shown.push_back("information: " + Text);
    }
    void FailureBox(const std::string& Text) override { Shown.push_back("failure: " + Text); }
};

}  // namespace

// The rule asks for a right press with at least Ctrl, Shift and the left button held. Anything
// more, such as Alt, the middle button or a double press, does not spoil it, so comparing the
// whole set for equality would break three rows.
TEST(SettingsGesture, OnlyTheRightPressWithCtrlShiftAndLeftHeldToggles) {
    for (const TPress& p : kPresses)
        EXPECT_EQ(TogglesSettings(p.Button, p.Shift), p.Toggles) << p.What;
}

TEST(SettingsGesture, ShowsFromAnyHeightAndHidesOnlyFromTheShownOne) {
    // From the start: shown, hidden two pixels lower than at start, shown.
    int height = kStartClientHeight;
    std::vector<int> seen;
    // Each result is the next call's input, so the three rounds follow one window through three
    // gestures.
    for (int i = 0; i < 3; ++i) seen.push_back(height = ToggledClientHeight(height));
    EXPECT_EQ(seen, (std::vector<int>{420, 296, 420}));
    // Only the exact shown height hides the settings. One pixel less or more, as after a resize,
    // leads back to 420 rather than to 296.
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
    // Captions and patterns alternate between bars, so two pairs have three bars, and (3 + 1) / 2
    // gives the number of pairs. An even number of bars would mean a caption without its pattern.
    for (char c : d.Filter) bars += c == '|';
    EXPECT_EQ(bars % 2, 1U);
    EXPECT_GE(d.FilterIndex, 1);
    // FilterIndex counts from 1, so the number of pairs is itself a valid index and 0 is not.
    EXPECT_LE(static_cast<std::size_t>(d.FilterIndex), (bars + 1) / 2);
    EXPECT_EQ(d.FilterIndex, 1);
    EXPECT_EQ(d.Options, ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing);
    EXPECT_EQ(d.MaxPathLength, 259U);
}

TEST(MainForm, IdsIndexTheTableAndParentsAreEarlierGroupBoxes) {
    std::set<std::string_view> names;
    std::size_t k = 0;
    for (const TFormControl& c : MainFormControls()) {
        EXPECT_EQ(static_cast<std::size_t>(c.Id), k++) << c.Name;
        EXPECT_EQ(&FormControl(c.Id), &c);
        EXPECT_TRUE(names.insert(c.Name).second) << c.Name;
        if (!c.Parent) continue;
        // A parent is made before its controls.
        EXPECT_LT(*c.Parent, c.Id) << c.Name;
        const TFormControl& parent = FormControl(*c.Parent);
        EXPECT_EQ(parent.Kind, TControlKind::GroupBox) << c.Name;
        EXPECT_LE(c.Left + c.Width, parent.Width) << c.Name;
        EXPECT_LE(c.Top + c.Height, parent.Height) << c.Name;
    }
    EXPECT_EQ(names.size(), kControlCount);
    EXPECT_EQ(FormControl(I::btnCompare).Name, "btnCompare");
    EXPECT_EQ(FormControl(I::cbNumeric).Name, "cbNumeric");
}

TEST(MainForm, TabOrderIsGaplessInEachParentAndTheChainVisitsEveryStopOnce) {
    std::map<std::optional<TControlId>, std::set<int>> orders;
    std::multiset<std::string_view> stops;
    for (const TFormControl& c : MainFormControls()) {
        // Labels alone take no focus.
        EXPECT_EQ(c.TabOrder < 0, c.Kind == TControlKind::Label) << c.Name;
        if (c.TabOrder < 0) continue;
        EXPECT_TRUE(orders[c.Parent].insert(c.TabOrder).second) << c.Name;
        if (c.Kind != TControlKind::GroupBox) stops.insert(c.Name);
    }
    for (const auto& [parent, taken] : orders)
        EXPECT_EQ(*taken.rbegin() + 1, static_cast<int>(taken.size()));

    std::vector<std::string_view> chain;
    for (const TControlId id : TabChain()) chain.push_back(FormControl(id).Name);
    EXPECT_EQ(std::multiset<std::string_view>(chain.begin(), chain.end()), stops);
    EXPECT_EQ(chain, (std::vector<std::string_view>{
                         "edSourceFile", "btnSrcFile", "btnCompare", "rgControlChars",
                         "edSingleDelims", "edMultiDelims", "cbIgnoreEmpty", "cbCaseInsensitive",
                         "cbNumeric", "btnEnd", "memoLog"}));
}

TEST(MainForm, TheSettingsAreaLiesBelowTheStartAndWithinTheShownHeight) {
    for (const TFormControl& c : MainFormControls()) {
        if (c.Parent) continue;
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
        const bool compare = c.Id == I::btnCompare;
        EXPECT_EQ(c.Default, compare) << c.Name;
        EXPECT_EQ(c.EnabledAtStart, !compare) << c.Name;
        EXPECT_EQ(c.DelimiterFont, c.Id == I::edSingleDelims || c.Id == I::edMultiDelims) << c.Name;
        EXPECT_EQ(c.Items.empty(), c.Kind != TControlKind::RadioGroup) << c.Name;
        const bool captioned = c.Kind != TControlKind::Edit && c.Kind != TControlKind::Memo;
        EXPECT_EQ(c.Caption.empty(), !captioned) << c.Name;
    }
    const TFormControl& group = FormControl(I::rgControlChars);
    ASSERT_EQ(group.Items.size(), 3U);
    // The item index is the class it gives.
    EXPECT_EQ(group.Items[static_cast<std::size_t>(ControlCharsIndexOf(ccOrdinary))],
              "Nejsou oddělovače");
    EXPECT_EQ(group.Items[static_cast<std::size_t>(ControlCharsIndexOf(ccSingleDelim))],
              "Jsou jednoduché oddělovače");
    EXPECT_EQ(group.Items[static_cast<std::size_t>(ControlCharsIndexOf(ccMultiDelim))],
              "Jsou násobné oddělovače");
}

TEST(MainForm, CentresOnTheDesktopRoundingTowardZeroAndNeverBelowZero) {
    struct TCase {
        int DesktopWidth, DesktopHeight, Width, Height, Left, Top;
    };
    // In the first row (1920 - 635) / 2 is 642.5 and gives 642. Halving each size first would give
    // 960 - 317 = 643, so the difference has to be taken before the division. In the third, 600 -
    // 635 is negative and the origin stays at 0.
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

TEST(FormLayout, ScalesToTheNearestPixelAHalfAwayFromZero) {
    struct TCase {
        int Design, Dpi, Px;
    };
    const TCase cases[] = {
        {629, 96, 629}, {0, 144, 0},   {8, 120, 10},  {1, 144, 2},  // 1.5 rounds up
        {5, 120, 6},    {3, 120, 4},                                // 3.75
        {89, 144, 134}, {-1, 144, -2}, {-3, 120, -4}, {629, 192, 1258},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScaledPx(c.Design, c.Dpi), c.Px) << c.Design << " at " << c.Dpi;
}

TEST(FormLayout, AGroupBoxsControlsArePlacedFromTheWindowsCorner) {
    EXPECT_EQ(WindowPlace(FormControl(I::btnCompare), 96), (TFormRect{8, 264, 97, 25}));
    // cbNumeric lies at 8, 72 in grpCompParams at 424, 296.
    EXPECT_EQ(WindowPlace(FormControl(I::cbNumeric), 96), (TFormRect{432, 368, 185, 17}));
    EXPECT_EQ(WindowPlace(FormControl(I::cbNumeric), 144), (TFormRect{648, 552, 278, 26}));
}

TEST(FormLayout, RadioItemsShareTheHeightBelowTheCaptionEvenly) {
    struct TCase {
        int Dpi, Caption, Index;
        TFormRect Place;
    };
    // rgControlChars: 177 × 89.
    const TCase cases[] = {
        // 89 - 13 - 5 = 71: three items of 23, half the two pixels left over above.
        {96, 13, 0, {8, 15, 167, 23}},
        {96, 13, 2, {8, 61, 167, 23}},
        // 134 - 20 - 8 = 106: items of 35, below a caption of 20 and 2 pixels.
        {144, 20, 0, {12, 22, 251, 35}},
        {144, 20, 1, {12, 57, 251, 35}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RadioItemPlace(177, 89, c.Caption, 3, c.Index, c.Dpi), c.Place)
            << c.Dpi << " item " << c.Index;
    // A caption higher than the group leaves the items no height, not a negative one.
    EXPECT_EQ(RadioItemPlace(177, 20, 30, 3, 1, 96).Height, 0);
}

TEST(FormLayout, EveryCaptionHasTheRoomItsControlLeavesIt) {
    const std::vector<TCaptionRoom> rooms = CaptionRooms(kClassicPadding, 96);
    std::map<std::string_view, int> room;
    for (const TCaptionRoom& r : rooms) room[r.Text] = r.Width;
    // Labels, buttons, check boxes, the three frames and the radio items.
    EXPECT_EQ(rooms.size(), 17U);
    EXPECT_EQ(room["Informace"], 47);                    // a label: the table's width
    EXPECT_EQ(room["Porovnej"], 97 - 8);                 // a button's edges
    EXPECT_EQ(room["Porovnávat numericky"], 185 - 20);   // a check mark and its gap
    EXPECT_EQ(room["Parametry porovnávání"], 201 - 16);  // a frame's corners
    EXPECT_EQ(room["Kontrolní znaky"], 177 - 16);
    EXPECT_EQ(room["Jsou násobné oddělovače"], 177 - 10 - 20);  // an item inset in its group
    EXPECT_EQ(CaptionRooms(kClassicPadding, 192).front().Width, 2 * rooms.front().Width);
}

TEST(FormLayout, TheFontIsCondensedToTheWidestStretchAtWhichEveryCaptionFits) {
    // Each character one pixel wide at 100 %.
    const TMeasureText measure = [](std::string_view Text, int Stretch) {
        return static_cast<int>(Text.size()) * Stretch / 100;
    };
    struct TCase {
        const char* What;
        std::vector<TCaptionRoom> Rooms;
        int Stretch;
    };
    const TCase cases[] = {
        {"all fit", {{"abcd", 4}, {"ab", 10}}, 100},
        {"ten in nine", {{"abcdefghij", 9}, {"ab", 10}}, 99},
        {"ten in eight", {{"abcdefghij", 8}}, 89},
        {"ten in seven", {{"abcdefghij", 7}}, 79},
        {"never", {{"abcdefghij", 5}}, kNarrowestStretch},
        {"an empty caption and one without room are not looked at",
         {{"", 0}, {"abcdefghij", 0}, {"ab", 2}},
         100},
    };
    for (const TCase& c : cases) EXPECT_EQ(FittingStretch(c.Rooms, measure), c.Stretch) << c.What;
}

TEST(FormLayout, FontsAreAskedForByTheDesignsFaceFirstThenStandInsOfTheirKind) {
    const auto window = FontFaces(kWindowFont);
    const auto delimiter = FontFaces(kDelimiterFont);
    ASSERT_GE(window.size(), 2U);
    ASSERT_GE(delimiter.size(), 2U);
    EXPECT_EQ(window.front(), "MS Sans Serif");
    EXPECT_EQ(delimiter.front(), "Courier");
    EXPECT_NE(std::find(window.begin(), window.end(), "DejaVu Sans"), window.end());
    EXPECT_NE(std::find(delimiter.begin(), delimiter.end(), "DejaVu Sans Mono"), delimiter.end());
    EXPECT_EQ(std::find(window.begin(), window.end(), "Courier New"), window.end());
}

TEST(FormSettings, EachShownOptionHasItsOwnControlOfItsKind) {
    std::set<std::string_view> options;
    for (const TFormControl& c : MainFormControls()) {
        if (c.Option.empty()) continue;
        const TSettingOption* o = ShownOption(c);
        ASSERT_NE(o, nullptr) << c.Name << " names " << c.Option;
        EXPECT_TRUE(options.insert(o->Name).second) << c.Name;
        const TControlKind kind = o->Kind == TOptionKind::Delimiters ? TControlKind::Edit
                                  : o->Kind == TOptionKind::Choice   ? TControlKind::RadioGroup
                                                                     : TControlKind::CheckBox;
        EXPECT_NE(o->Kind, TOptionKind::Tolerance) << c.Name;
        EXPECT_EQ(c.Kind, kind) << c.Name;
    }
    // Every option but the tolerances, which the window does not show.
    for (const TSettingOption& o : SettingOptions())
        EXPECT_EQ(options.count(o.Name) == 1, o.Kind != TOptionKind::Tolerance) << o.Name;
}

TEST(FormSettings, TheDefaultsShowAsAtStartAndEverySettingComesBack) {
    const TFormValues shown = ShowFormSettings(TCheckSettings{});
    TFormValues expected;
    expected[I::edSingleDelims].Text = ";";
    expected[I::edMultiDelims].Text = " ";
    expected[I::rgControlChars].ItemIndex = 2;
    expected[I::cbIgnoreEmpty].Checked = true;
    expected[I::cbCaseInsensitive].Checked = true;
    expected[I::cbNumeric].Checked = true;
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(ChangedFields(ReadFormSettings(shown), TCheckSettings{}), "");

    // Every shown field away from its default, one at a time.
    for (const TFlipCase& c : kFlipCases) {
        const TSettingOption* o = FindSettingOption(c.Name);
        ASSERT_NE(o, nullptr) << c.Name;
        if (o->Kind == TOptionKind::Tolerance) continue;
        TCheckSettings flipped;
        ApplyOption(*o, flipped, c.Value);
        EXPECT_EQ(ChangedFields(ReadFormSettings(ShowFormSettings(flipped)), flipped), "")
            << c.Name;
    }
}

TEST(FormSettings, WhatNoControlShowsComesFromTheHiddenSettings) {
    TCheckSettings hidden;
    hidden.Tolerance = TTolerance{};
    hidden.SingleDelims = "#";
    const TFormValues values = ShowFormSettings(TCheckSettings{});
    const TCheckSettings read = ReadFormSettings(values, hidden);
    EXPECT_TRUE(read.Tolerance.has_value());
    EXPECT_EQ(read.SingleDelims, ";");  // the control's, not the hidden one
    EXPECT_FALSE(ReadFormSettings(values).Tolerance.has_value());
}

TEST(FormSettings, NoChosenControlCharacterItemReadsAsMultipleDelimiters) {
    TFormValues values = ShowFormSettings(TCheckSettings{});
    values[I::rgControlChars].ItemIndex = 0;
    EXPECT_EQ(ReadFormSettings(values).ControlClass, ccOrdinary);
    values[I::rgControlChars].ItemIndex = -1;
    EXPECT_EQ(ReadFormSettings(values).ControlClass, ccMultiDelim);
}

TEST(ReportView, EachMessageGoesToItsPlaceAndTheCommandLinesWarningNowhere) {
    TRunReport matched;
    matched.End = TRunEnd::Compared;
    matched.Path = "a.txt";
    matched.Words = 2;
    matched.References = {{"Řešení 1", {}, true}};
    matched.Matches = 1;
    matched.Warnings.TestedChanged = true;
    TRunReport none;
    TRunReport overflow = matched;
    overflow.End = TRunEnd::Overflow;
    struct TCase {
        const char* What;
        const TRunReport& Report;
        std::vector<std::string> Shown;
    };
    const TCase cases[] = {
        {"a match, the file changed while read",
         matched,
         {"log: [stamp] Načten soubor a.txt (2 prvků)",
          "log: Testovaný soubor se shoduje s výsledkem \"Řešení 1\"",
          "information: Testovaný soubor odpovídá 1 správnému výsledku"}},
        {"no results",
         none,
         {"error: Chyba: Seznam správný výsledků je prázdný!",
          "error: Testovaný soubor neodpovídá žádnému správnému výsledku!"}},
        {"an overflow",
         overflow,
         {"log: [stamp] Načten soubor a.txt (2 prvků)",
          "log: Testovaný soubor se shoduje s výsledkem \"Řešení 1\"",
          "failure: Floating point overflow"}},
    };
    for (const TCase& c : cases) {
        TRecordingView view;
        ShowReport(c.Report, "stamp", view);
        EXPECT_EQ(view.Shown, c.Shown) << c.What;
    }
}
