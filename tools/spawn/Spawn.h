// SPDX-License-Identifier: MIT
#pragma once
// Starts programs as child processes, without a shell, for the tests, the
// differential fuzzer and the benchmarks: one way to redirect their standard
// streams, wait for them and read how they ended (POSIX only).

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

/// A program that could not be started, or a child that could not be waited for.
class ESpawnError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where one standard stream of a child goes.
struct TStream {
    enum class EKind { Inherit, Closed, File, Fd, Bytes };
    EKind Kind = EKind::Inherit;
    std::string Text;  // File: the path; Bytes: what the child reads (standard input only)
    int Fd = -1;       // Fd: a descriptor of this process, duplicated in the child

    /// The file at path: read as standard input, else created or truncated.
    static TStream File(std::string path) { return {EKind::File, std::move(path), -1}; }
    static TStream Descriptor(int fd) { return {EKind::Fd, {}, fd}; }
    static TStream Closed() { return {EKind::Closed, {}, -1}; }
    /// Standard input only: these bytes through a pipe, written by RunChild.
    static TStream Bytes(std::string bytes) { return {EKind::Bytes, std::move(bytes), -1}; }
};

/// One child: its arguments, the program first (a path, not looked up on PATH).
struct TSpawn {
    std::vector<std::string> Args;
    TStream In, Out, Err;
    /// The child's environment as NAME=VALUE entries; unset: this process's own.
    std::optional<std::vector<std::string>> Env;
    /// Started by fork and exec rather than posix_spawn, whose child shares this
    /// process's memory until its exec: then the child's peak memory (ru_maxrss)
    /// counts no more of this process than fork copies. A program that cannot be
    /// run then ends with status 127 instead of an error.
    bool Fork = false;
};

/// How a child ended.
struct TExit {
    int Status = -1;  // the exit status, when it exited
    int Signal = 0;   // the signal that ended it, else 0
    bool TimedOut = false;
    long MaxRssKiB = 0;  // its peak resident memory (ru_maxrss)
    double WallMs = 0;   // from its start to its end, as RunChild measured it

    /// The exit status, or 128 + the signal, as a shell gives it.
    [[nodiscard]] int Code() const noexcept { return Signal != 0 ? 128 + Signal : Status; }
    /// "0", "1", … or "signal 9".
    [[nodiscard]] std::string Text() const;
};

/// Starts the child and gives its process id; its standard input may not be Bytes.
[[nodiscard]] pid_t StartChild(const TSpawn& spawn);

/// Waits for the child, through interrupts. With a time-out, a child still
/// running after it is killed (SIGKILL), reaped, and marked TimedOut.
[[nodiscard]] TExit WaitChild(pid_t pid, std::chrono::milliseconds timeout = {});

/// Starts the child, feeds it its Bytes, waits for it and times it.
[[nodiscard]] TExit RunChild(const TSpawn& spawn, std::chrono::milliseconds timeout = {});
