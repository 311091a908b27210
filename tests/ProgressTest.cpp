// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <sstream>
#include <string>

#include "cli/Progress.h"
#include "util/MemorySource.h"

namespace {

using TTime = std::chrono::steady_clock::time_point;
using std::chrono::milliseconds;

/// A clock that moves only when the test says.
struct TFakeClock {
    TTime Now{};
    // The function keeps a pointer to this clock, so the clock must outlive the progress object
    // and stay where it is; later changes to Now are seen at the next call.
    TProgress::TPaceClock Fn() {
        return [this] { return Now; };
    }
};

}  // namespace

TEST(Progress, ShownAfterASecondRedrawnTenTimesASecondErasedAtTheEnd) {
    std::ostringstream out;
    TFakeClock clock;
    {
        TProgress p(out, 4 << 20, clock.Fn());
        clock.Now += milliseconds(900);
        p.Advance(1 << 20);
        EXPECT_EQ(out.str(), "");  // a short read shows nothing
        // Now 1000 ms have passed: 2 MiB of 4 is 50 %, and 2 MiB in 1.0 s gives 2.0 MiB/s.
        clock.Now += milliseconds(100);
        p.Advance(1 << 20);
        EXPECT_EQ(out.str(), "\rshodovac-cli: 2.0 of 4.0 MiB read (50 %), 2.0 MiB/s\x1b[K");
        out.str("");
        clock.Now += milliseconds(50);
        p.Advance(1 << 20);
        EXPECT_EQ(out.str(), "");  // not yet again
        // 100 ms since the last drawing, so even an advance of no bytes redraws: 3 MiB in 1.1 s is
        // 2.7 MiB/s.
        clock.Now += milliseconds(50);
        p.Advance(0);
        EXPECT_EQ(out.str(), "\rshodovac-cli: 3.0 of 4.0 MiB read (75 %), 2.7 MiB/s\x1b[K");
        out.str("");
    }
    // The stream was emptied inside the block, so this is what the destructor alone wrote.
    EXPECT_EQ(out.str(), "\r\x1b[K");
}

TEST(Progress, StandardInputHasNoTotalAndAShortReadLeavesNoTrace) {
    std::ostringstream out;
    TFakeClock clock;
    auto source = std::make_unique<TMemorySource>(std::string(3 << 20, 'x'), 1 << 20);
    TProgressSource s(std::move(source), out, clock.Fn());
    char buf[1 << 20];
    // 1 MiB in these 2 s makes the 0.5 MiB/s expected below.
    clock.Now += milliseconds(2000);
    EXPECT_EQ(s.Read(buf, sizeof buf), 1 << 20);
    // TMemorySource gives no size: the line tells what was read so far.
    EXPECT_EQ(out.str(), "\rshodovac-cli: 1.0 MiB read, 0.5 MiB/s\x1b[K");
    EXPECT_EQ(s.Close(), 0);
    // The drawn line is still in the stream, so only its last four bytes, the erase sequence, are
    // compared.
    EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\x1b[K");

    std::ostringstream quiet;
    {
        // Without a clock argument real time applies, and this read ends well within the first
        // second.
        TProgressSource q(std::make_unique<TMemorySource>("12 -8", 5), quiet);
        EXPECT_EQ(q.Read(buf, sizeof buf), 5);
    }
    EXPECT_EQ(quiet.str(), "");
}

// In a child process with a pipe standing for the terminal: the signal that
// ends it finds the line shown or not, and takes its default action after.
TEST(Progress, SigintAndSigtermEraseAShownLineThenEndTheProgram) {
    enum TLine { None, Shown, Erased };
    const struct {
        const char* What;
        int Signal;
        TLine Line;
        bool IgnoredBefore;
        std::string Written;
    } cases[] = {
        {"Ctrl+C while a line is shown", SIGINT, Shown, false, "\r\x1b[K"},
        {"SIGTERM while a line is shown", SIGTERM, Shown, false, "\r\x1b[K"},
        {"no line yet", SIGINT, None, false, ""},
        {"the line erased already", SIGTERM, Erased, false, ""},
        {"an ignored signal stays ignored", SIGINT, Shown, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // Has to come before the handlers are installed, since the case is about a signal that
            // was already ignored by then.
            if (c.IgnoredBefore) std::signal(c.Signal, SIG_IGN);
            // The line itself goes to a string stream in the child, so the pipe carries only what
            // the signal handling writes.
            EraseProgressOnSignals(fds[1]);
            std::ostringstream out;
            TFakeClock clock;
            TProgress p(out, 0, clock.Fn());
            clock.Now += milliseconds(2000);
            if (c.Line != None) p.Advance(1);
            if (c.Line == Erased) p.Erase();
            // Returns only when the signal is ignored; the exit with status 0 after it is how the
            // parent recognises that case.
            std::raise(c.Signal);
            ::_exit(0);
        }
        ::close(fds[1]);
        std::string written;
        char buf[64];
        // Ends when the child is gone: the parent has closed its own write end, without which this
        // read would wait forever.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            written.append(buf, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(written, c.Written);
        if (c.IgnoredBefore) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        } else {
            // The child must die of the signal itself; a handler that merely exited with some code
            // would fail here.
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
        }
    }
}
