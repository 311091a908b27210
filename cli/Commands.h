// SPDX-License-Identifier: MIT
#pragma once
// The commands of shodovac-cli, each over options already parsed.

#include <QString>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "compare/StreamCompare.h"
#include "main/Verification.h"

/// A problem with the command line: told with a hint to use --help.
struct TUsageError {
    std::string Message;
};

/// A failure that belongs to one file: its path goes into the message.
struct TFileError {
    std::string Path;
    std::string Message;
};

int RunWords(const TCliOptions& o, std::ostream& out, std::ostream& err);
int RunCompare(const TCliOptions& o, std::ostream& out, std::ostream& err);
int RunCheck(const TCliOptions& o, std::ostream& out, std::ostream& err);
/// A path as text for the log and the messages.
[[nodiscard]] QString PathText(const std::string& native);

/// A tested file: "-" is standard input; a progress line when asked for.
[[nodiscard]] std::unique_ptr<TByteSource> OpenTestedFile(const TCliOptions& o,
                                                          const std::string& path, int* error);

/// The run's settings for one tested file, from the options.
[[nodiscard]] TRunSettings RunSettingsFor(const TCliOptions& o, const std::string& path);
/// The run's services: the tested file opened by OpenTestedFile.
[[nodiscard]] TRunServices RunServicesFor(const TCliOptions& o);
