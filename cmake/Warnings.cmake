# SPDX-License-Identifier: MIT
# One interface target with the project's warnings; every target links it privately.
add_library(shodovac_warnings INTERFACE)
# C++ only: a Windows program's resources (.rc) go through windres, which takes none of them.
set(_warnings -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
    $<$<BOOL:${SHODOVAC_WERROR}>:-Werror>)
target_compile_options(shodovac_warnings INTERFACE "$<$<COMPILE_LANGUAGE:CXX>:${_warnings}>")
