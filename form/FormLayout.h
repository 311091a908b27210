// SPDX-License-Identifier: MIT
#pragma once
// The layout rules of the main window that every toolkit's window follows:
// the places of the controls at a DPI, the items of a radio group, the room a
// caption has in its control, the fitting of the captions by a condensed
// font, and the faces tried for a font. The toolkit only measures texts and
// moves its widgets.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "form/MainForm.h"

/// A place and size in pixels.
struct TFormRect {
    int Left, Top, Width, Height;
    bool operator==(const TFormRect&) const = default;
};

/// The pixels per inch of the design, in which the table's places are given.
inline constexpr int kDesignDpi = 96;

/// Design pixels (96 per inch) as pixels at Dpi, rounded to the nearest, a
/// half away from zero (as Windows' MulDiv).
[[nodiscard]] constexpr int ScaledPx(int Design, int Dpi) noexcept {
    const long long product = static_cast<long long>(Design) * Dpi;
    return static_cast<int>(product >= 0 ? (product + 48) / 96 : (product - 48) / 96);
}

/// Control's place within the window's client area at Dpi, a group box's
/// controls counted from the window's corner (its parent's place added).
[[nodiscard]] TFormRect WindowPlace(const TFormControl& Control, int Dpi) noexcept;

/// The place of item Index of Count in a radio group of design size Width ×
/// Height, at Dpi, within the group: the items share the height below the
/// caption (CaptionHeight pixels at Dpi) evenly, inset from the frame.
[[nodiscard]] TFormRect RadioItemPlace(int Width, int Height, int CaptionHeight, int Count,
                                       int Index, int Dpi) noexcept;

/// What a control takes of its width besides its caption, in design pixels,
/// where the toolkit draws it: a push button's edges, a check box's mark and
/// its gap, a radio button's circle and its gap.
struct TCaptionPadding {
    int Button, CheckBox, RadioButton;
};
/// The padding of Windows' classic controls.
inline constexpr TCaptionPadding kClassicPadding{8, 20, 20};
/// What a frame's corners take of a group box's width beside its caption.
inline constexpr int kFrameCaptionPadding = 16;

/// A caption and the width it may take, in pixels at the DPI it was made for.
struct TCaptionRoom {
    std::string_view Text;
    int Width;
};
/// Every caption of the window (labels, buttons, check boxes, frames, a radio
/// group's items) with its room at Dpi; a label's room is the table's width.
[[nodiscard]] std::vector<TCaptionRoom> CaptionRooms(const TCaptionPadding& Padding, int Dpi);

/// A text's width in the window's font drawn at Stretch percent of its width.
using TMeasureText = std::function<int(std::string_view Text, int Stretch)>;
/// The narrowest that the window's font is drawn to fit its captions, in percent.
inline constexpr int kNarrowestStretch = 70;
/// The widest stretch, from 100 % down to kNarrowestStretch, at which every
/// caption fits its room; kNarrowestStretch when none does. An empty caption
/// or one without room is not looked at.
[[nodiscard]] int FittingStretch(std::span<const TCaptionRoom> Rooms, const TMeasureText& Measure);

/// The faces to ask for Font, the design's first, then stand-ins of its kind
/// (sans serif, or fixed pitch) for a system that lacks it.
[[nodiscard]] std::span<const std::string_view> FontFaces(const TFormFont& Font) noexcept;
