// SPDX-License-Identifier: MIT
#pragma once
// The file-open dialog's settings as plain data, set again before every use.
// Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <string_view>

/// An option of the file-open dialog.
enum TOpenOption : unsigned {
    ofHideReadOnly = 1U << 0,   ///< no read-only check box
    ofPathMustExist = 1U << 1,  ///< a folder typed into the dialog must exist
    ofFileMustExist = 1U << 2,  ///< only an existing file can be confirmed
    ofEnableSizing = 1U << 3,   ///< the dialog can be resized
};

/// The file-open dialog's settings; title, folder and extension are the platform's.
struct TOpenDialogSettings {
    /// The name box's text when the dialog opens.
    std::string_view FileName;
    /// Pairs of display name and patterns ("*.a;*.b"), all separated by '|'.
    std::string_view Filter;
    /// The filter chosen when the dialog opens, counted from 1.
    int FilterIndex;
    /// A set of TOpenOption.
    unsigned Options;
    /// The longest full path that a confirmed choice yields, in characters.
    std::size_t MaxPathLength;
};

/// The settings of the dialog that chooses the tested file.
inline constexpr TOpenDialogSettings kSourceFileDialog{
    "*.txt", "Textové soubory|*.txt|Všechny soubory|*.*",
    1,       ofHideReadOnly | ofPathMustExist | ofFileMustExist | ofEnableSizing,
    259,
};
