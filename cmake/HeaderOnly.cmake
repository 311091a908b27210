# SPDX-License-Identifier: MIT
# The header-only libraries of Debian packages (fast_float, toml++,
# nlohmann-json, CLI11).
#   shodovac_header_only(OUT VAR FOLDER/HEADER PACKAGE)
# finds FOLDER/HEADER as a file, in the cache variable VAR (so that
# tools/check-packages.sh sees its package), and sets OUT to the folder to
# include: the one that holds FOLDER/ natively; in a cross build (Windows,
# WebAssembly) a copy of FOLDER/ alone in the build folder, since the host's
# /usr/include would bring the host's C library headers along.
function(shodovac_header_only out var header package)
  find_file(${var} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${var})
    message(FATAL_ERROR "${header} not found: install ${package} (tools/deps.sh), "
                        "or set ${var} to its path")
  endif()
  get_filename_component(_folder "${${var}}" DIRECTORY)
  get_filename_component(_include "${_folder}" DIRECTORY)
  if(CMAKE_CROSSCOMPILING)
    file(COPY "${_folder}" DESTINATION "${CMAKE_BINARY_DIR}/header_only")
    set(_include "${CMAKE_BINARY_DIR}/header_only")
  endif()
  set(${out} "${_include}" PARENT_SCOPE)
endfunction()
