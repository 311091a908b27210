# SPDX-License-Identifier: MIT
# One interface target with the project's warnings; every target links it privately.
add_library(shodovac_warnings INTERFACE)
target_compile_options(shodovac_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<BOOL:${SHODOVAC_WERROR}>:-Werror>)
