// SPDX-License-Identifier: MIT
// The platform layer: opening regular files only, standard input, error codes and texts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#ifdef _WIN32
#include "compare/files/WindowsApi.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <functional>
#endif

#include "compare/files/FileSource.h"
#include "compare/files/InOutError.h"
#include "compare/words/TokenList.h"
#include "util/TempDir.h"
#include "util/WebTests.h"

using namespace std::string_literals;

namespace {

// The platform's codes for the failures that both platforms share.
#ifdef _WIN32
constexpr int kNoFile = ERROR_FILE_NOT_FOUND, kNoFolder = ERROR_PATH_NOT_FOUND,
              kFolder = ERROR_ACCESS_DENIED, kEmptyName = ERROR_PATH_NOT_FOUND,
              kBadName = ERROR_INVALID_NAME, kNotAFile = kNotARegularFile,
              kUnknown = 0x20000001;  // a code of the customer range: no text
#else
// POSIX has one code for a missing file, a missing folder on the way and an empty name, so three
// of these are equal here. Windows tells the missing file from the other two.
constexpr int kNoFile = ENOENT, kNoFolder = ENOENT, kFolder = EISDIR, kEmptyName = ENOENT,
              kBadName = EINVAL, kNotAFile = kNotARegularFile, kUnknown = 123456;
#endif

// Reads a source to its end. Read gives a byte count, 0 at the end, or a negated system error
// code; an error fails the test, and the bytes gathered before it are still returned.
std::string ReadAll(TByteSource& source) {
    std::string out;
    char buf[7];  // small reads: many calls, and a last short one
    for (;;) {
        const std::ptrdiff_t r = source.Read(buf, sizeof buf);
        EXPECT_GE(r, 0) << OsErrorText(static_cast<int>(-r));
        // A negative result has to leave here too: cast to an unsigned size below, it would become
        // a huge length. The 13-byte content of the first test takes three calls when each read
        // fills what it can: 7, 6, then 0.
        if (r <= 0) return out;
        out.append(buf, static_cast<std::size_t>(r));
    }
}

/// A pipe put in place of standard input for the test's time.
class TStdinPipe {
public:
#ifdef _WIN32
    TStdinPipe() : saved_(::GetStdHandle(STD_INPUT_HANDLE)) {
        EXPECT_TRUE(::CreatePipe(&read_, &write_, nullptr, 0));
        ::SetStdHandle(STD_INPUT_HANDLE, read_);
    }
    // The write end goes first, then the former handle is put back before the read end closes, so
    // that standard input does not name a closed handle in between.
    ~TStdinPipe() {
        CloseWriter();
        ::SetStdHandle(STD_INPUT_HANDLE, saved_);
        ::CloseHandle(read_);
    }
    void Write(const std::string& s) {
        DWORD n = 0;
        EXPECT_TRUE(::WriteFile(write_, s.data(), static_cast<DWORD>(s.size()), &n, nullptr));
    }
    // The reader sees the end of the input only once the write end is closed. Clearing the handle
    // lets a test close it early and the destructor call this again without closing twice.
    void CloseWriter() {
        if (write_ != nullptr) ::CloseHandle(write_);
        write_ = nullptr;
    }

private:
    HANDLE saved_, read_ = nullptr, write_ = nullptr;
#else
    // When the process runs with standard input closed, dup gives -1. The destructor takes that to
    // mean there is nothing to put back and closes the descriptor instead, which restores the same
    // state.
    TStdinPipe() : saved_(::dup(STDIN_FILENO)) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        // pipe() hands out the lowest free descriptors, so with input closed the read end is
        // already descriptor 0. There dup2 would do nothing, and the close after it would shut the
        // very end the test is to read.
        if (fds[0] != STDIN_FILENO) {  // it is already where a closed input was
            ::dup2(fds[0], STDIN_FILENO);
            ::close(fds[0]);
        }
        write_ = fds[1];
    }
    ~TStdinPipe() {
        CloseWriter();
        if (saved_ >= 0) {
            ::dup2(saved_, STDIN_FILENO);
            ::close(saved_);
        } else {
            ::close(STDIN_FILENO);
        }
    }
    // The tests write and read on one thread, so the text must fit the pipe's buffer: a longer one
    // would block here, before anybody reads.
    void Write(const std::string& s) {
        EXPECT_EQ(::write(write_, s.data(), s.size()), static_cast<ssize_t>(s.size()));
    }
    void CloseWriter() {
        if (write_ >= 0) ::close(write_);
        write_ = -1;
    }

private:
    int saved_, write_ = -1;
#endif
};

}  // namespace

