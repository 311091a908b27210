// SPDX-License-Identifier: MIT
// Load benchmark: times shodovac-cli reading one large file of integers (counting its
// words, checking it, comparing it with a copy of itself, checking it from a pipe) against
// wc -w and cat on the same file, and prints wall times, peak memory and their ratios; on
// request also inputs at the extremes (one huge word, long runs of delimiters), and an
// earlier shodovac-cli in the same rounds. It only prints figures; reading them against
// the goals is left to the reader.

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/spawn/Spawn.h"

#ifndef SHODOVAC_CLI_PATH
#define SHODOVAC_CLI_PATH "shodovac-cli"
#endif
#ifndef SHODOVAC_JUDGE_PATH
#define SHODOVAC_JUDGE_PATH "shodovac-judge"
#endif
// The judges' default checkers, built from their public sources beside the
// benchmark when those were found (empty: not built).
#ifndef SHODOVAC_PEER_VALIDATOR
#define SHODOVAC_PEER_VALIDATOR ""
#endif
#ifndef SHODOVAC_PEER_RCMP6
#define SHODOVAC_PEER_RCMP6 ""
#endif
#ifndef SHODOVAC_PEERS_NOTE
#define SHODOVAC_PEERS_NOTE ""
#endif

namespace {

// Fixed, so that every run of the benchmark loads the same bytes.
constexpr std::uint32_t kSeed = 20240613u;
constexpr std::uint64_t kMiB = 1024u * 1024u;
constexpr int kWordsPerLine = 10;
/// The argument with which the benchmark runs itself as the reader of the pipe alone.
constexpr std::string_view kDrainOption = "--read-stdin-only";

double AsMiB(std::uint64_t bytes) {
    return static_cast<double>(bytes) / static_cast<double>(kMiB);
}

constexpr std::string_view kUsage =
    "Usage: shodovac-loadbench [--file PATH] [--mib N | --big] [--runs N] [--cli PATH]\n"
    "                          [--before PATH] [--inputs LIST] [--refs LIST] [--refs-mib N]\n"
    "                          [--no-wc] [--extremes [--word-mib N] [--spaces-mib N]\n"
    "                          [--nul-gib N]]\n"
    "       shodovac-loadbench --judge [--mib N] [--runs N] [--judge-program PATH]\n"
    "\n"
    "Times, on a file of integers and on a file of short words of the same size and\n"
    "line shape, 'cat FILE', 'wc -w FILE' (LC_ALL=C), 'shodovac-cli words --count FILE',\n"
    "'check FILE', 'check --reference COPY FILE' (COPY a copy of FILE),\n"
    "'cat FILE | check -', 'cat FILE' into a pipe that is only read (the pipe alone),\n"
    "and 'check' with several references (hard links to one copy of a prefix of FILE),\n"
    "all interleaved round-robin in one run; prints median wall time and peak memory,\n"
    "and under each file's table the ratios of the goals, each beside its goal. (The\n"
    "check commands need a shodovac-cli that has check.) Pin it to two cores\n"
    "(taskset -c A,B shodovac-loadbench ...): its children inherit them.\n"
    "\n"
    "  --file PATH       use this existing file instead of generating the integers (the\n"
    "                    words are generated of its size)\n"
    "  --mib N           size of each generated file in MiB (default 256)\n"
    "  --big             4 GiB files (--mib 4096); with their copies 16 GiB of space\n"
    "  --runs N          measured runs per command, after one warm-up each (default 7)\n"
    "  --cli PATH        shodovac-cli to run (default: the one built with this program)\n"
    "  --before PATH     also run this earlier shodovac-cli, in the same rounds\n"
    "  --inputs LIST     integers, words or integers,words (default)\n"
    "  --refs LIST       reference counts for 'check' with references, comma-separated\n"
    "                    (default 1,2,8,64; none for no such rows)\n"
    "  --refs-mib N      those rows check the first N MiB of each file, whole lines, against\n"
    "                    links to one copy of it, beside a 'cat' of it (default 32; at or\n"
    "                    above the file's size in MiB, the whole file, and 1 reference is\n"
    "                    the COPY row)\n"
    "  --no-wc           leave out wc -w (seconds a run on a large file)\n"
    "  --extremes        also time inputs at the extremes: one word of digits and one of\n"
    "                    letters ('check' it, 'compare' it with a copy), a run of spaces\n"
    "                    and a sparse file of NUL bytes ('words --count' and 'check')\n"
    "  --word-mib N      size of each one-word file in MiB (default 256)\n"
    "  --spaces-mib N    size of the file of spaces in MiB (default 512)\n"
    "  --nul-gib N       size of the sparse file of NULs in GiB (default 8; no disk used)\n"
    "  --help            print this help\n"
    "\n"
    "--judge times the judges instead, on an answer of N MiB (default 256) of random\n"
    "numbers printed with 6 decimals, ten to a line, and an output of the same numbers\n"
    "with 9 decimals and noise below the tolerance:\n"
    "'shodovac-judge validate IN ANSWER FEEDBACK float_tolerance 1e-6 < OUTPUT', the same\n"
    "with a byte-identical output (COPY), the problem-package default validator and\n"
    "testlib's rcmp6 on the same files (when their sources were found at build time),\n"
    "'wc -w ANSWER OUTPUT' (LC_ALL=C), 'cat ANSWER OUTPUT' and 'cat ANSWER COPY'.\n"
    "  --judge-program PATH  shodovac-judge to run (default: the one built with this program)\n";

struct EBenchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Bad arguments: the message is followed by the usage.
struct EUsageError : EBenchError {
    using EBenchError::EBenchError;
};

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

volatile std::sig_atomic_t gInterrupted = 0;

extern "C" void OnInterrupt(int) {
    gInterrupted = 1;
}

void ThrowIfInterrupted() {
    if (gInterrupted) throw EBenchError("interrupted");
}

struct TOptions {
    std::string File;
    std::uint64_t Mib = 256;
    int Runs = 7;
    std::string Cli = SHODOVAC_CLI_PATH;
    std::string Before;  // an earlier shodovac-cli, timed alongside
    bool Integers = true;
    bool Words = true;
    std::vector<std::uint64_t> Refs = {1, 2, 8, 64};
    std::uint64_t RefsMib = 32;
    bool Wc = true;
    bool Extremes = false;
    std::uint64_t WordMib = 256;
    std::uint64_t SpacesMib = 512;
    std::uint64_t NulGib = 8;
    bool Help = false;
    bool Judge = false;
    bool Drain = false;  // the reader of the pipe alone, run by the benchmark itself
    std::string JudgeProgram = SHODOVAC_JUDGE_PATH;
};

std::uint64_t ParseCount(const std::string& name, const std::string& text, std::uint64_t max) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || p != end || v == 0 || v > max)
        throw EUsageError(name + " takes a whole number from 1 to " + std::to_string(max) +
                          ", not '" + text + "'");
    return v;
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::size_t from = 0;
    for (;;) {
        const auto comma = text.find(',', from);
        items.push_back(text.substr(from, comma - from));
        if (comma == std::string::npos) return items;
        from = comma + 1;
    }
}

