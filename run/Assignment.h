// SPDX-License-Identifier: MIT
#pragma once
// An assignment file (*.shodovac, UTF-8 TOML): a teacher's correct results and
// settings in one file that every front end opens in place of the built-in
// results. A front end:
//   1. reads it: ReadAssignment(path) gives a TAssignment, or a TAssignmentError
//      that AssignmentErrorText tells in English (the command line) or in Czech
//      (the windows), file, line and column included;
//   2. takes Settings as its starting settings and Name for its title;
//   3. splits the text results into stored lists with AddAssignmentTexts (a
//      window when it is first shown, with the assignment's settings);
//   4. gives each run AssignmentReferences(assignment, lists): the texts as
//      those stored lists, the files read anew as references are, in order.
// docs/assignments.md describes the format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "run/Settings.h"
#include "run/Texts.h"
#include "run/Verification.h"

/// One correct result of an assignment: an inline text or a file.
struct TAssignmentResult {
    std::string Name;  ///< UTF-8; the code page holds each of its characters
    bool IsFile = false;
    std::string Text;  ///< !IsFile: the content as Windows-1250 bytes
    /// IsFile: the resolved path, inside the assignment's folder, shown as
    /// the file gives it (relative to that folder).
    TSourcePath File;
};

/// A read assignment.
struct TAssignment {
    TSourcePath Path;         ///< the assignment file as it was given
    std::string Name;         ///< UTF-8, any Unicode text; empty when the file names none
    TCheckSettings Settings;  ///< the defaults, changed by its [settings]
    std::vector<TAssignmentResult> Results;  ///< one or more, in the file's order
};

/// Why an assignment cannot be used; each has an English and a Czech text.
enum class TAssignmentFault : std::uint8_t {
    CannotRead,       ///< the file cannot be opened or read (OsError)
    Syntax,           ///< not TOML (Value: the parser's description), invalid UTF-8 included
    UnknownKey,       ///< Key is not one of Expected
    UnknownSetting,   ///< Key of [settings] is not an option
    WrongType,        ///< Key's value is not of the type Type
    MissingName,      ///< result Result has no name
    NoResults,        ///< no [[result]]
    TextAndFile,      ///< result Result has both text and file
    NoTextOrFile,     ///< result Result has neither text nor file
    CodePage,         ///< Key's value holds Value, a character that Windows-1250 lacks
    BadChoice,        ///< Key (control) is not ordinary, single or multi (Value)
    BadTolerance,     ///< Key's number (Value) is negative or out of range
    NeedsNumeric,     ///< Key, a tolerance, is given with numeric = false
    OutsideFolder,    ///< file Value climbs out of the assignment's folder
    FileNotFound,     ///< file Value does not exist
    NotARegularFile,  ///< file Value is a folder or a device
};

/// The type a key's value must have (WrongType).
enum class TAssignmentType : std::uint8_t { String, Boolean, Number, Table, ResultArray };

/// Where and why an assignment cannot be used.
struct TAssignmentError {
    TAssignmentFault Fault = TAssignmentFault::CannotRead;
    std::string File;        ///< the assignment file as it is shown (UTF-8)
    std::uint32_t Line = 0;  ///< 1-based; 0 when the fault has no place in the file
    std::uint32_t Column = 0;
    std::string Key;       ///< the key as written
    std::string Value;     ///< the value, character or parser's text the fault names
    std::string Expected;  ///< UnknownKey: the keys allowed there
    TAssignmentType Type = TAssignmentType::String;
    std::size_t Result = 0;  ///< 1-based number of the result the fault is in; 0 none
    int OsError = 0;         ///< CannotRead: the system's error code
};

/// Reads an assignment file; its results' files are resolved against its folder.
[[nodiscard]] std::variant<TAssignment, TAssignmentError> ReadAssignment(const TSourcePath& Path);

/// The error as a front end shows it (UTF-8): the file, line and column, then
/// what was wrong and what was expected; the system's reason after CannotRead.
[[nodiscard]] std::string AssignmentErrorText(const TAssignmentError& Error,
                                              TTextLanguage Language);

/// Appends the text results to Lists, split with Settings, in order.
void AddAssignmentTexts(TTLArray& Lists, const TAssignment& Assignment,
                        const TCheckSettings& Settings);
/// The references of a run, in the assignment's order: its k-th text result
/// as Lists.Lists[First + k] (filled by AddAssignmentTexts), its files by path.
[[nodiscard]] std::vector<TRunReference> AssignmentReferences(const TAssignment& Assignment,
                                                              const TTLArray& Lists,
                                                              std::size_t First = 0);