TEST(OpenRegularFile, ReadsRegularFilesWhateverTheirName) {
    TTempDir dir;
    // Bytes that text handling could alter or stop at: CR LF, the 0x1A that ends a file in Windows
    // text mode, 0xFF, and a zero. The s suffix keeps what follows the zero, giving 13 bytes in
    // all.
    const std::string content = "1 2\r\n\x1A\xFF\0 rest"s;
    for (const std::string name : {"plain.txt", "výstup čísel – řešení.txt", "žluťoučký kůň"}) {
        const std::string path = dir.Write(name, content);
        std::vector<std::string> spellings{path};
#ifdef _WIN32
        // Windows takes either slash as a separator, so the same file is opened again by its path
        // with forward slashes.
        std::string slashes = path;
        std::replace(slashes.begin(), slashes.end(), '\\', '/');
        spellings.push_back(slashes);
#endif
        for (const std::string& p : spellings) {
            SCOPED_TRACE(p);
            EXPECT_TRUE(IsRegularFile(p));
            int err = 0;
            const auto source = OpenRegularFile(p, &err);
            ASSERT_NE(source, nullptr) << OsErrorText(err);
            EXPECT_EQ(source->SizeHint(), content.size());
            EXPECT_EQ(ReadAll(*source), content);
            EXPECT_EQ(source->Close(), 0);
            EXPECT_EQ(source->Close(), 0);  // a second close does nothing
        }
        TTokenList l;
        ASSERT_TRUE(TokenListFromFile(l, path, ";", " ", ccMultiDelim));
        EXPECT_EQ(l.Count(), 2);
        // Only the end of Name is compared, so the check holds whether the list keeps the whole
        // path or just the file name.
        EXPECT_TRUE(l.Name.ends_with(name)) << l.Name;
    }
}

TEST(OpenRegularFile, RefusesAnythingButAnExistingRegularFile) {
    TTempDir dir;
    struct TCase {
        std::string Path;
        int Error;
    };
    std::vector<TCase> cases = {
        {Utf8Of(dir.Path() / "missing.txt"), kNoFile},
        {Utf8Of(dir.Path() / "no folder" / "x.txt"), kNoFolder},
        {Utf8Of(dir.Path()), kFolder},
        {"", kEmptyName},
        {"bad\0name"s, kBadName},
    };
#ifdef _WIN32
    // Devices and device namespaces, refused by their names alone; no UTF-8.
    for (const char* device : {"NUL", "con", "COM1", "\\\\.\\C:", "\\\\?\\GLOBALROOT\\Device\\Null",
                               "\\\\server\\pipe\\x", "\\\\.\\mailslot\\x"})
        cases.push_back({device, kNotAFile});
    cases.push_back({Utf8Of(dir.Path()) + "\\NUL", kNotAFile});
    cases.push_back({"bad\xC3(name", ERROR_NO_UNICODE_TRANSLATION});
#else
    // emscripten's mkfifo makes a plain file.
    if (!kWebTests) {
        const std::string fifo = Utf8Of(dir.Path() / "fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        cases.push_back({fifo, kNotAFile});
    }
    cases.push_back({"/dev/null", kNotAFile});
    if (::geteuid() != 0) {  // root reads it anyway
        const std::string unreadable = dir.Write("secret.txt", "1 2");
        ::chmod(unreadable.c_str(), 0);
        cases.push_back({unreadable, EACCES});
    }
#endif
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Path);
        int err = 0;
        EXPECT_EQ(OpenRegularFile(c.Path, &err), nullptr);
        EXPECT_EQ(err, c.Error) << OsErrorText(err);
        EXPECT_FALSE(IsRegularFile(c.Path));
    }
}