/// The reference counts of --refs: sorted, each once.
std::vector<std::uint64_t> ParseRefs(const std::string& name, const std::string& text) {
    if (text == "none") return {};
    std::set<std::uint64_t> counts;
    for (const auto& item : SplitList(text)) counts.insert(ParseCount(name, item, 1000));
    return {counts.begin(), counts.end()};
}

void ParseInputs(TOptions& o, const std::string& name, const std::string& text) {
    o.Integers = o.Words = false;
    for (const auto& item : SplitList(text)) {
        if (item == "integers") {
            o.Integers = true;
        } else if (item == "words") {
            o.Words = true;
        } else {
            throw EUsageError(name + " takes integers, words or both, not '" + item + "'");
        }
    }
}

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        if (const auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
        }
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw EUsageError(name + " needs a value");
            return args[++i];
        };
        if (name == "--help" || name == "-h") {
            o.Help = true;
        } else if (name == "--file") {
            o.File = value();
        } else if (name == "--mib") {
            o.Mib = ParseCount(name, value(), 64u * 1024u);
        } else if (name == "--big") {
            o.Mib = 4096;
        } else if (name == "--runs") {
            o.Runs = static_cast<int>(ParseCount(name, value(), 1000));
        } else if (name == "--cli") {
            o.Cli = value();
        } else if (name == "--judge") {
            o.Judge = true;
        } else if (name == "--judge-program") {
            o.JudgeProgram = value();
        } else if (name == "--before") {
            o.Before = value();
        } else if (name == "--inputs") {
            ParseInputs(o, name, value());
        } else if (name == "--refs") {
            o.Refs = ParseRefs(name, value());
        } else if (name == "--refs-mib") {
            o.RefsMib = ParseCount(name, value(), 64u * 1024u);
        } else if (name == "--no-wc") {
            o.Wc = false;
        } else if (name == "--extremes") {
            o.Extremes = true;
        } else if (name == "--word-mib") {
            o.WordMib = ParseCount(name, value(), 64u * 1024u);
        } else if (name == "--spaces-mib") {
            o.SpacesMib = ParseCount(name, value(), 64u * 1024u);
        } else if (name == "--nul-gib") {
            o.NulGib = ParseCount(name, value(), 1024u);
        } else if (name == kDrainOption && args.size() == 1) {
            o.Drain = true;
        } else {
            throw EUsageError("unknown argument '" + args[i] + "'");
        }
    }
    return o;
}

/// A private folder under the system's temporary folder, removed with everything in it.
class TTempDir {
public:
    TTempDir() {
        std::string templ = (std::filesystem::temp_directory_path() / "shodovac-bench-XXXXXX");
        if (!mkdtemp(templ.data()))
            throw EBenchError(ErrnoText("cannot create a temporary folder"));
        path_ = templ;
    }
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;
    ~TTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return path_; }

private:
    std::filesystem::path path_;
};

/// An open file descriptor, closed on scope exit.
class TFd {
public:
    explicit TFd(int fd) noexcept : fd_(fd) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd() {
        if (fd_ >= 0) close(fd_);
    }
    [[nodiscard]] int Get() const noexcept { return fd_; }
    /// Closes now, so that a failed close (a full disk) can be reported.
    void Close() {
        const int fd = fd_;
        fd_ = -1;
        if (close(fd) != 0) throw EBenchError(ErrnoText("cannot close a file"));
    }

private:
    int fd_;
};

int OpenOrThrow(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC, 0600);
    if (fd < 0) throw EBenchError(ErrnoText("cannot open '" + path + "'"));
    return fd;
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                ThrowIfInterrupted();
                continue;
            }
            throw EBenchError(ErrnoText("cannot write '" + path + "'"));
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

/// What a generated file holds: ten words to a line, single spaces, CR LF.
enum class TContent { Integers, Words };

/// Writes random words, ten to a line with CR LF, until the file holds at least `bytes`
/// bytes (whole lines only): signed 32-bit integers, or words of 1 to 12 ASCII letters.
/// Returns the number of words written.
std::uint64_t GenerateFile(const std::string& path, std::uint64_t bytes, TContent content) {
    std::error_code ec;
    const auto space = std::filesystem::space(std::filesystem::path(path).parent_path(), ec);
    if (!ec && space.available < bytes + 64u * kMiB)
        throw EBenchError("not enough free space for a " + std::to_string(bytes / kMiB) +
                          " MiB file next to '" + path + "'");

    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    TFd fd(OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC));
    // mt19937's output is fixed by the standard; a distribution's is not.
    std::mt19937 gen(kSeed);
    std::string buf;
    buf.reserve(kMiB + 256);
    std::uint64_t written = 0;
    std::uint64_t words = 0;
    char num[16];
    while (written + buf.size() < bytes) {
        for (int k = 0; k < kWordsPerLine; ++k) {
            if (k > 0) buf += ' ';
            if (content == TContent::Integers) {
                const auto v = static_cast<std::int32_t>(gen());
                const auto res = std::to_chars(num, num + sizeof num, v);
                buf.append(num, res.ptr);
            } else {
                for (std::uint32_t n = gen() % 12 + 1; n > 0; --n)
                    buf += kLetters[gen() % kLetters.size()];
            }
        }
        buf += "\r\n";
        words += kWordsPerLine;
        if (buf.size() >= kMiB) {
            ThrowIfInterrupted();
            WriteAll(fd.Get(), buf, path);
            written += buf.size();
            buf.clear();
        }
    }
    WriteAll(fd.Get(), buf, path);
    fd.Close();
    return words;
}

/// Copies the whole lines of the first `bytes` bytes of from (all of it when it ends
/// sooner) to to, 1 MiB at a time: the children's peak memory counts this process's
/// memory at their fork.
void CopyPrefix(const std::string& from, const std::string& to, std::uint64_t bytes) {
    TFd in(OpenOrThrow(from, O_RDONLY));
    TFd out(OpenOrThrow(to, O_WRONLY | O_CREAT | O_TRUNC));
    std::string buf(static_cast<std::size_t>(kMiB), '\0');
    std::uint64_t copied = 0;   // through the last line end written
    std::uint64_t pending = 0;  // bytes written after it
    while (copied + pending < bytes) {
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(kMiB, bytes - copied - pending));
        const ssize_t n = read(in.Get(), buf.data(), want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EBenchError(ErrnoText("cannot read '" + from + "'"));
        if (n == 0) break;
        const std::string_view got(buf.data(), static_cast<std::size_t>(n));
        WriteAll(out.Get(), got, to);
        if (const auto lf = got.rfind('\n'); lf != std::string_view::npos) {
            copied += pending + lf + 1;
            pending = got.size() - lf - 1;
        } else {
            pending += got.size();
        }
    }
    // Cut what follows the last line end, when the prefix ended inside a line.
    if (pending > 0 && ftruncate(out.Get(), static_cast<off_t>(copied)) != 0)
        throw EBenchError(ErrnoText("cannot cut '" + to + "'"));
    out.Close();
}

