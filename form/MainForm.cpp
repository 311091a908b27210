// SPDX-License-Identifier: MIT
#include "form/MainForm.h"

#include <algorithm>
#include <array>

namespace {

using K = TControlKind;

// An item's position is its index in the radio group: 0 is the first text, 2 the last. Reordering
// the texts would change which mode a choice stands for.
constexpr std::array<std::string_view, 3> kControlCharsItems{
    "Nejsou oddělovače", "Jsou jednoduché oddělovače", "Jsou násobné oddělovače"};

// The order of creation is the order of the window's fields; a control's
// parent comes before it. After the caption: the items, Default,
// EnabledAtStart, DelimiterFont, where they differ from their defaults.
constexpr std::array<TFormControl, 18> kControls{{
    {"edSourceFile", K::Edit, "", 8, 24, 529, 21, 0, ""},
    {"lblSource", K::Label, "", 8, 8, 166, 13, -1, "Zdrojový soubor (testovaný soubor)"},
    {"btnSrcFile", K::Button, "", 536, 24, 89, 21, 1, "Najít soubor ..."},
    {"btnCompare", K::Button, "", 8, 264, 97, 25, 2, "Porovnej", {}, true, false},
    {"grpParams", K::GroupBox, "", 8, 296, 409, 121, 3, "Parametry načítání souborů"},
    {"rgControlChars", K::RadioGroup, "grpParams", 8, 16, 177, 89, 0, "Kontrolní znaky",
     kControlCharsItems},
    {"edSingleDelims", K::Edit, "grpParams", 192, 32, 209, 21, 1, "", {}, false, true, true},
    {"edMultiDelims", K::Edit, "grpParams", 192, 88, 209, 21, 2, "", {}, false, true, true},
    {"lblMultiDelims", K::Label, "grpParams", 192, 56, 211, 13, -1,
     "Násobné oddělovače (řetězec = jeden oděl.)"},
    {"lblSIngleDelims", K::Label, "grpParams", 192, 16, 204, 13, -1,
     "Jednoduché oddělovače (každý = nové sl.)"},
    {"lblSpace", K::Label, "grpParams", 192, 72, 85, 13, -1, "(Pozor na mezeru)"},
    {"grpCompParams", K::GroupBox, "", 424, 296, 201, 121, 4, "Parametry porovnávání"},
    {"cbIgnoreEmpty", K::CheckBox, "grpCompParams", 8, 24, 169, 17, 0, "Ignorovat prázdná slova"},
    {"cbCaseInsensitive", K::CheckBox, "grpCompParams", 8, 48, 185, 17, 1,
     "Nerozlišovat malá / velká písmena"},
    {"btnEnd", K::Button, "", 528, 264, 97, 25, 5, "Konec"},
    {"memoLog", K::Memo, "", 8, 72, 617, 177, 6, ""},
    {"lblInformace", K::Label, "", 8, 56, 47, 13, -1, "Informace"},
    {"cbNumeric", K::CheckBox, "grpCompParams", 8, 72, 185, 17, 2, "Porovnávat numericky"},
}};

// The controls of Parent that take a tab stop, in TabOrder.
std::vector<const TFormControl*> TabStopsOf(std::string_view Parent) {
    // An empty Parent selects the controls placed directly on the window. A TabOrder of -1, as the
    // labels have, keeps a control out.
    std::vector<const TFormControl*> stops;
    for (const TFormControl& c : kControls)
        if (c.Parent == Parent && c.TabOrder >= 0) stops.push_back(&c);
    // The table is already in tab order within each parent, so this matters once a field's place
    // and its TabOrder differ. Equal values keep table order.
    std::stable_sort(stops.begin(), stops.end(), [](const TFormControl* a, const TFormControl* b) {
        return a->TabOrder < b->TabOrder;
    });
    return stops;
}

// Walks depth first: a group box adds no name itself, but its children take its place. After
// btnCompare (2), grpParams (3) contributes rgControlChars, edSingleDelims and edMultiDelims
// before grpCompParams (4) is entered. A group box needs a non-empty name, since an empty one at
// the top level would recurse without end.
void AppendTabChain(std::string_view Parent, std::vector<std::string_view>& Chain) {
    for (const TFormControl* c : TabStopsOf(Parent)) {
        if (c->Kind == TControlKind::GroupBox)
            AppendTabChain(c->Name, Chain);
        else
            Chain.push_back(c->Name);
    }
}

}  // namespace

// The span views the static table, so it stays valid while the program runs.
std::span<const TFormControl> MainFormControls() noexcept {
    return kControls;
}

// The match is exact, including case: lblSIngleDelims is found only with its capital I. An unknown
// name gives null, which callers must check.
const TFormControl* FindFormControl(std::string_view Name) noexcept {
    const auto* found = std::find_if(kControls.begin(), kControls.end(),
                                     [Name](const TFormControl& c) { return c.Name == Name; });
    return found != kControls.end() ? found : nullptr;
}

// Starting from the empty parent gives eleven names, from edSourceFile to memoLog. btnCompare is
// among them although it starts disabled, as only TabOrder and Kind are consulted.
std::vector<std::string_view> TabChain() {
    std::vector<std::string_view> chain;
    AppendTabChain("", chain);
    return chain;
}