TEST(OpenStandardInput, ReadsToTheWritersEndAndLeavesItOpen) {
    if (kWebTests) GTEST_SKIP() << "WebAssembly has no pipe to stand for standard input";
    TStdinPipe pipe;
    pipe.Write("1 2\r\n3");
    pipe.CloseWriter();
    const auto in = OpenStandardInput();
    EXPECT_EQ(ReadAll(*in), "1 2\r\n3");
    EXPECT_EQ(in->Close(), 0);
    // Still open: a second source reads the end, not an error.
    char c;
    EXPECT_EQ(OpenStandardInput()->Read(&c, 1), 0);
}

#ifndef _WIN32

namespace {

/// Sets a file's access and modification times to a second long past.
void SetTimes(const std::string& path, std::time_t seconds) {
    // The first entry is the access time, the second the modification time; both get whole
    // seconds.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Writes over the bytes from the given offset on. The file is opened without truncation, so it
// keeps its size unless the write runs past the end: two bytes at offset 21 of the 21-byte content
// make it 23.
void Overwrite(const std::string& path, const std::string& bytes, off_t at = 0) {
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::pwrite(fd, bytes.data(), bytes.size(), at), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

}  // namespace

TEST(OpenRegularFile, TellsAFileThatChangedWhileItWasRead) {
    if (kWebTests)
        GTEST_SKIP() << "emscripten 3.1.6's utimensat sets every time to 2^31-1: no touch is seen";
    // Each change is made between two reads; the file's times start long past,
    // so that any write moves them.
    const std::string content = "0123456789 abcdefghij";
    constexpr std::time_t kPast = 1000000000;
    const struct {
        const char* What;
        std::function<void(const std::string&)> During, AtTheEnd;
        bool Changed;
    } cases[] = {
        {"untouched", nullptr, nullptr, false},
        {"grown", [&](const std::string& p) { Overwrite(p, "++", content.size()); }, nullptr, true},
        // Cut short, then given back its size and its times before the close:
        // only the early end tells.
        {"cut and restored", [&](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 8), 0); },
         [&](const std::string& p) {
             Overwrite(p, content);
             SetTimes(p, kPast);
         },
         true},
        {"written in place, same size",
         [&](const std::string& p) { Overwrite(p, "ABCDEFGHIJ", 11); }, nullptr, true},
        {"touched", [&](const std::string& p) { SetTimes(p, kPast + 1); }, nullptr, true},
        {"replaced by a file of the same size and times",
         [&](const std::string& p) {
             const std::string other = p + ".new";
             std::ofstream(other, std::ios::binary) << content;
             SetTimes(other, kPast);
             ASSERT_EQ(::rename(other.c_str(), p.c_str()), 0);
         },
         nullptr, true},
        {"removed", [&](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); }, nullptr,
         true},
    };
    TTempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const std::string path = dir.Write("f.txt", content);
        SetTimes(path, kPast);
        const auto source = OpenRegularFile(path);
        ASSERT_NE(source, nullptr);
        char buf[5];
        ASSERT_EQ(source->Read(buf, sizeof buf), 5);
        if (c.During) c.During(path);
        ReadAll(*source);
        if (c.AtTheEnd) c.AtTheEnd(path);
        EXPECT_EQ(source->Close(), 0);
        EXPECT_EQ(source->Changed(), c.Changed);
    }
}

TEST(OpenRegularFile, AFileEmptyAtOpenIsNotHeldToASize) {
    if (kWebTests)
        GTEST_SKIP() << "emscripten's fstatfs names no procfs or sysfs, and its utimensat "
                        "sets every time to 2^31-1";
    TTempDir dir;
    // An empty file written while it is read has changed all the same.
    const std::string empty = dir.Write("empty.txt", "");
    auto source = OpenRegularFile(empty);
    ASSERT_NE(source, nullptr);
    Overwrite(empty, "1 2");
    SetTimes(empty, 1000000000);
    ReadAll(*source);
    source->Close();
    EXPECT_TRUE(source->Changed());

    // The kernel's files say 0 (procfs) or a page (sysfs) and give their text.
    for (const char* path :
         {"/proc/version", "/proc/self/status", "/sys/devices/system/cpu/online"}) {
        SCOPED_TRACE(path);
        source = OpenRegularFile(path);
        if (source == nullptr) continue;  // not on every system
        EXPECT_FALSE(ReadAll(*source).empty());
        EXPECT_EQ(source->Close(), 0);
        EXPECT_FALSE(source->Changed());
    }
}