/// Writes a file of `bytes` bytes, 1 MiB at a time from fill (given the buffer to fill
/// and the offset of its first byte).
void WriteFileOf(const std::string& path, std::uint64_t bytes,
                 const std::function<void(std::string&, std::uint64_t)>& fill) {
    TFd fd(OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC));
    std::string buf;
    for (std::uint64_t at = 0; at < bytes; at += buf.size()) {
        ThrowIfInterrupted();
        buf.assign(static_cast<std::size_t>(std::min<std::uint64_t>(kMiB, bytes - at)), ' ');
        fill(buf, at);
        WriteAll(fd.Get(), buf, path);
    }
    fd.Close();
}

/// A file that is one word of random bytes from `alphabet` (a fixed seed), and a copy.
void GenerateWord(const std::string& path, std::uint64_t bytes, std::string_view alphabet) {
    std::mt19937 gen(kSeed);
    WriteFileOf(path, bytes, [&](std::string& buf, std::uint64_t at) {
        for (char& c : buf) c = alphabet[gen() % alphabet.size()];
        if (at == 0) buf[0] = alphabet.back();  // a number does not begin with 0
    });
}

/// A file of NUL bytes that takes no disk: a hole of `bytes` bytes.
void GenerateSparse(const std::string& path, std::uint64_t bytes) {
    TFd fd(OpenOrThrow(path, O_WRONLY | O_CREAT | O_TRUNC));
    if (ftruncate(fd.Get(), static_cast<off_t>(bytes)) != 0)
        throw EBenchError(ErrnoText("cannot size '" + path + "'"));
    fd.Close();
}

/// One command to time, and what its runs measured.
struct TCommand {
    std::string Input;  // the file whose table shows it
    std::string Label;
    std::string Program;
    std::vector<std::string> Args;  // argv[1..]
    bool CLocale = false;
    bool CaptureOut = true;  // false where stdout is the file itself
    /// When set, this command's standard input is a pipe that `cat PipeFile` writes;
    /// the time covers both, the memory is this command's.
    std::string PipeCat, PipeFile;
    /// When set, this command's standard input is this file.
    std::string StdinFile;
    std::vector<double> WallMs;
    std::vector<double> PeakMiB;
    std::set<std::string> Exits;
    std::string WarmOut;  // first line of the warm-up's stdout
    std::string WarmErr;  // first line of the warm-up's stderr
};

TCommand MakeCommand(std::string label, std::string program, std::vector<std::string> args) {
    TCommand c;
    c.Label = std::move(label);
    c.Program = std::move(program);
    c.Args = std::move(args);
    return c;
}

struct TRun {
    double WallMs = 0;
    double PeakMiB = 0;
    std::string Exit;
};

std::vector<std::string> Environment(bool cLocale) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string_view var(*e);
        if (cLocale && var.starts_with("LC_ALL=")) continue;
        env.emplace_back(var);
    }
    if (cLocale) env.emplace_back("LC_ALL=C");
    return env;
}

/// The child for program with args and the given standard streams.
TSpawn ChildOf(const std::string& program, const std::vector<std::string>& args, bool cLocale,
               int inFd, int outFd, int errFd) {
    TSpawn s;
    s.Args = {program};
    s.Args.insert(s.Args.end(), args.begin(), args.end());
    s.In = TStream::Descriptor(inFd);
    s.Out = TStream::Descriptor(outFd);
    s.Err = TStream::Descriptor(errFd);
    if (cLocale) s.Env = Environment(true);
    s.Fork = true;  // the peak memory is the child's own
    return s;
}

/// Starts a child; the benchmark's errors are its own.
pid_t Start(const TSpawn& s) {
    try {
        return StartChild(s);
    } catch (const ESpawnError& e) {
        throw EBenchError(e.what());
    }
}

/// Waits for a child; an interrupt reaches the child too, so it is waited for all the
/// same and leaves no zombie.
TExit Reap(pid_t pid) {
    try {
        return WaitChild(pid);
    } catch (const ESpawnError& e) {
        throw EBenchError(e.what());
    }
}

/// Runs the command as a child with the given standard streams and waits for it.
TRun RunOnce(const TCommand& c, int inFd, int outFd, int errFd) {
    std::optional<TFd> stdinFile;
    if (!c.StdinFile.empty()) {
        stdinFile.emplace(OpenOrThrow(c.StdinFile, O_RDONLY));
        inFd = stdinFile->Get();
    }
    const auto start = std::chrono::steady_clock::now();
    TExit exit;
    if (c.PipeCat.empty()) {
        exit = Reap(Start(ChildOf(c.Program, c.Args, c.CLocale, inFd, outFd, errFd)));
    } else {
        // Both ends close on exec: each child keeps only the end it reads or writes.
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) throw EBenchError(ErrnoText("cannot make a pipe"));
        TFd readEnd(fds[0]);
        TFd writeEnd(fds[1]);
        const pid_t producer =
            Start(ChildOf(c.PipeCat, {c.PipeFile}, false, inFd, writeEnd.Get(), errFd));
        const pid_t consumer =
            Start(ChildOf(c.Program, c.Args, c.CLocale, readEnd.Get(), outFd, errFd));
        readEnd.Close();
        writeEnd.Close();
        (void)Reap(producer);
        exit = Reap(consumer);
    }
    const auto end = std::chrono::steady_clock::now();
    ThrowIfInterrupted();

    TRun r;
    r.WallMs = std::chrono::duration<double, std::milli>(end - start).count();
    r.PeakMiB = static_cast<double>(exit.MaxRssKiB) / 1024.0;  // ru_maxrss is in KiB on Linux
    r.Exit = exit.Text();
    return r;
}

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

/// Runs the command once with stderr (and stdout, unless it is the file itself) sent to
/// files, and keeps their first lines.
TRun RunCaptured(const TCommand& c, const TTempDir& dir, int nullFd, std::string& out,
                 std::string& err) {
    const auto outPath = dir.Path() / "captured.out";
    const auto errPath = dir.Path() / "captured.err";
    TRun r;
    {
        TFd outFd(OpenOrThrow(outPath, O_WRONLY | O_CREAT | O_TRUNC));
        TFd errFd(OpenOrThrow(errPath, O_WRONLY | O_CREAT | O_TRUNC));
        r = RunOnce(c, nullFd, c.CaptureOut ? outFd.Get() : nullFd, errFd.Get());
    }
    out = c.CaptureOut ? FirstLine(outPath) : std::string();
    err = FirstLine(errPath);
    return r;
}

/// Finds a program on PATH, as a shell would.
std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path ? path : "/usr/bin:/bin";
    while (true) {
        const auto colon = dirs.find(':');
        const std::string_view part = dirs.substr(0, colon);
        const std::string dir(part.empty() ? std::string_view(".") : part);
        const std::string candidate = dir + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) break;
        dirs.remove_prefix(colon + 1);
    }
    return {};
}

