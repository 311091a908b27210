// SPDX-License-Identifier: MIT
// The progress line's Ctrl+C on POSIX: a signal handler that erases the line.
#include <signal.h>
#include <unistd.h>

#include <csignal>

#include "cli/Progress.h"

namespace {

// What the signal handler needs, set before a line is drawn.
volatile std::sig_atomic_t signalFd = -1;
volatile std::sig_atomic_t lineShown = 0;

void EraseAndRaise(int sig) {
    // Only async-signal-safe calls here.
    if (lineShown != 0 && signalFd >= 0) {
        [[maybe_unused]] const ssize_t n =
            ::write(signalFd, detail::kEraseLine, sizeof detail::kEraseLine - 1);
    }
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);  // delivered when the handler returns
}

}  // namespace

void detail::NoteLineShown(bool Shown) noexcept {
    lineShown = Shown ? 1 : 0;
}

void EraseProgressOnSignals(int Fd) {
    signalFd = Fd;
    for (const int sig : {SIGINT, SIGTERM}) {
        struct sigaction old{};
        if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa{};
        sa.sa_handler = EraseAndRaise;
        ::sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}
