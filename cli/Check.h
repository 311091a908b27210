#pragma once
// shodovac-cli check: the window's verification run over each tested file.

#include <QDateTime>
#include <functional>
#include <iosfwd>

#include "cli/Cli.h"

/// Checks every file of Options.Files in order; returns the exit status.
/// Now, when given, replaces the clock of the load lines.
int RunCheck(const TCliOptions& Options, std::ostream& out, std::ostream& err,
             const std::function<QDateTime()>& Now = {});