/// This program's own path, to run it again as a child.
std::string SelfPath() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) throw EBenchError("cannot find this program's path: " + ec.message());
    return self;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string Join(const std::set<std::string>& items) {
    std::string s;
    for (const auto& i : items) s += (s.empty() ? "" : ",") + i;
    return s;
}

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return static_cast<unsigned>(CPU_COUNT(&set));
}

std::string LoadAverage() {
    double load[3];
    if (getloadavg(load, 3) != 3) return "unknown";
    char s[64];
    std::snprintf(s, sizeof s, "%.2f %.2f %.2f", load[0], load[1], load[2]);
    return s;
}

std::string Ratio(double num, double den) {
    if (den <= 0) return "n/a";
    char s[32];
    std::snprintf(s, sizeof s, "%.2f", num / den);
    return s;
}

/// Sets the flag that ends the benchmark at its next step on SIGINT or SIGTERM.
void CatchInterrupts() {
    struct sigaction sa{};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

/// Runs the commands: a warm-up each, then the measured runs round-robin.
void Measure(std::vector<TCommand>& commands, const TTempDir& dir, int nullFd, int runs) {
    for (auto& c : commands) {
        const TRun r = RunCaptured(c, dir, nullFd, c.WarmOut, c.WarmErr);
        c.Exits.insert(r.Exit);
    }
    for (int round = 0; round < runs; ++round) {
        for (auto& c : commands) {
            const TRun r = RunOnce(c, nullFd, nullFd, nullFd);
            c.WallMs.push_back(r.WallMs);
            c.PeakMiB.push_back(r.PeakMiB);
            c.Exits.insert(r.Exit);
        }
    }
}

/// The commands' figures, a row each: labels in a column of Width, the warm-up's
/// lines cut to OutMax and ErrMax characters.
void PrintTable(const std::vector<TCommand>& commands, int width,
                std::size_t outMax = std::string::npos, std::size_t errMax = std::string::npos) {
    std::printf("\n%-*s %10s %10s %10s %13s  %-6s %s\n", width, "command", "median ms", "min ms",
                "max ms", "peak RSS MiB", "exit", "warm-up stdout");
    for (const auto& c : commands) {
        const auto [mn, mx] = std::minmax_element(c.WallMs.begin(), c.WallMs.end());
        std::printf("%-*s %10.1f %10.1f %10.1f %13.1f  %-6s %s\n", width, c.Label.c_str(),
                    Median(c.WallMs), *mn, *mx, Median(c.PeakMiB), Join(c.Exits).c_str(),
                    c.WarmOut.substr(0, outMax).c_str());
        if (!c.WarmErr.empty())
            std::printf("%-*s warm-up stderr: %s\n", width, "",
                        c.WarmErr.substr(0, errMax).c_str());
    }
}

/// The cores and the load around the runs, and how the commands were run.
void PrintMachine(const std::string& loadBefore, const std::string& loadAfter, long cores,
                  int runs) {
    std::printf("cores:  %ld online, %u usable by this process\n", cores, UsableCores());
    std::printf("load:   %s before, %s after (1, 5, 15 min)\n", loadBefore.c_str(),
                loadAfter.c_str());
    std::printf("runs:   %d per command after 1 warm-up, interleaved round-robin\n", runs);
}

/// The commands to time, and what could not be timed.
struct TCommands {
    std::vector<TCommand> List;
    std::vector<std::string> Skipped;

    /// The command of this input and label, if there is one.
    [[nodiscard]] const TCommand* Row(std::string_view input, const std::string& label) const {
        for (const auto& c : List)
            if (c.Input == input && c.Label == label) return &c;
        return nullptr;
    }
    /// The first command whose label begins with Prefix, if there is one.
    [[nodiscard]] const TCommand* Prefixed(std::string_view prefix) const {
        for (const auto& c : List)
            if (c.Label.starts_with(prefix)) return &c;
        return nullptr;
    }
};

double MedianMs(const TCommand* c) {
    return c ? Median(c->WallMs) : 0.0;
}

// ------------------------------------------------------------- the load benchmark

/// One file that the load benchmark reads, generated or given, with what its rows need:
/// a copy, and the prefix (or the file itself) that the rows with references check.
struct TLoadFile {
    std::string Name;  // integers, words
    std::string Path, Copy;
    std::optional<std::uint64_t> GeneratedWords;
    std::uint64_t Bytes = 0;
    std::string Prefix;                 // the file of the reference rows
    std::vector<std::string> RefLinks;  // hard links to one copy of Prefix
    std::uint64_t PrefixBytes = 0;
    [[nodiscard]] double MiB() const { return AsMiB(Bytes); }
    [[nodiscard]] bool WholeFileForRefs() const { return Prefix == Path; }
};

/// The file of Content: the given file for the integers, when there is one; else
/// generated, of --mib MiB, or for the words of the given file's size.
TLoadFile PrepareFile(const TOptions& o, const TTempDir& dir, TContent content) {
    TLoadFile f;
    f.Name = content == TContent::Integers ? "integers" : "words";
    if (content == TContent::Integers && !o.File.empty()) {
        f.Path = o.File;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f.Path, ec))
            throw EBenchError("'" + f.Path + "' is not a regular file");
    } else {
        f.Path = dir.Path() / (f.Name + ".txt");
        std::error_code ec;
        const std::uint64_t bytes =
            o.File.empty() ? o.Mib * kMiB : std::filesystem::file_size(o.File, ec);
        if (ec) throw EBenchError("cannot size '" + o.File + "': " + ec.message());
        std::cout << "Generating " << bytes / kMiB << " MiB of random "
                  << (content == TContent::Integers ? "integers" : "words of 1-12 letters")
                  << " (seed " << kSeed << ") ..." << std::endl;
        f.GeneratedWords = GenerateFile(f.Path, bytes, content);
    }
    f.Bytes = std::filesystem::file_size(f.Path);
    return f;
}

/// The copy of the file, and the prefix with its links for the rows with references.
void PrepareCopies(const TOptions& o, const TTempDir& dir, TLoadFile& f) {
    // The same file as its own reference: a grader comparing a correct output.
    f.Copy = dir.Path() / (f.Name + "-copy.txt");
    std::filesystem::copy_file(f.Path, f.Copy);
    if (o.Refs.empty()) return;
    std::string refsCopy = f.Copy;
    f.Prefix = f.Path;
    // Sizes in whole MiB: a generated file is a line longer than its --mib.
    if (o.RefsMib < (f.Bytes + kMiB / 2) / kMiB) {
        f.Prefix = dir.Path() / (f.Name + "-prefix.txt");
        CopyPrefix(f.Path, f.Prefix, o.RefsMib * kMiB);
        refsCopy = dir.Path() / (f.Name + "-prefix-copy.txt");
        std::filesystem::copy_file(f.Prefix, refsCopy);
    }
    f.PrefixBytes = std::filesystem::file_size(f.Prefix);
    // Names of one copy: the references take no more disk however many there are, and
    // each is still opened and read on its own.
    const std::uint64_t most = o.Refs.back();
    for (std::uint64_t k = 1; k <= most; ++k) {
        f.RefLinks.push_back(dir.Path() / (f.Name + "-ref-" + std::to_string(k) + ".txt"));
        std::error_code ec;
        std::filesystem::create_hard_link(refsCopy, f.RefLinks.back(), ec);
        // A file system without hard links: the one copy named again.
        if (ec) f.RefLinks.back() = refsCopy;
    }
}

