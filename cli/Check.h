#pragma once
// shodovac-cli check: the window's verification run over each tested file.

#include <QString>
#include <iosfwd>
#include <string>

#include "cli/Cli.h"

/// Checks every file of Options.Files in order; returns the exit status.
int RunCheck(const TCliOptions& Options, std::ostream& out, std::ostream& err);

/// A path as text for the log and the messages.
[[nodiscard]] QString PathText(const std::string& native);
