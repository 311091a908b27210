// SPDX-License-Identifier: MIT
// The standard streams on Windows. To a file or a pipe the bytes go as they
// are (no CR before LF, as the C runtime's text mode would add); a console
// gets the UTF-8 text as wide text (WriteConsoleW), so Czech shows right
// whatever the console's code page. The progress line's escapes need the
// console's virtual terminal mode: it is switched on for the run and back
// off at the exit or Ctrl+C; a console without it shows no progress line.

#include "compare/files/WindowsApi.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <streambuf>

#include "cli/Console.h"

namespace {

/// How many of Text's last bytes begin a UTF-8 sequence that is not whole yet.
std::size_t UnfinishedTail(std::string_view Text) {
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, Text.size()); ++back) {
        const auto b = static_cast<unsigned char>(Text[Text.size() - back]);
        if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

/// A standard handle as a stream buffer.
class TStandardBuf final : public std::streambuf {
public:
    explicit TStandardBuf(DWORD Which) : handle_(::GetStdHandle(Which)) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
                   ::GetConsoleMode(handle_, &mode) != 0;
        setp(buf_, buf_ + sizeof buf_);
    }
    [[nodiscard]] HANDLE Handle() const noexcept { return handle_; }
    [[nodiscard]] bool Console() const noexcept { return console_; }

protected:
    int_type overflow(int_type c) override {
        if (sync() != 0) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        const bool written = console_ ? WriteText(text) : WriteBytes(text);
        setp(buf_, buf_ + sizeof buf_);
        return written ? 0 : -1;
    }

private:
    bool WriteBytes(std::string_view Bytes) {
        while (!Bytes.empty()) {
            DWORD done = 0;
            const auto want = static_cast<DWORD>(std::min<std::size_t>(Bytes.size(), 1 << 30));
            if (!::WriteFile(handle_, Bytes.data(), want, &done, nullptr) || done == 0)
                return false;
            Bytes.remove_prefix(done);
        }
        return true;
    }
    /// UTF-8 to the console; a sequence cut by the buffer waits for its rest.
    bool WriteText(std::string_view Bytes) {
        unfinished_.append(Bytes);
        const std::size_t whole = unfinished_.size() - UnfinishedTail(unfinished_);
        if (whole == 0) return true;
        // Bytes that are no UTF-8 become U+FFFD.
        const int n = ::MultiByteToWideChar(CP_UTF8, 0, unfinished_.data(), static_cast<int>(whole),
                                            nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(std::max(n, 0)), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, unfinished_.data(), static_cast<int>(whole), wide.data(),
                              n);
        unfinished_.erase(0, whole);
        for (std::wstring_view rest = wide; !rest.empty();) {
            DWORD done = 0;
            const auto want = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 14));
            if (!::WriteConsoleW(handle_, rest.data(), want, &done, nullptr) || done == 0)
                return false;
            rest.remove_prefix(done);
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    char buf_[1 << 14];
    std::string unfinished_;
};

// The console's mode before the run, restored at the end however it comes.
HANDLE modeHandle = nullptr;
DWORD savedMode = 0;

void RestoreMode() {
    if (modeHandle != nullptr) ::SetConsoleMode(modeHandle, savedMode);
}

BOOL WINAPI RestoreModeOnCtrl(DWORD /*Event*/) {
    RestoreMode();
    return FALSE;  // the next handler (at last the default one) ends the program
}

/// Switches on the escapes of the progress line; false when the console has none.
bool EnableEscapes(HANDLE Console) {
    DWORD mode = 0;
    if (!::GetConsoleMode(Console, &mode)) return false;
    if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
    if (!::SetConsoleMode(Console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING)) return false;
    modeHandle = Console;
    savedMode = mode;
    std::atexit(RestoreMode);
    // Registered before the progress line's handler, so called after it has erased the line.
    ::SetConsoleCtrlHandler(RestoreModeOnCtrl, TRUE);
    return true;
}

}  // namespace

bool PrepareStandardStreams() {
    // Made once and never destroyed: the streams may flush into them at the exit.
    static auto* out = new TStandardBuf(STD_OUTPUT_HANDLE);
    static auto* err = new TStandardBuf(STD_ERROR_HANDLE);
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    return err->Console() && EnableEscapes(err->Handle());
}
