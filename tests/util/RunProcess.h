// SPDX-License-Identifier: MIT
#pragma once
// Runs a program as a real process and collects its exit status and output.

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/spawn/Spawn.h"
#include "util/TempDir.h"

struct TProcessResult {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

/// Runs program with args (stdin from stdinPath, closed when it is empty),
/// waiting for it to end. With stdoutPath, standard output goes there instead
/// (Out stays empty). The standard descriptors in closed (0, 1, 2) are closed
/// in the child.
inline TProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                                 const TTempDir& dir, const std::string& stdoutPath = {},
                                 const std::string& stdinPath = "/dev/null",
                                 const std::vector<int>& closed = {}) {
    const std::string outPath = stdoutPath.empty() ? (dir.Path() / ".stdout").string() : stdoutPath;
    const std::string errPath = (dir.Path() / ".stderr").string();
    auto kept = [&](int fd) { return std::find(closed.begin(), closed.end(), fd) == closed.end(); };
    TSpawn spawn;
    spawn.Args.push_back(program);
    spawn.Args.insert(spawn.Args.end(), args.begin(), args.end());
    spawn.In = kept(0) && !stdinPath.empty() ? TStream::File(stdinPath) : TStream::Closed();
    spawn.Out = kept(1) ? TStream::File(outPath) : TStream::Closed();
    spawn.Err = kept(2) ? TStream::File(errPath) : TStream::Closed();
    TProcessResult r;
    try {
        r.ExitCode = RunChild(spawn).Code();
    } catch (const ESpawnError&) {
        // Not started: ExitCode stays -1.
    }
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (stdoutPath.empty() && kept(1)) r.Out = slurp(outPath);
    if (kept(2)) r.Err = slurp(errPath);
    return r;
}
