// SPDX-License-Identifier: MIT
#include "form/MainForm.h"

#include <algorithm>
#include <array>

namespace {

using I = TControlId;
using K = TControlKind;

// A control of the window itself, and one without items.
constexpr std::optional<TControlId> kWindow{};
constexpr std::span<const std::string_view> kNoItems{};

constexpr std::array<std::string_view, 3> kControlCharsItems{
    "Nejsou oddělovače", "Jsou jednoduché oddělovače", "Jsou násobné oddělovače"};

// The order of creation is the order of the window's fields; a control's
// parent comes before it. After the caption: the items, Default,
// EnabledAtStart, DelimiterFont and the option shown, where they differ from
// their defaults.
constexpr std::array<TFormControl, kControlCount> kControls{{
    {I::edSourceFile, "edSourceFile", K::Edit, kWindow, 8, 24, 529, 21, 0, ""},
    {I::lblSource, "lblSource", K::Label, kWindow, 8, 8, 166, 13, -1,
     "Zdrojový soubor (testovaný soubor)"},
    {I::btnSrcFile, "btnSrcFile", K::Button, kWindow, 536, 24, 89, 21, 1, "Najít soubor ..."},
    {I::btnCompare, "btnCompare", K::Button, kWindow, 8, 264, 97, 25, 2, "Porovnej", kNoItems, true,
     false},
    {I::grpParams, "grpParams", K::GroupBox, kWindow, 8, 296, 409, 121, 3,
     "Parametry načítání souborů"},
    {I::rgControlChars, "rgControlChars", K::RadioGroup, I::grpParams, 8, 16, 177, 89, 0,
     "Kontrolní znaky", kControlCharsItems, false, true, false, "--control"},
    {I::edSingleDelims, "edSingleDelims", K::Edit, I::grpParams, 192, 32, 209, 21, 1, "", kNoItems,
     false, true, true, "--single-delims"},
    {I::edMultiDelims, "edMultiDelims", K::Edit, I::grpParams, 192, 88, 209, 21, 2, "", kNoItems,
     false, true, true, "--multi-delims"},
    {I::lblMultiDelims, "lblMultiDelims", K::Label, I::grpParams, 192, 56, 211, 13, -1,
     "Násobné oddělovače (řetězec = jeden oděl.)"},
    {I::lblSIngleDelims, "lblSIngleDelims", K::Label, I::grpParams, 192, 16, 204, 13, -1,
     "Jednoduché oddělovače (každý = nové sl.)"},
    {I::lblSpace, "lblSpace", K::Label, I::grpParams, 192, 72, 85, 13, -1, "(Pozor na mezeru)"},
    {I::grpCompParams, "grpCompParams", K::GroupBox, kWindow, 424, 296, 201, 121, 4,
     "Parametry porovnávání"},
    {I::cbIgnoreEmpty, "cbIgnoreEmpty", K::CheckBox, I::grpCompParams, 8, 24, 169, 17, 0,
     "Ignorovat prázdná slova", kNoItems, false, true, false, "--no-ignore-empty"},
    {I::cbCaseInsensitive, "cbCaseInsensitive", K::CheckBox, I::grpCompParams, 8, 48, 185, 17, 1,
     "Nerozlišovat malá / velká písmena", kNoItems, false, true, false, "--no-case-insensitive"},
    {I::btnEnd, "btnEnd", K::Button, kWindow, 528, 264, 97, 25, 5, "Konec"},
    {I::memoLog, "memoLog", K::Memo, kWindow, 8, 72, 617, 177, 6, ""},
    {I::lblInformace, "lblInformace", K::Label, kWindow, 8, 56, 47, 13, -1, "Informace"},
    {I::cbNumeric, "cbNumeric", K::CheckBox, I::grpCompParams, 8, 72, 185, 17, 2,
     "Porovnávat numericky", kNoItems, false, true, false, "--no-numeric"},
}};

// The enum indexes the table.
constexpr bool IdsIndexTheTable() {
    for (std::size_t k = 0; k < kControls.size(); ++k)
        if (static_cast<std::size_t>(kControls[k].Id) != k) return false;
    return true;
}
static_assert(IdsIndexTheTable());

// The controls of Parent that take a tab stop, in TabOrder.
std::vector<const TFormControl*> TabStopsOf(std::optional<TControlId> Parent) {
    std::vector<const TFormControl*> stops;
    for (const TFormControl& c : kControls)
        if (c.Parent == Parent && c.TabOrder >= 0) stops.push_back(&c);
    std::stable_sort(stops.begin(), stops.end(), [](const TFormControl* a, const TFormControl* b) {
        return a->TabOrder < b->TabOrder;
    });
    return stops;
}

void AppendTabChain(std::optional<TControlId> Parent, std::vector<TControlId>& Chain) {
    for (const TFormControl* c : TabStopsOf(Parent)) {
        if (c->Kind == TControlKind::GroupBox)
            AppendTabChain(c->Id, Chain);
        else
            Chain.push_back(c->Id);
    }
}

}  // namespace

std::span<const TFormControl> MainFormControls() noexcept {
    return kControls;
}

const TFormControl& FormControl(TControlId Id) noexcept {
    return kControls[static_cast<std::size_t>(Id)];
}

std::vector<TControlId> TabChain() {
    std::vector<TControlId> chain;
    AppendTabChain(std::nullopt, chain);
    return chain;
}
