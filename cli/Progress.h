// SPDX-License-Identifier: MIT
#pragma once
// The progress line of a long read: how much of the file is read and how
// fast, redrawn in place on a terminal and erased at the end.

#include <chrono>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>

#include "compare/files/ByteSource.h"

/// One progress line on Out, shown once the reading has taken a second.
class TProgress {
public:
    /// The steady clock that paces the line (its first showing, its redraws); tests set it.
    using TPaceClock = std::function<std::chrono::steady_clock::time_point()>;

    /// Total: the file's size, 0 when unknown (standard input).
    TProgress(std::ostream& Out, std::uint64_t Total, TPaceClock Clock = nullptr);
    ~TProgress();
    TProgress(const TProgress&) = delete;
    TProgress& operator=(const TProgress&) = delete;

    /// Bytes read since the last call; redraws at most ten times a second.
    void Advance(std::uint64_t Bytes);
    /// Removes the line, if one is shown.
    void Erase();

private:
    std::ostream& out_;
    std::uint64_t total_;
    TPaceClock clock_;
    std::chrono::steady_clock::time_point start_, drawn_;
    std::uint64_t done_ = 0;
    bool shown_ = false;
};

/// Erases a progress line that is shown when Ctrl+C (SIGINT or SIGTERM, or the
/// console's Ctrl+C and close events) ends the program, which then ends as it
/// would have. Fd is the descriptor that the lines' stream writes to; on POSIX
/// a signal that is not at its default action (ignored, or caught by someone
/// else) is left alone.
void EraseProgressOnSignals(int Fd);

namespace detail {
/// Back to the line's start and clear to its end.
inline constexpr char kEraseLine[] = "\r\x1b[K";
/// Tells the Ctrl+C handler whether a line is shown (ProgressSignals*.cpp).
void NoteLineShown(bool Shown) noexcept;
}  // namespace detail

/// A byte source whose reading moves a progress line.
class TProgressSource final : public TByteSource {
public:
    TProgressSource(std::unique_ptr<TByteSource> Inner, std::ostream& Out,
                    TProgress::TPaceClock Clock = nullptr);
    std::ptrdiff_t Read(char* buf, std::size_t n) override;
    int Close() override;
    [[nodiscard]] std::uint64_t SizeHint() const override { return inner_->SizeHint(); }
    [[nodiscard]] bool Changed() const override { return inner_->Changed(); }

private:
    std::unique_ptr<TByteSource> inner_;
    TProgress progress_;
};
