// SPDX-License-Identifier: MIT
#pragma once
// The commands of shodovac-cli, each over options already parsed.

#include <QString>
#include <iosfwd>
#include <memory>
#include <string>

#include "cli/Cli.h"
#include "compare/StreamCompare.h"
#include "run/Verification.h"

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
/// The problem-package output validator: INPUT ANSWER FEEDBACK_DIR [FLAGS...] < OUTPUT.
int RunValidate(const TCliOptions& o, std::ostream& out, std::ostream& err);
/// The testlib checker: INPUT OUTPUT ANSWER [RESULT_FILE].
int RunTestlib(const TCliOptions& o, std::ostream& out, std::ostream& err);
/// The CMS checker: INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT.
int RunCms(const TCliOptions& o, std::ostream& out, std::ostream& err);

/// A path as text for the log and the messages.
[[nodiscard]] QString PathText(const std::string& native);

/// A path as UTF-8 text for the log and the messages.
[[nodiscard]] std::string PathUtf8(const std::string& native);

/// A tested file's bytes: "-" is standard input; a progress line when asked for.
[[nodiscard]] std::unique_ptr<TByteSource> OpenTestedSource(const TCliOptions& o,
                                                            const std::string& path, int* error);
/// A tested file opened for the run.
[[nodiscard]] TTestedFile OpenTested(const TCliOptions& o, const std::string& path);

/// The run's settings, from the options.
[[nodiscard]] TCheckSettings CheckSettingsOf(const TCliOptions& o);

/// Why the tested list stopped matching a reference, as --explain tells it:
/// "2 pairs matched, then tested word 3 "5" differs from reference word 3 "6"".
[[nodiscard]] QString ExplainText(const TCompareOutcome& outcome, std::int64_t testedWords);