/// Why a shodovac-cli cannot check (empty when it can). `check --help` cannot tell: any
/// --help prints the general usage. A real check of a tiny file exits 0 or 1 where the
/// command exists, 2 where it is unknown.
std::string CheckNote(const std::string& cli, const TTempDir& dir, int nullFd) {
    const auto probe = dir.Path() / "probe.txt";
    {
        TFd fd(OpenOrThrow(probe, O_WRONLY | O_CREAT | O_TRUNC));
        WriteAll(fd.Get(), "1 2 3\r\n", probe);
        fd.Close();
    }
    std::string out;
    std::string err;
    const TRun r = RunCaptured(MakeCommand("probe", cli, {"check", probe}), dir, nullFd, out, err);
    if (r.Exit == "0" || r.Exit == "1") return {};
    return "exit " + r.Exit + (err.empty() ? "" : ": " + err);
}

/// An input at the extremes, with a copy to compare it with where it has one.
struct TExtreme {
    std::string Name, Path, Copy;
};

/// The extremes: one huge word (digits, letters) with a copy, a run of spaces, and a
/// sparse file of NULs (a control byte: a multiple delimiter by default).
std::vector<TExtreme> MakeExtremes(const TOptions& o, const TTempDir& dir) {
    std::error_code ec;
    const auto space = std::filesystem::space(dir.Path(), ec);
    const std::uint64_t needed = (4 * o.WordMib + o.SpacesMib + 64) * kMiB;
    if (!ec && space.available < needed)
        throw EBenchError("not enough free space for the extreme inputs (" +
                          std::to_string(needed / kMiB) + " MiB)");
    const std::string base = dir.Path();
    std::vector<TExtreme> extremes = {
        {"DIGITS", base + "/digits.txt", base + "/digits-copy.txt"},
        {"LETTERS", base + "/letters.txt", base + "/letters-copy.txt"},
        {"SPACES", base + "/spaces.txt", {}},
        {"NULS", base + "/nuls.txt", {}}};
    std::cout << "Generating the extreme inputs: one word of " << o.WordMib
              << " MiB of digits and one of letters, " << o.SpacesMib << " MiB of spaces, "
              << o.NulGib << " GiB of NULs (sparse) ..." << std::endl;
    GenerateWord(extremes[0].Path, o.WordMib * kMiB, "0123456789");
    GenerateWord(extremes[1].Path, o.WordMib * kMiB, "abcdefghijklmnopqrstuvwxyz");
    for (int k = 0; k < 2; ++k) std::filesystem::copy_file(extremes[k].Path, extremes[k].Copy);
    WriteFileOf(extremes[2].Path, o.SpacesMib * kMiB, [](std::string&, std::uint64_t) {});
    GenerateSparse(extremes[3].Path, o.NulGib * 1024u * kMiB);
    return extremes;
}

constexpr std::string_view kExtremes = "extremes";

/// What the commands read, and with what.
struct TLoadInputs {
    std::vector<TLoadFile> Files;
    std::vector<TExtreme> Extremes;
    std::string Cat, Wc, Self;  // Self: this program, the reader of the pipe alone
    bool CanCheck = true;
};

/// The label of the row of N references.
std::string RefsLabel(std::uint64_t n) {
    return "check, " + std::to_string(n) + (n == 1 ? " reference" : " references");
}

/// Adds a command of the input Input.
TCommand& Add(TCommands& commands, std::string input, std::string label, std::string program,
              std::vector<std::string> args) {
    commands.List.push_back(MakeCommand(std::move(label), std::move(program), std::move(args)));
    commands.List.back().Input = std::move(input);
    return commands.List.back();
}

/// Every command of one shodovac-cli on one file, its labels marked with Tag.
void AddCliCommands(TCommands& commands, const TOptions& o, const std::string& cli,
                    const std::string& tag, const TLoadFile& f, const TLoadInputs& in) {
    Add(commands, f.Name, tag + "words --count", cli, {"words", "--count", f.Path});
    if (!in.CanCheck) return;
    Add(commands, f.Name, tag + "check", cli, {"check", f.Path});
    Add(commands, f.Name, tag + "check --reference COPY", cli,
        {"check", "--reference", f.Copy, f.Path});
    if (!in.Cat.empty()) {
        TCommand& c = Add(commands, f.Name, tag + "cat | check -", cli, {"check", "-"});
        c.PipeCat = in.Cat;
        c.PipeFile = f.Path;
    }
    for (const std::uint64_t n : o.Refs) {
        // On the whole file, one reference is the row of COPY.
        if (n == 1 && f.WholeFileForRefs()) continue;
        std::vector<std::string> args{"check"};
        for (std::uint64_t k = 0; k < n; ++k) {
            args.emplace_back("--reference");
            args.push_back(f.RefLinks[k]);
        }
        args.push_back(f.Prefix);
        Add(commands, f.Name, tag + RefsLabel(n), cli, std::move(args));
    }
}

void AddExtremes(TCommands& commands, const std::string& cli, const std::string& tag,
                 const TLoadInputs& in) {
    const std::string input(kExtremes);
    for (const TExtreme& e : in.Extremes) {
        if (e.Copy.empty())
            Add(commands, input, tag + "words --count " + e.Name, cli,
                {"words", "--count", e.Path});
        Add(commands, input, tag + "check " + e.Name, cli, {"check", e.Path});
        if (!e.Copy.empty())
            Add(commands, input, tag + "compare " + e.Name + " COPY", cli,
                {"compare", e.Path, e.Copy});
    }
}

/// The rows of a file that need no shodovac-cli: cat, wc -w, the pipe alone.
void AddScaleCommands(TCommands& commands, const TOptions& o, const TLoadFile& f,
                      const TLoadInputs& in) {
    if (!in.Cat.empty()) {
        Add(commands, f.Name, "cat > /dev/null", in.Cat, {f.Path}).CaptureOut = false;
        TCommand& c = Add(commands, f.Name, "cat | read only (the pipe alone)", in.Self,
                          {std::string(kDrainOption)});
        c.PipeCat = in.Cat;
        c.PipeFile = f.Path;
        if (!o.Refs.empty() && !f.WholeFileForRefs())
            Add(commands, f.Name, "cat PREFIX > /dev/null", in.Cat, {f.Prefix}).CaptureOut = false;
    }
    if (o.Wc && !in.Wc.empty())
        Add(commands, f.Name, "wc -w (LC_ALL=C)", in.Wc, {"-w", f.Path}).CLocale = true;
}

