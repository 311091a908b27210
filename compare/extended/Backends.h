// SPDX-License-Identifier: MIT
#pragma once
// Internal to the extended/ room: its three arithmetic backends, one of which
// Extended.cpp calls (the others are built where the tests hold them
// against each other). Each is bit for bit that of x87 extended arithmetic;
// the conversion of a whole text throws EOverflow as StrToExtended does.

#include <optional>
#include <string_view>

#include "compare/extended/ExtendedValue.h"
#include "compare/extended/NumberState.h"

namespace detail {

#if SHODOVAC_HAVE_LONG_DOUBLE_BACKEND
void FeedNumberLongDouble(TNumberState& State, std::string_view Piece);
[[nodiscard]] TWordNumber EndNumberLongDouble(const TNumberState& State);
[[nodiscard]] std::optional<TExtended> StrToExtendedLongDouble(std::string_view text,
                                                               bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinLongDouble(const TExtended& tested, const TExtended& reference,
                                            const TTolerance& tolerance);
#endif
#if SHODOVAC_HAVE_MPFR_BACKEND
void FeedNumberMpfr(TNumberState& State, std::string_view Piece);
[[nodiscard]] TWordNumber EndNumberMpfr(const TNumberState& State);
[[nodiscard]] std::optional<TExtended> StrToExtendedMpfr(std::string_view text,
                                                         bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinMpfr(const TExtended& tested, const TExtended& reference,
                                      const TTolerance& tolerance);
#endif
#if SHODOVAC_HAVE_SOFT_BACKEND
void FeedNumberSoft(TNumberState& State, std::string_view Piece);
[[nodiscard]] TWordNumber EndNumberSoft(const TNumberState& State);
[[nodiscard]] std::optional<TExtended> StrToExtendedSoft(std::string_view text,
                                                         bool CommaIsPoint = false);
[[nodiscard]] bool ExtendedWithinSoft(const TExtended& tested, const TExtended& reference,
                                      const TTolerance& tolerance);
#endif

}  // namespace detail
