// SPDX-License-Identifier: MIT
#pragma once
// Runs a program as a real process and collects its exit status and output.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "util/TempDir.h"

extern char** environ;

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
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::pair<const std::string*, int> streams[] = {{&stdinPath, O_RDONLY},
                                                          {&outPath, O_WRONLY | O_CREAT | O_TRUNC},
                                                          {&errPath, O_WRONLY | O_CREAT | O_TRUNC}};
    auto kept = [&](int fd) { return std::find(closed.begin(), closed.end(), fd) == closed.end(); };
    for (int fd = 0; fd < 3; ++fd) {
        if (kept(fd) && !(fd == 0 && stdinPath.empty()))
            posix_spawn_file_actions_addopen(&fa, fd, streams[fd].first->c_str(),
                                             streams[fd].second, 0600);
        else
            posix_spawn_file_actions_addclose(&fa, fd);
    }
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    TProcessResult r;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&fa);
    auto slurp = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    if (stdoutPath.empty() && kept(1)) r.Out = slurp(outPath);
    if (kept(2)) r.Err = slurp(errPath);
    return r;
}