/// This build's shodovac-cli and the earlier one on each file, then the rows for scale.
TCommands LoadCommands(const TOptions& o, const TLoadInputs& in) {
    TCommands commands;
    for (const TLoadFile& f : in.Files) {
        AddCliCommands(commands, o, o.Cli, "", f, in);
        if (!o.Before.empty()) AddCliCommands(commands, o, o.Before, "(before) ", f, in);
        AddScaleCommands(commands, o, f, in);
    }
    AddExtremes(commands, o.Cli, "", in);
    if (!o.Before.empty()) AddExtremes(commands, o.Before, "(before) ", in);
    if (in.Cat.empty()) commands.Skipped.emplace_back("cat: cat not found on PATH");
    if (o.Wc && in.Wc.empty()) commands.Skipped.emplace_back("wc -w: wc not found on PATH");
    return commands;
}

/// What the load benchmark's figures are about.
void PrintLoadHeader(const TOptions& o, const TLoadInputs& in) {
    std::cout << '\n';
    for (const TLoadFile& f : in.Files) {
        std::printf("%-9s %s, %llu bytes (%.2f MiB)%s", (f.Name + ":").c_str(), f.Path.c_str(),
                    static_cast<unsigned long long>(f.Bytes), f.MiB(),
                    f.GeneratedWords ? ", generated" : ", given");
        if (f.GeneratedWords)
            std::printf(", %llu words, ten to a line, CR LF",
                        static_cast<unsigned long long>(*f.GeneratedWords));
        std::printf("\n");
        if (!o.Refs.empty())
            std::printf("          references: %s (%llu bytes), hard links to one copy\n",
                        f.WholeFileForRefs() ? "the whole file" : "its first whole lines",
                        static_cast<unsigned long long>(f.PrefixBytes));
    }
    std::printf("cli:      %s\n", o.Cli.c_str());
    if (!o.Before.empty()) std::printf("before:   %s (rows marked (before))\n", o.Before.c_str());
    if (o.Extremes)
        std::printf(
            "extremes: DIGITS and LETTERS one word of %llu MiB each (COPY a copy), "
            "SPACES %llu MiB of spaces, NULS a sparse file of %llu GiB\n",
            static_cast<unsigned long long>(o.WordMib),
            static_cast<unsigned long long>(o.SpacesMib),
            static_cast<unsigned long long>(o.NulGib));
}

/// One line of ratios: what, the value, and the goal when it has one.
void PrintGoalLine(const std::string& what, const std::string& value,
                   const std::string& goal = {}) {
    if (goal.empty()) {
        std::printf("  %-62s %9s\n", what.c_str(), value.c_str());
    } else {
        std::printf("  %-62s %9s   goal %s\n", what.c_str(), value.c_str(), goal.c_str());
    }
}

std::string MiBText(double mib) {
    char s[32];
    std::snprintf(s, sizeof s, "%.1f MiB", mib);
    return s;
}

/// The ratios of one shodovac-cli's medians on one file (its labels carry Tag), each
/// beside its goal.
void PrintLoadRatios(const TCommands& commands, const TOptions& o, const TLoadFile& f,
                     const std::string& tag) {
    auto row = [&](const std::string& label) { return commands.Row(f.Name, label); };
    auto ms = [&](const std::string& label) { return MedianMs(row(label)); };
    const double cat = ms("cat > /dev/null");
    const double checked = ms(tag + "check");
    std::printf("\nratios of medians, %s%s:\n", f.Name.c_str(),
                tag.empty() ? "" : (", " + tag.substr(0, tag.size() - 1)).c_str());
    PrintGoalLine("check / cat", Ratio(checked, cat), "<= 1.5");
    PrintGoalLine("words --count / cat", Ratio(ms(tag + "words --count"), cat), "<= 1.5");
    PrintGoalLine("cat | check - / check", Ratio(ms(tag + "cat | check -"), checked), "<= 1.3");
    PrintGoalLine("  the pipe alone (cat | read only) / check",
                  Ratio(ms("cat | read only (the pipe alone)"), checked));
    PrintGoalLine("check --reference COPY / cat", Ratio(ms(tag + "check --reference COPY"), cat),
                  "<= 2.5");
    if (row("wc -w (LC_ALL=C)") != nullptr)
        PrintGoalLine("wc -w / check (times faster than wc -w)",
                      Ratio(ms("wc -w (LC_ALL=C)"), checked));

    // The rows with references: each reference beyond the first against one more cat.
    const double prefixCat = f.WholeFileForRefs() ? cat : ms("cat PREFIX > /dev/null");
    const std::string one =
        f.WholeFileForRefs() ? tag + "check --reference COPY" : tag + RefsLabel(1);
    std::uint64_t many = 0;
    for (const std::uint64_t n : o.Refs)
        if (n > 1 && (many == 0 || n <= 8)) many = n;  // 8 where it was run
    if (many > 1 && row(one) != nullptr) {
        const std::string label = tag + RefsLabel(many);
        const double each = (ms(label) - ms(one)) / static_cast<double>(many - 1);
        PrintGoalLine("(" + std::to_string(many) + " refs - 1 ref) / " + std::to_string(many - 1) +
                          " / cat" + (f.WholeFileForRefs() ? "" : " (of the prefix)"),
                      Ratio(each, prefixCat), "<= 1.5");
    }
    // Peak memory: the row of the most references has a goal of its own.
    const std::uint64_t mostRefs = o.Refs.empty() ? 0 : o.Refs.back();
    if (mostRefs > 1)
        if (const TCommand* c = row(tag + RefsLabel(mostRefs)); c != nullptr)
            PrintGoalLine(std::to_string(mostRefs) + " references: peak memory",
                          MiBText(Median(c->PeakMiB)), "<= 32 MiB");
    double worst = 0;
    std::string worstLabel;
    for (const auto& c : commands.List) {
        if (c.Input != f.Name) continue;
        if (tag.empty() ? c.Label.starts_with("(before) ") : !c.Label.starts_with(tag)) continue;
        const std::string label = c.Label.substr(tag.size());
        if (!label.starts_with("check") && !label.starts_with("cat | check")) continue;
        if (mostRefs > 8 && label == RefsLabel(mostRefs)) continue;
        if (Median(c.PeakMiB) > worst) {
            worst = Median(c.PeakMiB);
            worstLabel = label;
        }
    }
    if (!worstLabel.empty())
        PrintGoalLine("peak memory of any check (" + worstLabel + ")", MiBText(worst), "<= 16 MiB");
}

/// The ratios of the extremes: a run of delimiters costs what counting it costs.
void PrintExtremeRatios(const TCommands& commands, const std::string& tag) {
    const std::string input(kExtremes);
    std::printf("\nratios of medians, extremes%s:\n",
                tag.empty() ? "" : (", " + tag.substr(0, tag.size() - 1)).c_str());
    for (const char* run : {"SPACES", "NULS"}) {
        const TCommand* count = commands.Row(input, tag + "words --count " + run);
        const TCommand* check = commands.Row(input, tag + "check " + run);
        if (count != nullptr && check != nullptr)
            PrintGoalLine(std::string("check ") + run + " / words --count " + run,
                          Ratio(MedianMs(check), MedianMs(count)), "about 1");
    }
    for (const auto& c : commands.List)
        if (c.Input == input &&
            (tag.empty() ? !c.Label.starts_with("(before) ") : c.Label.starts_with(tag)))
            PrintGoalLine(c.Label.substr(tag.size()) + ": peak memory", MiBText(Median(c.PeakMiB)),
                          "<= 32 MiB");
}

