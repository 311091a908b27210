// SPDX-License-Identifier: MIT
// The child processes: streams, exit statuses and signals, the time-out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/spawn/Spawn.h"
#include "util/TempDir.h"

namespace {

using namespace std::chrono_literals;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TSpawn Shell(const std::string& script) {
    TSpawn s;
    s.Args = {"/bin/sh", "-c", script};
    return s;
}

TEST(Spawn, ExitStatusesAndSignals) {
    struct Case {
        const char* Script;
        int Status, Signal, Code;
        const char* Text;
    } const cases[] = {
        {"exit 0", 0, 0, 0, "0"},
        {"exit 43", 43, 0, 43, "43"},
        {"kill -9 $$", -1, SIGKILL, 128 + SIGKILL, "signal 9"},
        {"kill -SEGV $$", -1, SIGSEGV, 128 + SIGSEGV, "signal 11"},
    };
    for (const bool fork : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.Script) + (fork ? ", forked" : ""));
            TSpawn s = Shell(c.Script);
            s.Fork = fork;
            const TExit e = RunChild(s);
            EXPECT_EQ(e.Status, c.Status);
            EXPECT_EQ(e.Signal, c.Signal);
            EXPECT_EQ(e.Code(), c.Code);
            EXPECT_EQ(e.Text(), c.Text);
            EXPECT_FALSE(e.TimedOut);
            EXPECT_GT(e.MaxRssKiB, 0);
        }
}

// Arguments reach the program as they are, with no shell between; the same
// started either way.
TEST(Spawn, StreamsToFilesAndArgumentsAsGiven) {
    for (const bool fork : {false, true}) {
        SCOPED_TRACE(fork ? "forked" : "spawned");
        TTempDir dir;
        const std::string in = dir.Write("in", "from a file\n");
        const std::string out = (dir.Path() / "out").string(), err = (dir.Path() / "err").string();
        TSpawn s = Shell("cat; printf '%s|' \"$@\"; echo oops >&2");
        s.Args.insert(s.Args.end(), {"sh", "a b", "$HOME", "'\"", ""});
        s.In = TStream::File(in);
        s.Out = TStream::File(out);
        s.Err = TStream::File(err);
        s.Fork = fork;
        EXPECT_EQ(RunChild(s).Code(), 0);
        EXPECT_EQ(Slurp(out), "from a file\na b|$HOME|'\"||");
        EXPECT_EQ(Slurp(err), "oops\n");
    }
}

// A descriptor of this process, even one that closes on exec, becomes the stream.
TEST(Spawn, StreamsToDescriptors) {
    for (const bool fork : {false, true}) {
        SCOPED_TRACE(fork ? "forked" : "spawned");
        TTempDir dir;
        const std::string out = (dir.Path() / "out").string();
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        TSpawn s = Shell("echo to the descriptor");
        s.Out = TStream::Descriptor(fd);
        s.Fork = fork;
        EXPECT_EQ(RunChild(s).Code(), 0);
        ::close(fd);
        EXPECT_EQ(Slurp(out), "to the descriptor\n");
    }
}

// Bytes larger than a pipe holds, and a reader that stops early.
TEST(Spawn, StandardInputAsBytes) {
    TTempDir dir;
    const std::string out = (dir.Path() / "out").string();
    const std::string big(3 << 20, 'x');
    TSpawn s{{"/usr/bin/wc", "-c"}, TStream::Bytes(big), TStream::File(out), {}, {}};
    EXPECT_EQ(RunChild(s).Code(), 0);
    EXPECT_EQ(std::stoul(Slurp(out)), big.size());
    TSpawn head = Shell("head -c 1 >/dev/null");
    head.In = TStream::Bytes(big);
    EXPECT_EQ(RunChild(head).Code(), 0);
}

TEST(Spawn, ClosedStreamsAndEnvironment) {
    TTempDir dir;
    const std::string out = (dir.Path() / "out").string();
    TSpawn s =
        Shell("if [ -e /proc/$$/fd/0 ]; then echo open; else echo closed; fi; echo \"$ONLY\"; env");
    s.In = TStream::Closed();
    s.Out = TStream::File(out);
    s.Env = std::vector<std::string>{"ONLY=this"};
    EXPECT_EQ(RunChild(s).Code(), 0);
    const std::string got = Slurp(out);
    EXPECT_EQ(got.substr(0, got.find('\n')), "closed");
    EXPECT_NE(got.find("\nthis\n"), std::string::npos) << got;
    EXPECT_EQ(got.find("HOME="), std::string::npos) << got;
}

TEST(Spawn, TimeOutKillsTheChild) {
    const auto start = std::chrono::steady_clock::now();
    const TExit e = RunChild(Shell("exec sleep 30"), 200ms);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    EXPECT_TRUE(e.TimedOut);
    EXPECT_EQ(e.Signal, SIGKILL);
    EXPECT_FALSE(RunChild(Shell("exit 3"), 10s).TimedOut);
}

TEST(Spawn, AProgramThatIsNotThereIsAnError) {
    TSpawn s;
    s.Args = {"/nonexistent/program"};
    EXPECT_THROW((void)RunChild(s), ESpawnError);
    EXPECT_THROW((void)RunChild(TSpawn{}), ESpawnError);
    s.Fork = true;
    EXPECT_EQ(RunChild(s).Status, 127);
    s = Shell("exit 0");
    s.In = TStream::Bytes("x");
    EXPECT_THROW((void)StartChild(s), ESpawnError);
}

}  // namespace
