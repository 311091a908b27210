# SPDX-License-Identifier: MIT
# Chooses the extended-arithmetic backend: the compiler's long double where it
# is the x87 80-bit format, else GNU MPFR at 64-bit precision, else the plain
# integer arithmetic of compare/extended/SoftArith.h (WebAssembly).
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
static_assert(std::numeric_limits<long double>::max_exponent == 16384);
int main() { return 0; }
]] SHODOVAC_LONG_DOUBLE_IS_X87)

# The integer backend computes in unsigned __int128 (GCC, clang and emscripten
# on 64-bit targets; not 32-bit x86).
check_cxx_source_compiles([[
__extension__ typedef unsigned __int128 u128;
int main() { u128 x = 1; return static_cast<int>(x << 100 >> 100) - 1; }
]] SHODOVAC_HAVE_INT128)

find_path(MPFR_INCLUDE_DIR mpfr.h)
find_library(MPFR_LIBRARY mpfr)
find_library(GMP_LIBRARY gmp)
if(MPFR_INCLUDE_DIR AND MPFR_LIBRARY AND GMP_LIBRARY)
  set(SHODOVAC_HAVE_MPFR ON)
else()
  set(SHODOVAC_HAVE_MPFR OFF)
endif()

if(SHODOVAC_EXTENDED_BACKEND STREQUAL "AUTO")
  if(SHODOVAC_LONG_DOUBLE_IS_X87)
    set(SHODOVAC_BACKEND_CHOSEN LONGDOUBLE)
  elseif(SHODOVAC_HAVE_MPFR)
    set(SHODOVAC_BACKEND_CHOSEN MPFR)
  else()
    set(SHODOVAC_BACKEND_CHOSEN SOFT)
  endif()
else()
  set(SHODOVAC_BACKEND_CHOSEN ${SHODOVAC_EXTENDED_BACKEND})
endif()
if(SHODOVAC_BACKEND_CHOSEN STREQUAL "LONGDOUBLE" AND NOT SHODOVAC_LONG_DOUBLE_IS_X87)
  message(FATAL_ERROR "long double is not the x87 80-bit format here: use SHODOVAC_EXTENDED_BACKEND=MPFR or SOFT")
endif()
if(SHODOVAC_BACKEND_CHOSEN STREQUAL "SOFT" AND NOT SHODOVAC_HAVE_INT128)
  message(FATAL_ERROR "the SOFT backend needs unsigned __int128, which this compiler lacks")
endif()
if(SHODOVAC_BACKEND_CHOSEN STREQUAL "MPFR" AND NOT SHODOVAC_HAVE_MPFR)
  message(FATAL_ERROR "the MPFR backend needs GNU MPFR (Debian: libmpfr-dev)")
endif()
message(STATUS "Extended arithmetic backend: ${SHODOVAC_BACKEND_CHOSEN}")
