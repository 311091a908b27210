// SPDX-License-Identifier: MIT
#pragma once
// <windows.h> for the Windows files of every folder, without the parts and the
// min/max macros that clash with the C++ library. Windows builds only.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
