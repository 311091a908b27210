// SPDX-License-Identifier: MIT
#include "cli/TestedFile.h"

#include <ostream>
#include <utility>

#include "cli/Cli.h"
#include "cli/Progress.h"
#include "compare/files/FileSource.h"

// A failed open is not thrown: Source comes back null with the reason in OpenError, so callers
// test Source first.
TTestedFile OpenTested(const std::string& Path, std::ostream* Progress) {
    TTestedFile tested{{Path, PathText(Path)}, nullptr, 0};
    tested.Source = Path == "-" ? OpenStandardInput(&tested.OpenError)
                                : OpenRegularFile(Path, &tested.OpenError);
    // A null Source is never wrapped, since the wrapper would hide the failure from that test.
    if (tested.Source && Progress != nullptr)
        tested.Source = std::make_unique<TProgressSource>(std::move(tested.Source), *Progress);
    return tested;
}

int CannotLoad(std::ostream& Err, const std::string& Path, int Error) {
    Err << kProgram << ": cannot load file '" << PathText(Path) << "'";
    if (Error != 0) Err << ": " << OsErrorText(Error);
    Err << '\n';
    return static_cast<int>(TExitCode::Failure);
}

int ChangedWhileRead(std::ostream& Out, std::ostream& Err, const std::string& Path) {
    Out.flush();
    Err << kProgram << ": " << PathText(Path) << ": warning: the file changed while it was read\n";
    return static_cast<int>(TExitCode::Failure);
}
