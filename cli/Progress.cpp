// SPDX-License-Identifier: MIT
#include "cli/Progress.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ostream>

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);          // no line for a short read
constexpr auto kRedraw = std::chrono::milliseconds(100);  // at most ten lines a second
constexpr double kMiB = 1024.0 * 1024.0;

// Back to the line's start and clear to its end.
constexpr char kErase[] = "\r\x1b[K";

// What the signal handler needs, set before a line is drawn.
volatile std::sig_atomic_t signalFd = -1;
volatile std::sig_atomic_t lineShown = 0;

void EraseAndRaise(int sig) {
    // Only async-signal-safe calls here.
    if (lineShown != 0 && signalFd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(signalFd, kErase, sizeof kErase - 1);
    }
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    ::sigemptyset(&dfl.sa_mask);
    ::sigaction(sig, &dfl, nullptr);
    ::raise(sig);  // delivered when the handler returns
}

}  // namespace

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

TProgress::TProgress(std::ostream& Out, std::uint64_t Total, TPaceClock Clock)
    : out_(Out),
      total_(Total),
      clock_(Clock ? std::move(Clock) : [] { return std::chrono::steady_clock::now(); }) {
    start_ = clock_();
}

TProgress::~TProgress() {
    try {
        Erase();
    } catch (...) {
        // A line that cannot be erased from a failing stream stays.
    }
}

void TProgress::Advance(std::uint64_t Bytes) {
    done_ += Bytes;
    const auto now = clock_();
    if (now - start_ < kQuiet || (shown_ && now - drawn_ < kRedraw)) return;
    drawn_ = now;
    shown_ = true;
    lineShown = 1;  // before the text, so that a signal while it is drawn erases it too
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done_) / kMiB / seconds : 0;
    char line[128];
    if (total_ != 0) {
        std::snprintf(line, sizeof line,
                      "shodovac-cli: %.1f of %.1f MiB read (%.0f %%), %.1f MiB/s",
                      static_cast<double>(done_) / kMiB, static_cast<double>(total_) / kMiB,
                      100.0 * static_cast<double>(done_) / static_cast<double>(total_), rate);
    } else {
        std::snprintf(line, sizeof line, "shodovac-cli: %.1f MiB read, %.1f MiB/s",
                      static_cast<double>(done_) / kMiB, rate);
    }
    // Back to the line's start, the text, then clear what an earlier, longer line left.
    out_ << '\r' << line << "\x1b[K" << std::flush;
}

void TProgress::Erase() {
    if (!shown_) return;
    shown_ = false;
    out_ << kErase << std::flush;
    lineShown = 0;
}

TProgressSource::TProgressSource(std::unique_ptr<TByteSource> Inner, std::ostream& Out,
                                 TProgress::TPaceClock Clock)
    : inner_(std::move(Inner)), progress_(Out, inner_->SizeHint(), std::move(Clock)) {}

std::ptrdiff_t TProgressSource::Read(char* buf, std::size_t n) {
    const std::ptrdiff_t r = inner_->Read(buf, n);
    if (r > 0) progress_.Advance(static_cast<std::uint64_t>(r));
    return r;
}

int TProgressSource::Close() {
    progress_.Erase();
    return inner_->Close();
}
