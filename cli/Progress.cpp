// SPDX-License-Identifier: MIT
#include "cli/Progress.h"

#include <cstdio>
#include <ostream>

#include "cli/Cli.h"

namespace {

constexpr auto kQuiet = std::chrono::seconds(1);          // no line for a short read
constexpr auto kRedraw = std::chrono::milliseconds(100);  // at most ten lines a second
constexpr double kMiB = 1024.0 * 1024.0;

}  // namespace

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
    detail::NoteLineShown(true);  // before the text, so that Ctrl+C while it is drawn erases it too
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? static_cast<double>(done_) / kMiB / seconds : 0;
    char line[128];
    if (total_ != 0) {
        std::snprintf(line, sizeof line, "%s: %.1f of %.1f MiB read (%.0f %%), %.1f MiB/s",
                      kProgram, static_cast<double>(done_) / kMiB,
                      static_cast<double>(total_) / kMiB,
                      100.0 * static_cast<double>(done_) / static_cast<double>(total_), rate);
    } else {
        std::snprintf(line, sizeof line, "%s: %.1f MiB read, %.1f MiB/s", kProgram,
                      static_cast<double>(done_) / kMiB, rate);
    }
    // Back to the line's start, the text, then clear what an earlier, longer line left.
    out_ << '\r' << line << "\x1b[K" << std::flush;
}

void TProgress::Erase() {
    if (!shown_) return;
    shown_ = false;
    out_ << detail::kEraseLine << std::flush;
    detail::NoteLineShown(false);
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
