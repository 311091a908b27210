// SPDX-License-Identifier: MIT
#pragma once
// Whether the tests run as WebAssembly under Node (web/engine/tests defines
// SHODOVAC_WEB_TESTS): emscripten's POSIX layer has no FIFO, no other process
// and its own error numbers, so the tests of the native file layer that need
// those skip there, saying why. The page reads no file through that layer.

#ifndef SHODOVAC_WEB_TESTS
#define SHODOVAC_WEB_TESTS 0
#endif

inline constexpr bool kWebTests = SHODOVAC_WEB_TESTS != 0;
