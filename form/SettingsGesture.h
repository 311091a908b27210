// SPDX-License-Identifier: MIT
#pragma once
// The settings gesture on the label "Informace": which mouse press toggles the
// settings area, and the client heights that show and hide it. A window turns
// its toolkit's press into a button and a shift state and asks these.

#include <cstdint>

/// A mouse button as the mouse-down event names it.
enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

/// The shift state of a mouse press: keys and buttons held, double press.
enum TShiftFlag : unsigned {
    ssShift = 1U << 0,
    ssAlt = 1U << 1,
    ssCtrl = 1U << 2,
    ssLeft = 1U << 3,
    ssRight = 1U << 4,
    ssMiddle = 1U << 5,
    ssDouble = 1U << 6,
};
/// A set of TShiftFlag.
using TShiftState = unsigned;

/// The client height with the settings area shown.
inline constexpr int kSettingsShownHeight = 420;
/// The client height with the settings area hidden again (two more than at start).
inline constexpr int kSettingsHiddenHeight = 296;

/// Whether a press toggles the settings area: the right button, with Ctrl,
/// Shift and the left button held; Alt, the middle button and a double press
/// are not looked at.
[[nodiscard]] constexpr bool TogglesSettings(TMouseButton Button, TShiftState Shift) noexcept {
    constexpr TShiftState needed = ssCtrl | ssShift | ssLeft;
    return Button == TMouseButton::mbRight && (Shift & needed) == needed;
}

/// The client height after a toggle from ClientHeight: hidden from exactly the
/// shown height, shown from any other.
[[nodiscard]] constexpr int ToggledClientHeight(int ClientHeight) noexcept {
    return ClientHeight == kSettingsShownHeight ? kSettingsHiddenHeight : kSettingsShownHeight;
}