/// The commands of one input, in the order they were added.
std::vector<TCommand> OfInput(const TCommands& commands, std::string_view input) {
    std::vector<TCommand> rows;
    for (const auto& c : commands.List)
        if (c.Input == input) rows.push_back(c);
    return rows;
}

int Run(const TOptions& o) {
    if (access(o.Cli.c_str(), X_OK) != 0)
        throw EBenchError(ErrnoText("cannot run shodovac-cli at '" + o.Cli + "'"));
    if (!o.Integers && !o.Words) throw EUsageError("--inputs names no file");
    CatchInterrupts();
    const TTempDir dir;
    const TFd nullFd(OpenOrThrow("/dev/null", O_RDWR));
    TLoadInputs in;
    in.Cat = FindOnPath("cat");
    in.Wc = FindOnPath("wc");
    in.Self = SelfPath();
    const std::string checkNote = CheckNote(o.Cli, dir, nullFd.Get());
    in.CanCheck = checkNote.empty();
    if (!o.Before.empty()) {
        if (access(o.Before.c_str(), X_OK) != 0)
            throw EBenchError(ErrnoText("cannot run shodovac-cli at '" + o.Before + "'"));
        if (const std::string note = CheckNote(o.Before, dir, nullFd.Get()); !note.empty())
            throw EBenchError("the earlier shodovac-cli has no check command (" + note + ")");
    }
    if (o.Integers) in.Files.push_back(PrepareFile(o, dir, TContent::Integers));
    if (o.Words) in.Files.push_back(PrepareFile(o, dir, TContent::Words));
    if (in.CanCheck) {
        std::cout << "Copying the files for the references ..." << std::endl;
        for (TLoadFile& f : in.Files) PrepareCopies(o, dir, f);
    }
    if (o.Extremes) {
        if (!in.CanCheck) throw EBenchError("--extremes needs a shodovac-cli with check");
        in.Extremes = MakeExtremes(o, dir);
    }
    TCommands commands = LoadCommands(o, in);

    const std::string loadBefore = LoadAverage();
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    std::cout << "Running " << commands.List.size() << " commands, 1 warm-up + " << o.Runs
              << " runs each, round-robin ..." << std::endl;
    Measure(commands.List, dir, nullFd.Get(), o.Runs);
    const std::string loadAfter = LoadAverage();

    PrintLoadHeader(o, in);
    PrintMachine(loadBefore, loadAfter, cores, o.Runs);
    if (!checkNote.empty())
        std::printf("check:    not run, this shodovac-cli has no check command (%s)\n",
                    checkNote.c_str());
    for (const auto& s : commands.Skipped) std::printf("skipped:  %s\n", s.c_str());
    for (const TLoadFile& f : in.Files) {
        std::printf("\n%s (%.0f MiB)", f.Name.c_str(), f.MiB());
        PrintTable(OfInput(commands, f.Name), 44, 48, 100);
        if (!in.CanCheck) continue;
        PrintLoadRatios(commands, o, f, "");
        if (!o.Before.empty()) PrintLoadRatios(commands, o, f, "(before) ");
    }
    if (!in.Extremes.empty()) {
        std::printf("\nextremes");
        PrintTable(OfInput(commands, kExtremes), 44, 48, 100);
        PrintExtremeRatios(commands, "");
        if (!o.Before.empty()) PrintExtremeRatios(commands, "(before) ");
    }
    std::fflush(stdout);
    return 0;
}

/// The reader of the pipe alone: standard input read to its end as check reads it (a
/// pipe of 1 MiB, blocks of 256 KiB on a page), and nothing done with the bytes.
int Drain() {
    struct stat st{};
    if (fstat(0, &st) == 0 && S_ISFIFO(st.st_mode)) (void)fcntl(0, F_SETPIPE_SZ, 1 << 20);
    constexpr std::size_t kBlock = 256 * 1024;
    auto* buf = static_cast<char*>(::operator new(kBlock, std::align_val_t{4096}));
    int status = 0;
    for (;;) {
        const ssize_t n = read(0, buf, kBlock);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        status = n < 0 ? 2 : 0;
        break;
    }
    ::operator delete(buf, std::align_val_t{4096});
    return status;
}

// ------------------------------------------------------------ the judges' benchmark

/// Writes random numbers in [-1000, 1000) (a fixed seed), ten to a line: the answer
/// with 6 decimals until it holds at least `bytes` bytes, the output with 9 decimals
/// and noise below 4e-7, so that every output number lies within 1e-6 of the answer's.
/// Returns the count of numbers.
std::uint64_t GenerateJudgeFiles(const std::string& answer, const std::string& output,
                                 std::uint64_t bytes) {
    std::error_code ec;
    const auto space = std::filesystem::space(std::filesystem::path(answer).parent_path(), ec);
    if (!ec && space.available < 4 * bytes + 64u * kMiB)
        throw EBenchError("not enough free space for the judge's files next to '" + answer + "'");
    TFd a(OpenOrThrow(answer, O_WRONLY | O_CREAT | O_TRUNC));
    TFd o(OpenOrThrow(output, O_WRONLY | O_CREAT | O_TRUNC));
    std::mt19937_64 gen(kSeed);
    std::string bufA, bufO;
    std::uint64_t written = 0, numbers = 0;
    char num[64];
    while (written + bufA.size() < bytes) {
        const double v = static_cast<double>(gen() >> 11) * 0x1p-53 * 2000.0 - 1000.0;
        const double noise = (static_cast<double>(gen() >> 11) * 0x1p-53 - 0.5) * 8e-7;
        const char sep = ++numbers % kWordsPerLine == 0 ? '\n' : ' ';
        bufA.append(num, static_cast<std::size_t>(std::snprintf(num, sizeof num, "%.6f", v)));
        bufA += sep;
        bufO.append(num,
                    static_cast<std::size_t>(std::snprintf(num, sizeof num, "%.9f", v + noise)));
        bufO += sep;
        if (bufA.size() >= kMiB) {
            ThrowIfInterrupted();
            WriteAll(a.Get(), bufA, answer);
            WriteAll(o.Get(), bufO, output);
            written += bufA.size();
            bufA.clear();
            bufO.clear();
        }
    }
    WriteAll(a.Get(), bufA, answer);
    WriteAll(o.Get(), bufO, output);
    a.Close();
    o.Close();
    return numbers;
}

/// The judges' files: an empty input, the answer, the output, a copy of the answer and
/// the feedback folder.
struct TJudgeFiles {
    std::string Input, Answer, Output, Copy, Feedback;
    std::uint64_t Numbers = 0;
};

