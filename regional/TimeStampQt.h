// SPDX-License-Identifier: MIT
#pragma once
// The load line's time stamp on Qt: the user's regional settings as a
// QLocale gives them, read into the toolkit-free TRegionalSettings.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "regional/TimeStampRule.h"

/// The stamp of a Qt date and time (FormatTimeStamp on its local fields).
[[nodiscard]] QString FormatTimeStamp(const QDateTime& when, const TRegionalSettings& settings);

/// The settings of a locale; the defaults for the C locale and for every value
/// that the locale does not give in a usable form.
[[nodiscard]] TRegionalSettings RegionalSettingsFrom(const QLocale& locale);

/// The settings of the system locale as they are now.
[[nodiscard]] TRegionalSettings SystemRegionalSettings();
