# SPDX-License-Identifier: MIT
# Cross build for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686-posix):
#   cmake -S . -B build-mingw32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
#     -DSHODOVAC_BUILD_TESTS=OFF
# Its programs and tests run under 32-bit Wine (SHODOVAC_WINEARCH=win32
# tools/wine-run.sh), where the kernel runs 32-bit programs (tools/runs-i386.sh).
set(SHODOVAC_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# SSE2 as on 64-bit: the byte kernels take it as the x86 baseline, and doubles
# computed in SSE registers round as on 64-bit Windows (x87 would keep 80 bits
# between steps). Windows 8 and later require SSE2 of the processor anyway. GCC
# realigns the 4-byte aligned stack of 32-bit Windows where a vector is spilled.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