TJudgeFiles PrepareJudgeFiles(const TOptions& o, const TTempDir& dir) {
    TJudgeFiles f{dir.Path() / "input.txt", dir.Path() / "answer.txt", dir.Path() / "output.txt",
                  dir.Path() / "copy.txt", dir.Path() / "feedback"};
    std::filesystem::create_directory(f.Feedback);
    {
        TFd fd(OpenOrThrow(f.Input, O_WRONLY | O_CREAT | O_TRUNC));
        fd.Close();
    }
    std::cout << "Generating an answer of " << o.Mib << " MiB of numbers with 6 decimals and an "
              << "output with 9 (seed " << kSeed << ") ..." << std::endl;
    f.Numbers = GenerateJudgeFiles(f.Answer, f.Output, o.Mib * kMiB);
    std::filesystem::copy_file(f.Answer, f.Copy);
    return f;
}

/// A validator's run with standard input from a file.
TCommand Validator(std::string label, std::string program, std::vector<std::string> args,
                   const std::string& stdinFile) {
    TCommand c = MakeCommand(std::move(label), std::move(program), std::move(args));
    c.StdinFile = stdinFile;
    c.CaptureOut = false;
    return c;
}

/// shodovac-judge, the judges' default checkers where they were built, wc -w and cat.
TCommands JudgeCommands(const TOptions& o, const TJudgeFiles& f) {
    TCommands commands;
    const std::vector<std::string> validate{"validate", f.Input,           f.Answer,
                                            f.Feedback, "float_tolerance", "1e-6"};
    commands.List.push_back(
        Validator("shodovac-judge validate", o.JudgeProgram, validate, f.Output));
    commands.List.push_back(
        Validator("shodovac-judge validate, same bytes", o.JudgeProgram, validate, f.Copy));
    const std::string peerValidator = SHODOVAC_PEER_VALIDATOR, rcmp6 = SHODOVAC_PEER_RCMP6;
    if (!peerValidator.empty()) {
        commands.List.push_back(
            Validator("default validator", peerValidator,
                      {f.Input, f.Answer, f.Feedback, "float_tolerance", "1e-6"}, f.Output));
    } else {
        commands.Skipped.emplace_back(std::string("the default validator: ") + SHODOVAC_PEERS_NOTE);
    }
    const std::string bash = FindOnPath("bash");
    if (!rcmp6.empty() && !bash.empty()) {
        // testlib refuses files of more than 128 MiB (its maxFileSize) unless it
        // reads them through pipes.
        commands.List.push_back(MakeCommand("testlib rcmp6 (files through pipes)", bash,
                                            {"-c", "exec \"$0\" \"$1\" <(cat \"$2\") <(cat \"$3\")",
                                             rcmp6, f.Input, f.Output, f.Answer}));
    } else {
        commands.Skipped.emplace_back(
            std::string("testlib's rcmp6: ") +
            (rcmp6.empty() ? SHODOVAC_PEERS_NOTE : "bash not found on PATH"));
    }
    const std::string wc = FindOnPath("wc"), cat = FindOnPath("cat");
    if (!wc.empty()) {
        commands.List.push_back(
            MakeCommand("wc -w ANSWER OUTPUT (LC_ALL=C)", wc, {"-w", f.Answer, f.Output}));
        commands.List.back().CLocale = true;
    }
    if (!cat.empty()) {
        commands.List.push_back(
            MakeCommand("cat ANSWER OUTPUT > /dev/null", cat, {f.Answer, f.Output}));
        commands.List.back().CaptureOut = false;
        // What validate reads of the byte-identical output.
        commands.List.push_back(
            MakeCommand("cat ANSWER COPY > /dev/null", cat, {f.Answer, f.Copy}));
        commands.List.back().CaptureOut = false;
    }
    return commands;
}

void PrintJudgeRatios(const TCommands& commands) {
    const double judge = MedianMs(commands.Prefixed("shodovac-judge validate"));
    const double same = MedianMs(commands.Prefixed("shodovac-judge validate, same"));
    const double peer = MedianMs(commands.Prefixed("default validator"));
    const double cat = MedianMs(commands.Prefixed("cat ANSWER OUTPUT"));
    std::printf("\nratios of medians:\n");
    PrintGoalLine("default validator / validate (times faster)", Ratio(peer, judge), ">= 15");
    PrintGoalLine("rcmp6 / validate (times faster)",
                  Ratio(MedianMs(commands.Prefixed("testlib rcmp6")), judge));
    PrintGoalLine("validate / wc -w", Ratio(judge, MedianMs(commands.Prefixed("wc -w"))));
    PrintGoalLine("validate / cat ANSWER OUTPUT", Ratio(judge, cat));
    PrintGoalLine("default validator / validate, same bytes", Ratio(peer, same));
    PrintGoalLine("validate, same bytes / cat of both files (ANSWER COPY)",
                  Ratio(same, MedianMs(commands.Prefixed("cat ANSWER COPY"))), "<= 2");
}

int RunJudges(const TOptions& o) {
    if (access(o.JudgeProgram.c_str(), X_OK) != 0)
        throw EBenchError(ErrnoText("cannot run shodovac-judge at '" + o.JudgeProgram + "'"));
    CatchInterrupts();
    const TTempDir dir;
    const TFd nullFd(OpenOrThrow("/dev/null", O_RDWR));
    const TJudgeFiles files = PrepareJudgeFiles(o, dir);
    TCommands commands = JudgeCommands(o, files);

    const std::string loadBefore = LoadAverage();
    std::cout << "Running " << commands.List.size() << " commands, 1 warm-up + " << o.Runs
              << " runs each, round-robin ..." << std::endl;
    Measure(commands.List, dir, nullFd.Get(), o.Runs);
    const std::string loadAfter = LoadAverage();

    std::printf("\nanswer: %llu bytes, %llu numbers with 6 decimals, ten to a line\n",
                static_cast<unsigned long long>(std::filesystem::file_size(files.Answer)),
                static_cast<unsigned long long>(files.Numbers));
    std::printf("output: %llu bytes, the same numbers with 9 decimals, noise below 4e-7\n",
                static_cast<unsigned long long>(std::filesystem::file_size(files.Output)));
    std::printf("judge:  %s\n", o.JudgeProgram.c_str());
    PrintMachine(loadBefore, loadAfter, sysconf(_SC_NPROCESSORS_ONLN), o.Runs);
    for (const auto& s : commands.Skipped) std::printf("skipped: %s\n", s.c_str());
    PrintTable(commands.List, 36);
    PrintJudgeRatios(commands);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const TOptions o = ParseOptions(argc, argv);
        if (o.Help) {
            std::cout << kUsage;
            return 0;
        }
        if (o.Drain) return Drain();
        return o.Judge ? RunJudges(o) : Run(o);
    } catch (const EUsageError& e) {
        std::cerr << "shodovac-loadbench: " << e.what() << "\n\n" << kUsage;
    } catch (const std::exception& e) {
        std::cerr << "shodovac-loadbench: " << e.what() << '\n';
    }
    return 2;
}
