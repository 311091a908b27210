// SPDX-License-Identifier: MIT
// The settings gesture on "Informace", as form/SettingsGesture.h rules it: a
// browser's mouse press turned into the window's button and shift state, and
// the same two questions asked of them.

export const mbLeft = 0, mbRight = 1, mbMiddle = 2;
export const ssShift = 1 << 0, ssAlt = 1 << 1, ssCtrl = 1 << 2, ssLeft = 1 << 3,
  ssRight = 1 << 4, ssMiddle = 1 << 5, ssDouble = 1 << 6;

/// The window's button of a MouseEvent's button (0 left, 1 middle, 2 right).
export function mouseButton(event) {
  return event.button === 2 ? mbRight : event.button === 1 ? mbMiddle : mbLeft;
}

/// The shift state of a press: the keys held, and the buttons down, the
/// pressed one with them (as the window's mouse-down names it).
export function shiftState(event) {
  let s = 0;
  if (event.shiftKey) s |= ssShift;
  if (event.altKey) s |= ssAlt;
  if (event.ctrlKey) s |= ssCtrl;
  if (event.buttons & 1) s |= ssLeft;
  if (event.buttons & 2) s |= ssRight;
  if (event.buttons & 4) s |= ssMiddle;
  if (event.detail >= 2) s |= ssDouble;
  return s;
}

/// The right button, with Ctrl, Shift and the left button held; Alt, the
/// middle button and a double press are not looked at.
export function togglesSettings(button, shift) {
  const needed = ssCtrl | ssShift | ssLeft;
  return button === mbRight && (shift & needed) === needed;
}

/// Hidden from exactly the shown height, shown from any other.
export function toggledClientHeight(clientHeight, sizes) {
  return clientHeight === sizes.settings_shown_height
    ? sizes.settings_hidden_height
    : sizes.settings_shown_height;
}
