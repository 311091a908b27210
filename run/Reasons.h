// SPDX-License-Identifier: MIT
#pragma once
// Why the tested list did not match a reference, as --explain tells it: one
// table of texts in English (the command line, the judges) and Czech (the
// page), and each such outcome as JSON, as check --json and the page give it.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "compare/check/StreamCompare.h"
#include "compare/text/Utf8.h"
#include "run/Texts.h"
#include "run/Verification.h"

/// Why the tested list stopped matching a reference (UTF-8): which word of
/// each list differs, told by its number and shown (a word not read to its
/// end told as such, a byte-order mark that opens the tested list's first word
/// named), words escaped as Words says:
/// "2 pairs matched, then tested word 3 "5" differs from reference word 3 "6"".
[[nodiscard]] std::string ReasonText(const TCompareOutcome& Outcome, std::int64_t TestedWords,
                                     TTextLanguage Language, TEscape Words = TEscape::Word);
/// The reason with the reference's name before it: "\"Řešení 1\": 0 pairs matched, ...".
[[nodiscard]] std::string ReasonLine(const TRunReport& Report, const TReferenceReport& Reference,
                                     TTextLanguage Language);

/// The comparisons that --explain tells of, in order: those that did not
/// match and did not overflow, an empty tested list's too.
[[nodiscard]] std::vector<const TReferenceReport*> Mismatches(const TRunReport& Report);

/// One of them as JSON: "reference", "pairs", "stop" ("differ", "tested_ended"
/// or "reference_ended"), "tested_word" and "reference_word" (null, or
/// "position", "word", "length" and "from" when shown from a later byte), and
/// "text", the English reason line.
[[nodiscard]] nlohmann::json OutcomeJson(const TRunReport& Report,
                                         const TReferenceReport& Reference);