#endif

TEST(OsErrorText, OneLineOfTheSystemsTextElseTheNumber) {
    for (int code : {kNoFile, kFolder, kBadName, kNotAFile}) {
        const std::string text = OsErrorText(code);
        EXPECT_FALSE(text.empty()) << code;
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    }
    // musl (emscripten) says "No error information" for any code it lacks.
    if (!kWebTests) {
        EXPECT_EQ(OsErrorText(kUnknown), "Unknown error " + std::to_string(kUnknown));
    }
}

// Known codes turn into the table's numbers and texts; others keep their own number under "I/O
// error". On Linux EIO is 5, the same number as "File access denied", so there only the message
// and OsError() tell the two apart.
TEST(EInOutError, FromOsErrorMapsThePlatformsCodes) {
    const struct {
        int Os, Code;
        std::string Message;
    } cases[] = {
#ifdef _WIN32
        {ERROR_FILE_NOT_FOUND, 2, "File not found"},
        {ERROR_PATH_NOT_FOUND, 3, "Invalid filename"},
        {ERROR_TOO_MANY_OPEN_FILES, 4, "Too many open files"},
        {ERROR_ACCESS_DENIED, 5, "File access denied"},
        {ERROR_SHARING_VIOLATION, 5, "File access denied"},
        {ERROR_HANDLE_EOF, 100, "Read beyond end of file"},
        {ERROR_DISK_FULL, 101, "Disk full"},
        // Others keep their number and text, even one equal to a code of the table.
        {ERROR_INVALID_HANDLE, 6, "I/O error 6"},
        {ERROR_TOO_MANY_SEMAPHORES, 100, "I/O error 100"},
        {ERROR_NO_UNICODE_TRANSLATION, 1113, "I/O error 1113"},
#else
        {ENOENT, 2, "File not found"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "File access denied"},
        {EPERM, 5, "File access denied"},
        {ENOSPC, 101, "Disk full"},
        {EIO, EIO, "I/O error " + std::to_string(EIO)},
        {EBADF, EBADF, "I/O error " + std::to_string(EBADF)},
#endif
    };
    for (const auto& c : cases) {
        const EInOutError e = EInOutError::FromOsError(c.Os);
        EXPECT_EQ(e.Code(), c.Code) << c.Message;
        EXPECT_EQ(e.OsError(), c.Os);
        EXPECT_EQ(e.what(), c.Message);
    }
}

#ifdef _WIN32

TEST(OpenRegularFile, RefusesAPipeWithoutConnectingToIt) {
    // The process id keeps test runs going on at the same time from asking for the same pipe name.
    const std::wstring name =
        L"\\\\.\\pipe\\shodovac-test-" + std::to_wstring(::GetCurrentProcessId());
    // PIPE_NOWAIT makes the ConnectNamedPipe call below return at once; in the waiting mode it
    // would block until a client came.
    const HANDLE server = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND,
                                             PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 0, 0, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    const std::string path = Utf8Of(name);
    int err = 0;
    EXPECT_EQ(OpenRegularFile(path, &err), nullptr);
    EXPECT_EQ(err, kNotAFile);
    EXPECT_FALSE(IsRegularFile(path));
    // No client came: the server is still listening.
    EXPECT_FALSE(::ConnectNamedPipe(server, nullptr));
    // A client that had connected, even one that closed again at once, would leave a different
    // error here. That is how an open followed by a refusal would show.
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_PIPE_LISTENING));
    ::CloseHandle(server);
}

