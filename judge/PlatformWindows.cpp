// SPDX-License-Identifier: MIT
// The judges' platform calls on Windows.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>
#include <system_error>

#include "judge/Platform.h"

TPathKind PathKindOf(const std::string& Path) {
    std::error_code ec;
    const auto st =
        std::filesystem::status(std::filesystem::path(std::u8string(Path.begin(), Path.end())), ec);
    if (!std::filesystem::exists(st)) return TPathKind::Missing;
    return std::filesystem::is_directory(st) ? TPathKind::Folder : TPathKind::Other;
}

std::vector<std::string> ProgramArguments(int /*Argc*/, char** /*Argv*/) {
    std::vector<std::string> args;
    int n = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    for (int i = 1; wide != nullptr && i < n; ++i) {
        const int len =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string s(len > 0 ? static_cast<std::size_t>(len) : 1, '\0');
        if (len > 0)
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, s.data(), len, nullptr, nullptr);
        s.pop_back();
        args.push_back(std::move(s));
    }
    if (wide != nullptr) ::LocalFree(wide);
    return args;
}

void FailWritesToClosedPipes() {
    // Nothing to do: Windows has no signal for it, the write fails.
}
