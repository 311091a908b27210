// SPDX-License-Identifier: MIT
// The judges' platform calls on Windows.

#include "compare/files/WindowsApi.h"
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>
#include <system_error>

#include "compare/files/WideText.h"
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
    for (int i = 1; wide != nullptr && i < n; ++i) args.push_back(Utf8FromWide(wide[i]));
    if (wide != nullptr) ::LocalFree(wide);
    return args;
}

void FailWritesToClosedPipes() {
    // Nothing to do: Windows has no signal for it, the write fails.
}
