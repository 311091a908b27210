// SPDX-License-Identifier: MIT
#pragma once
// UTF-8, as the programs hold paths and texts, and the wide text of Windows'
// W functions. Windows builds only (WideTextWindows.cpp).

#include <optional>
#include <string>
#include <string_view>

/// The wide text of UTF-8 Text; nullopt when Text is no valid UTF-8 or too
/// long for the API, with the system's error code left for LastSystemError().
[[nodiscard]] std::optional<std::wstring> WideFromUtf8(std::string_view Text);
/// The UTF-8 text of wide Text; an unpaired surrogate becomes U+FFFD.
[[nodiscard]] std::string Utf8FromWide(std::wstring_view Text);
