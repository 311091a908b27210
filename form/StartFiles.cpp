// SPDX-License-Identifier: MIT
#include "form/StartFiles.h"

std::string FilesRefusalText(std::size_t Count) {
    return "shodovac: " + std::to_string(Count) +
           " files given; the window checks one file at a time.\nUsage: shodovac [FILE]\n"
           "To check several files: shodovac-cli check FILE...\n";
}
