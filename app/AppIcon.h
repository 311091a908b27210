// SPDX-License-Identifier: MIT
#pragma once
// The application icon from the PNGs built into the program.

#include <QIcon>
#include <array>

/// The pixel sizes drawn, each fitted to its grid (tools/make_icon.py).
inline constexpr std::array<int, 6> ApplicationIconSizes{16, 32, 48, 64, 128, 256};

/// The icon with every size, so that the title bar, the task bar and the
/// window switcher each take the picture drawn for their size, not a scaled one.
[[nodiscard]] QIcon ApplicationIcon();
