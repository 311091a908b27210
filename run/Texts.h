// SPDX-License-Identifier: MIT
#pragma once
// What the run's texts in two languages share: the language, and the filling
// of a text's markers with its parts.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

/// The languages the texts come in: English for the command line and the
/// judges, Czech for the windows and the page.
enum class TTextLanguage : std::uint8_t { English, Czech };

/// A row of a table of texts in both languages, for its Key.
template <typename TKey>
struct TTextRow {
    TKey Key;
    const char* English;
    const char* Czech;
};

/// Key's text in Language from Table, "" where it has no row for Key.
template <typename TKey, std::size_t N>
[[nodiscard]] constexpr std::string_view TextOf(const TTextRow<TKey> (&Table)[N], TKey Key,
                                                TTextLanguage Language) noexcept {
    for (const TTextRow<TKey>& row : Table)
        if (row.Key == Key) return Language == TTextLanguage::Czech ? row.Czech : row.English;
    return {};
}

/// Template with each marker replaced by its part, in one pass, so that a
/// marker inside a part (a file's own text) stays as written.
[[nodiscard]] std::string FilledText(
    std::string_view Template,
    std::initializer_list<std::pair<std::string_view, std::string>> Parts);
