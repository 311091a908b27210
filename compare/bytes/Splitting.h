// SPDX-License-Identifier: MIT
#pragma once
// What a splitting is told: which bytes delimit words, and whether the bytes
// are a string or a text file with its line rules.

#include <cstdint>
#include <string_view>

/// Class of one byte for the tokenizer.
enum TCharClass : std::uint8_t { ccOrdinary = 0, ccSingleDelim = 1, ccMultiDelim = 2 };

/// The delimiter settings of one splitting, always given whole: the defaults
/// are those of the settings that a front end splits with, not the engine's.
struct TSplitSettings {
    std::string_view SingleDelims;
    std::string_view MultiDelims;
    TCharClass ControlClass;
};

/// How bytes are read: as one string, or as a text file with its line rules
/// (lines joined by single CRs, byte 26 at a line start ends the file).
enum class TTextMode : std::uint8_t { String, File };
