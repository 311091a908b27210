// SPDX-License-Identifier: MIT
#pragma once
// The run's texts as the tests expect them shown, each after its place
// ("error: " an error box, "info: " an information box).

#include <string>

inline const std::string kNoMatch =
    "error: Testovaný soubor neodpovídá žádnému správnému výsledku!";
inline const std::string kOneMatch = "info: Testovaný soubor odpovídá 1 správnému výsledku";
inline const std::string kCannotLoad = "error: Chyba: Nelze načíst zvolený soubor!";
inline const std::string kFewWords = "error: Chyba: V testovaném souboru je málo prvků!";
inline const std::string kBadFormat = "error: Chyba: Chybný formát souboru - obsahuje málo prvků!";
