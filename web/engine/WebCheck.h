// SPDX-License-Identifier: MIT
#pragma once
// The page's check, as the worker hands it over: a request in JSON (the
// message of web/engine/README.md, its Blobs replaced by source numbers) in,
// the report as the windows show it out, in JSON. The bytes come through an
// opener, which the module binds to the worker's files and the tests to memory.

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "compare/files/ByteSource.h"
#include "run/Settings.h"

/// Opens source number Source of a request: 0 the tested file, 1 and on each
/// file result in order. nullptr and the error code when it cannot.
using TSourceOpener = std::function<std::unique_ptr<TByteSource>(int Source, int* Error)>;

/// The settings that Settings name by the option table's names ("single-delims",
/// "numeric", "abs-tol"), over Base (the start-up ones, or an assignment's);
/// null gives Base. ESettingValue for a key that names no option or a value
/// that it cannot take.
[[nodiscard]] TCheckSettings SettingsFromJson(const nlohmann::json& Settings,
                                              const TCheckSettings& Base = TCheckSettings{});

/// Runs one check: the request's fields as web/engine/README.md names them,
/// "file" and each file result's "file" given as {"source": N}. Never throws:
/// a failure that escapes the run is the report's failure box. Base: what
/// the settings are given over, an assignment's where the page has one, so
/// that its tolerances, which no control shows, apply.
[[nodiscard]] nlohmann::json CheckRequest(const nlohmann::json& Request, const TSourceOpener& Open,
                                          const TCheckSettings& Base = TCheckSettings{});