// Windows allows a second open only if each side's access is within what the other side shares. A
// row opens when the other handle shares reading and does not itself write, since the source
// grants no writing to others.
TEST(OpenRegularFile, LetsOthersReadButNotWrite) {
    TTempDir dir;
    const std::string path = dir.Write("sdílený.txt", "1 2");
    const std::wstring wide = PathFromUtf8(path).wstring();
    auto openHere = [&](DWORD access, DWORD share) {
        return ::CreateFileW(wide.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    };
    constexpr DWORD kAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const struct {
        const char* Label;
        DWORD Access, Share;
        bool Opens;
    } held[] = {
        {"a writer that lets nobody read", GENERIC_WRITE, 0, false},
        {"a writer that lets others read", GENERIC_WRITE, FILE_SHARE_READ, false},
        {"a writer that lets others do anything", GENERIC_WRITE, kAll, false},
        {"a reader that lets nobody read", GENERIC_READ, 0, false},
        {"a reader that lets others read", GENERIC_READ, FILE_SHARE_READ, true},
        {"a reader that lets others do anything", GENERIC_READ, kAll, true},
    };
    for (const auto& h : held) {
        SCOPED_TRACE(h.Label);
        const HANDLE other = openHere(h.Access, h.Share);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        int err = 0;
        const auto source = OpenRegularFile(path, &err);
        EXPECT_EQ(source != nullptr, h.Opens);
        if (source) {
            EXPECT_EQ(ReadAll(*source), "1 2");
        } else {
            // The failure must be the sharing conflict itself, which the program's own error table
            // then turns into code 5, access denied.
            EXPECT_EQ(err, ERROR_SHARING_VIOLATION);
            EXPECT_EQ(EInOutError::FromOsError(err).Code(), 5);
        }
        EXPECT_TRUE(IsRegularFile(path));  // telling what it is needs no access
        ::CloseHandle(other);
    }
    // The other way round: while the file is open here, others may read it, not write it.
    const auto source = OpenRegularFile(path);
    ASSERT_NE(source, nullptr);
    const HANDLE reader = openHere(GENERIC_READ, kAll);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    ::CloseHandle(reader);
    // This handle would share everything, so the refusal can only come from the source, which is
    // still open and does not share writing.
    EXPECT_EQ(openHere(GENERIC_WRITE, kAll), INVALID_HANDLE_VALUE);
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
}

TEST(OpenRegularFile, OpensPathsLongerThanMaxPath) {
    // Made with the long-path form, so that the test does not rest on the code under test.
    TTempDir dir;
    std::string path = Utf8Of(dir.Path());
    // The prefix lifts the MAX_PATH limit but also switches off path clean-up, so what follows
    // must be an absolute path with backslashes.
    std::wstring longForm = L"\\\\?\\" + dir.Path().wstring();
    std::vector<std::wstring> made;
    // Five folders of 60 characters and a separator make 305, beyond MAX_PATH (260) whatever the
    // temporary folder's own length. The last name is of non-ASCII letters, so the long path needs
    // its conversion from UTF-8 as well.
    for (wchar_t c : {L'a', L'b', L'c', L'd', L'č'}) {
        longForm += L"\\" + std::wstring(60, c);
        path += "\\" + Utf8Of(std::wstring(60, c));
        ASSERT_TRUE(::CreateDirectoryW(longForm.c_str(), nullptr));
        made.push_back(longForm);
    }
    longForm += L"\\dlouhý.txt";
    path += "\\dlouhý.txt";
    ASSERT_GT(path.size(), std::size_t{MAX_PATH});
    const HANDLE h = ::CreateFileW(longForm.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ::WriteFile(h, "7 8", 3, &n, nullptr);
    ::CloseHandle(h);

    EXPECT_TRUE(IsRegularFile(path));
    const auto source = OpenRegularFile(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(ReadAll(*source), "7 8");
    EXPECT_EQ(source->Close(), 0);

    ::DeleteFileW(longForm.c_str());
    // Innermost first, as RemoveDirectoryW takes only empty folders; the file in the last one is
    // deleted just before.
    for (auto it = made.rbegin(); it != made.rend(); ++it) ::RemoveDirectoryW(it->c_str());
}

#endif
