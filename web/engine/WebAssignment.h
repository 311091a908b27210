// SPDX-License-Identifier: MIT
#pragma once
// Assignments in the page: read by run/'s ReadAssignment from a folder of the
// engine's file system (the worker puts the assignment and its result files
// there, so the folder rules hold as natively), and written for the teacher's
// page by toml++'s writer, then read back the same way before it is offered.

#include <nlohmann/json.hpp>
#include <string>

#include "run/Settings.h"

/// The assignment at Path (shown as Shown), as the page takes it: on success
/// {"ok": true, "title", "name", "settings" (the controls' values, as
/// start-settings.json has them), "results": [{"name", "text"} or {"name",
/// "file": its path}]}, and Settings set to its settings; else {"ok": false,
/// "error": the windows' Czech text, "missing": a file result's name as
/// given, when that file is not in the folder}.
[[nodiscard]] nlohmann::json AssignmentJson(const std::string& Path, const std::string& Shown,
                                            TCheckSettings& Settings);

/// The assignment that Draft describes ({"name", "settings": the page's
/// settings by option key, "results": [{"name", "text"}]}) as TOML, written
/// to Path and read back: {"ok": true, "toml"}, or {"ok": false, "error": why
/// it cannot be an assignment, in Czech}.
[[nodiscard]] nlohmann::json WriteAssignmentJson(const nlohmann::json& Draft,
                                                 const std::string& Path);

/// The option table as the teacher's page shows it: [{"key", "kind" (text,
/// choice, switch, tolerance), "value": the default, "choices"}], in order.
[[nodiscard]] nlohmann::json OptionTableJson();
