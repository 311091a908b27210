// SPDX-License-Identifier: MIT
#pragma once
// The browser's regional settings as the time-stamp rule takes them: the
// pieces that Intl.DateTimeFormat's formatToParts gives (regional.js collects
// them) read into TRegionalSettings, as TimeStampQt.cpp reads Qt's locale.

#include <chrono>
#include <nlohmann/json.hpp>

#include "regional/TimeStampRule.h"

/// The settings of Pieces (see web/engine/README.md); null or missing pieces
/// keep the rule's defaults.
[[nodiscard]] TRegionalSettings RegionalSettingsFromPieces(const nlohmann::json& Pieces);

/// A moment as local time on the platform's clock (in a browser, its time zone).
[[nodiscard]] TLocalTime LocalTimeOf(std::chrono::system_clock::time_point When);
