// SPDX-License-Identifier: MIT
#include "tools/spawn/Spawn.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <thread>

namespace {

std::string ErrnoText(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

std::vector<char*> CPointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

/// The file actions for the three standard streams; `inFd` stands for Bytes.
class TActions {
public:
    TActions() { posix_spawn_file_actions_init(&actions_); }
    TActions(const TActions&) = delete;
    TActions& operator=(const TActions&) = delete;
    ~TActions() { posix_spawn_file_actions_destroy(&actions_); }

    void Add(int target, const TStream& stream, int bytesFd) {
        switch (stream.Kind) {
            case TStream::EKind::Inherit:
                break;
            case TStream::EKind::Closed:
                posix_spawn_file_actions_addclose(&actions_, target);
                break;
            case TStream::EKind::File:
                posix_spawn_file_actions_addopen(
                    &actions_, target, stream.Text.c_str(),
                    target == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC, 0644);
                break;
            case TStream::EKind::Fd:
                posix_spawn_file_actions_adddup2(&actions_, stream.Fd, target);
                break;
            case TStream::EKind::Bytes:
                posix_spawn_file_actions_adddup2(&actions_, bytesFd, target);
                break;
        }
    }
    [[nodiscard]] const posix_spawn_file_actions_t* Get() const noexcept { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

/// In the child after fork: only calls that are safe there.
[[noreturn]] void ExecChild(const TSpawn& spawn, int bytesFd, char* const* argv,
                            char* const* envp) {
    const TStream* streams[] = {&spawn.In, &spawn.Out, &spawn.Err};
    for (int target = 0; target < 3; ++target) {
        const TStream& stream = *streams[target];
        int fd = -1;
        switch (stream.Kind) {
            case TStream::EKind::Inherit:
                continue;
            case TStream::EKind::Closed:
                ::close(target);
                continue;
            case TStream::EKind::File:
                fd = ::open(stream.Text.c_str(),
                            O_CLOEXEC | (target == 0 ? O_RDONLY : O_WRONLY | O_CREAT | O_TRUNC),
                            0644);
                break;
            case TStream::EKind::Fd:
                fd = stream.Fd;
                break;
            case TStream::EKind::Bytes:
                fd = bytesFd;
                break;
        }
        if (fd < 0) ::_exit(127);
        // dup2 onto itself keeps close-on-exec: clear it by hand.
        if (fd == target ? ::fcntl(fd, F_SETFD, 0) < 0 : ::dup2(fd, target) < 0) ::_exit(127);
    }
    ::execve(argv[0], argv, envp);
    ::_exit(127);
}

pid_t StartWith(const TSpawn& spawn, int bytesFd) {
    if (spawn.Args.empty()) throw ESpawnError("no program to run");
    if (spawn.Out.Kind == TStream::EKind::Bytes || spawn.Err.Kind == TStream::EKind::Bytes)
        throw ESpawnError("only standard input can be given as bytes");
    if (spawn.Fork) {
        // Everything is prepared before the fork, so that the child only duplicates and execs.
        const std::vector<char*> argv = CPointers(spawn.Args);
        const std::vector<char*> envp = spawn.Env ? CPointers(*spawn.Env) : std::vector<char*>{};
        const pid_t pid = ::fork();
        if (pid < 0) throw ESpawnError(ErrnoText("cannot start " + spawn.Args[0], errno));
        if (pid == 0) ExecChild(spawn, bytesFd, argv.data(), spawn.Env ? envp.data() : environ);
        return pid;
    }
    TActions actions;
    actions.Add(0, spawn.In, bytesFd);
    actions.Add(1, spawn.Out, -1);
    actions.Add(2, spawn.Err, -1);
    const std::vector<char*> argv = CPointers(spawn.Args);
    const std::vector<char*> envp = spawn.Env ? CPointers(*spawn.Env) : std::vector<char*>{};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], actions.Get(), nullptr, argv.data(),
                                  spawn.Env ? envp.data() : environ);
    if (error != 0) throw ESpawnError(ErrnoText("cannot run " + spawn.Args[0], error));
    return pid;
}

/// Writes all of bytes to fd and closes it; a child that stops reading early
/// only ends the writing (EPIPE, the signal blocked on this thread).
void Feed(int fd, const std::string& bytes) {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // A SIGPIPE left pending on this thread would be delivered to no one else.
    const timespec none{};
    while (sigtimedwait(&pipe, nullptr, &none) == SIGPIPE) {
    }
}

/// True when the child ended within the time-out (or there is none).
bool EndsWithin(pid_t pid, std::chrono::milliseconds timeout) {
    if (timeout.count() <= 0) return true;
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return true;  // a kernel without pidfd: wait without a time-out
    pollfd p{fd, POLLIN, 0};
    int ready = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
    } while (ready < 0 && errno == EINTR);
    ::close(fd);
    return ready != 0;
}

}  // namespace

std::string TExit::Text() const {
    if (Signal != 0) return "signal " + std::to_string(Signal);
    return Status >= 0 ? std::to_string(Status) : "?";
}

pid_t StartChild(const TSpawn& spawn) {
    if (spawn.In.Kind == TStream::EKind::Bytes)
        throw ESpawnError("standard input as bytes needs RunChild");
    return StartWith(spawn, -1);
}

TExit WaitChild(pid_t pid, std::chrono::milliseconds timeout) {
    TExit e;
    if (!EndsWithin(pid, timeout)) {
        ::kill(pid, SIGKILL);
        e.TimedOut = true;
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) throw ESpawnError(ErrnoText("cannot wait for a child", errno));
    }
    if (WIFEXITED(status)) e.Status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) e.Signal = WTERMSIG(status);
    e.MaxRssKiB = usage.ru_maxrss;  // in KiB on Linux
    return e;
}

TExit RunChild(const TSpawn& spawn, std::chrono::milliseconds timeout) {
    const auto start = std::chrono::steady_clock::now();
    TExit e;
    if (spawn.In.Kind == TStream::EKind::Bytes) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw ESpawnError(ErrnoText("cannot make a pipe", errno));
        pid_t pid = 0;
        try {
            pid = StartWith(spawn, fds[0]);
        } catch (...) {
            ::close(fds[0]);
            ::close(fds[1]);
            throw;
        }
        ::close(fds[0]);
        std::thread feeder(Feed, fds[1], std::cref(spawn.In.Text));
        e = WaitChild(pid, timeout);
        feeder.join();
    } else {
        e = WaitChild(StartChild(spawn), timeout);
    }
    e.WallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return e;
}
