// SPDX-License-Identifier: MIT
#include "run/Version.h"

std::string_view ProgramVersion() noexcept {
    return SHODOVAC_VERSION;
}

std::string VersionText(std::string_view Program) {
    // The first line as GNU programs write it, which help2man reads the name
    // and version from.
    return std::string(Program) + " (Shodovač) " + std::string(ProgramVersion()) +
           "\nLicence: MIT. There is no warranty.\n";
}
