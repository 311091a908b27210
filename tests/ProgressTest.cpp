// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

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
    TProgress::TClock Fn() {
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
        clock.Now += milliseconds(100);
        p.Advance(1 << 20);
        EXPECT_EQ(out.str(), "\rshodovac-cli: 2.0 of 4.0 MiB read (50 %), 2.0 MiB/s\x1b[K");
        out.str("");
        clock.Now += milliseconds(50);
        p.Advance(1 << 20);
        EXPECT_EQ(out.str(), "");  // not yet again
        clock.Now += milliseconds(50);
        p.Advance(0);
        EXPECT_EQ(out.str(), "\rshodovac-cli: 3.0 of 4.0 MiB read (75 %), 2.7 MiB/s\x1b[K");
        out.str("");
    }
    EXPECT_EQ(out.str(), "\r\x1b[K");
}

TEST(Progress, StandardInputHasNoTotalAndAShortReadLeavesNoTrace) {
    std::ostringstream out;
    TFakeClock clock;
    auto source = std::make_unique<TMemorySource>(std::string(3 << 20, 'x'), 1 << 20);
    TProgressSource s(std::move(source), out, clock.Fn());
    char buf[1 << 20];
    clock.Now += milliseconds(2000);
    EXPECT_EQ(s.Read(buf, sizeof buf), 1 << 20);
    // TMemorySource gives no size: the line tells what was read so far.
    EXPECT_EQ(out.str(), "\rshodovac-cli: 1.0 MiB read, 0.5 MiB/s\x1b[K");
    EXPECT_EQ(s.Close(), 0);
    EXPECT_EQ(out.str().substr(out.str().size() - 4), "\r\x1b[K");

    std::ostringstream quiet;
    {
        TProgressSource q(std::make_unique<TMemorySource>("12 -8", 5), quiet);
        EXPECT_EQ(q.Read(buf, sizeof buf), 5);
    }
    EXPECT_EQ(quiet.str(), "");
}
