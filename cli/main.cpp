#include <iostream>
#include <string>
#include <vector>

#include "cli/Cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = RunCli(args, std::cout, std::cerr);
    // Output that could not be written is no success (a full disk, a closed pipe).
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "shodovac-cli: cannot write the output\n";
        return static_cast<int>(TExitCode::Failure);
    }
    return status;
}
