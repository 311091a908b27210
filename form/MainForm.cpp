// SPDX-License-Identifier: MIT
#include "form/MainForm.h"

#include <algorithm>

namespace {

using mainform::kControls;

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

std::vector<TControlId> TabChain() {
    std::vector<TControlId> chain;
    AppendTabChain(std::nullopt, chain);
    return chain;
}
