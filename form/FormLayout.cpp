// SPDX-License-Identifier: MIT
#include "form/FormLayout.h"

#include <algorithm>
#include <array>

namespace {

// A radio group's items start this far right of its frame and end two
// pixels short of its right edge.
constexpr int kItemInset = 8;
constexpr int kItemShortfall = 10;

constexpr std::array<std::string_view, 6> kSansFaces{
    kWindowFont.Face, "Microsoft Sans Serif", "Tahoma", "Liberation Sans", "Arial", "DejaVu Sans"};
constexpr std::array<std::string_view, 4> kFixedFaces{kDelimiterFont.Face, "Courier New",
                                                      "Liberation Mono", "DejaVu Sans Mono"};

// The room of a control's own caption, in design pixels; 0: it has none.
int OwnRoom(const TFormControl& c, const TCaptionPadding& Padding) {
    switch (c.Kind) {
        case TControlKind::Label:
            return c.Width;  // the table gives a label its text's width
        case TControlKind::Button:
            return c.Width - Padding.Button;
        case TControlKind::CheckBox:
            return c.Width - Padding.CheckBox;
        case TControlKind::GroupBox:
        case TControlKind::RadioGroup:
            return c.Width - kFrameCaptionPadding;
        case TControlKind::Edit:
        case TControlKind::Memo:
            break;
    }
    return 0;
}

}  // namespace

TFormRect WindowPlace(const TFormControl& Control, int Dpi) noexcept {
    int left = Control.Left;
    int top = Control.Top;
    if (Control.Parent) {
        const TFormControl& parent = FormControl(*Control.Parent);
        left += parent.Left;
        top += parent.Top;
    }
    return {ScaledPx(left, Dpi), ScaledPx(top, Dpi), ScaledPx(Control.Width, Dpi),
            ScaledPx(Control.Height, Dpi)};
}

TFormRect RadioItemPlace(int Width, int Height, int CaptionHeight, int Count, int Index,
                         int Dpi) noexcept {
    const int room = std::max(ScaledPx(Height, Dpi) - CaptionHeight - ScaledPx(5, Dpi), 0);
    const int itemHeight = Count > 0 ? room / Count : 0;
    const int top = CaptionHeight + ScaledPx(1, Dpi) + (Count > 0 ? (room % Count) / 2 : 0);
    return {ScaledPx(kItemInset, Dpi), top + Index * itemHeight,
            ScaledPx(Width - kItemShortfall, Dpi), itemHeight};
}

std::vector<TCaptionRoom> CaptionRooms(const TCaptionPadding& Padding, int Dpi) {
    std::vector<TCaptionRoom> rooms;
    for (const TFormControl& c : MainFormControls()) {
        const int own = OwnRoom(c, Padding);
        if (own > 0) rooms.push_back({c.Caption, ScaledPx(own, Dpi)});
        for (const std::string_view item : c.Items)
            rooms.push_back({item, ScaledPx(c.Width - kItemShortfall - Padding.RadioButton, Dpi)});
    }
    return rooms;
}

int FittingStretch(std::span<const TCaptionRoom> Rooms, const TMeasureText& Measure) {
    for (int stretch = 100; stretch > kNarrowestStretch; --stretch) {
        const bool fits = std::all_of(Rooms.begin(), Rooms.end(), [&](const TCaptionRoom& r) {
            return r.Text.empty() || r.Width <= 0 || Measure(r.Text, stretch) <= r.Width;
        });
        if (fits) return stretch;
    }
    return kNarrowestStretch;
}

std::span<const std::string_view> FontFaces(const TFormFont& Font) noexcept {
    if (Font.FixedPitch) return kFixedFaces;
    return kSansFaces;
}
