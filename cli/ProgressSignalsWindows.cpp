// SPDX-License-Identifier: MIT
// The progress line's Ctrl+C on Windows: a console control handler, which runs
// on a thread of its own, erases the line and lets the next handler (the
// default one ends the process) do the rest.
#include <io.h>
#include <windows.h>

#include <atomic>

#include "cli/Progress.h"

namespace {

std::atomic<int> signalFd{-1};
std::atomic<bool> lineShown{false};

BOOL WINAPI EraseOnCtrl(DWORD Event) {
    if (Event == CTRL_C_EVENT || Event == CTRL_BREAK_EVENT || Event == CTRL_CLOSE_EVENT) {
        const int fd = signalFd.load();
        if (lineShown.load() && fd >= 0) {
            const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
            DWORD written = 0;
            if (h != INVALID_HANDLE_VALUE)
                ::WriteFile(h, detail::kEraseLine, sizeof detail::kEraseLine - 1, &written,
                            nullptr);
        }
    }
    return FALSE;
}

}  // namespace

void detail::NoteLineShown(bool Shown) noexcept {
    lineShown = Shown;
}

void EraseProgressOnSignals(int Fd) {
    signalFd = Fd;
    ::SetConsoleCtrlHandler(EraseOnCtrl, TRUE);
}
