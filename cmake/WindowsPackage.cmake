# SPDX-License-Identifier: MIT
# What a Windows build ships, into dist/ of the build folder:
#   windows_zip        Shodovač-VERSION-ARCH.zip, the programs to unpack and run;
#   windows_installer  Shodovač-VERSION-ARCH-setup.exe (NSIS, app/windows/installer.nsi).
# Both from one staged folder: shodovac.exe at the top, the command-line
# programs in bin\, the readme and the licence. ARCH is x64 or x86.
# tools/build-windows.sh builds them for both architectures.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(SHODOVAC_WINDOWS_ARCH x64)
else()
  set(SHODOVAC_WINDOWS_ARCH x86)
endif()
set(_base "Shodovač-${PROJECT_VERSION}-${SHODOVAC_WINDOWS_ARCH}")
# ASCII inside the zip: not every unzipper reads a UTF-8 entry name right.
set(_stage_name "Shodovac-${PROJECT_VERSION}-${SHODOVAC_WINDOWS_ARCH}")
set(_stage "${PROJECT_BINARY_DIR}/package/${_stage_name}")
set(_dist "${PROJECT_BINARY_DIR}/dist")

configure_file("${PROJECT_SOURCE_DIR}/app/windows/readme.txt.in" "${PROJECT_BINARY_DIR}/package/readme.txt"
               @ONLY NEWLINE_STYLE WIN32)
configure_file("${PROJECT_SOURCE_DIR}/LICENSE" "${PROJECT_BINARY_DIR}/package/LICENSE.txt"
               COPYONLY)

# The notices of what the programs hold compiled or linked in, as the Debian
# packages that this build took them from state them.
set(_notices "Shodovač for Windows holds, compiled or statically linked in, the following\n"
             "third-party code. Each part's copyright and licence follow, as the Debian\n"
             "package that the programs were built from states them.\n")
foreach(part IN ITEMS
    "libcli11-dev|CLI11, the option parsing of shodovac-cli.exe"
    "nlohmann-json3-dev|nlohmann-json, the JSON of shodovac-cli.exe"
    "libfast-float-dev|fast_float, the judges' reading of numbers"
    "libtomlplusplus-dev|toml++, the reading of assignment files"
    "mingw-w64-common|the mingw-w64 runtime and winpthreads, in every program"
    "gcc-mingw-w64-base|GCC's libstdc++ and libgcc, in every program (the GCC Runtime Library Exception applies)")
  string(REPLACE "|" ";" part "${part}")
  list(GET part 0 package)
  list(GET part 1 what)
  set(copyright "/usr/share/doc/${package}/copyright")
  if(NOT EXISTS "${copyright}")
    message(FATAL_ERROR "${copyright} is missing: install ${package} (tools/deps.sh)")
  endif()
  file(READ "${copyright}" text)
  string(APPEND _notices "\n\n==== ${what}: Debian package ${package} ====\n\n${text}")
endforeach()
string(REPLACE "\r\n" "\n" _notices "${_notices}")
string(REPLACE "\n" "\r\n" _notices "${_notices}")
file(WRITE "${PROJECT_BINARY_DIR}/package/THIRD-PARTY.txt" "${_notices}")

set(_programs)
set(_copy)
foreach(program shodovac shodovac-cli shodovac-judge)
  if(TARGET ${program})
    list(APPEND _programs ${program})
    if(program STREQUAL "shodovac")
      set(to "${_stage}")
    else()
      set(to "${_stage}/bin")
    endif()
    list(APPEND _copy COMMAND ${CMAKE_COMMAND} -E copy "$<TARGET_FILE:${program}>" "${to}/")
  endif()
endforeach()

add_custom_target(windows_stage
  COMMAND ${CMAKE_COMMAND} -E rm -rf "${_stage}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${_stage}/bin" "${_dist}"
  ${_copy}
  COMMAND ${CMAKE_COMMAND} -E copy "${PROJECT_BINARY_DIR}/package/readme.txt"
          "${PROJECT_BINARY_DIR}/package/LICENSE.txt"
          "${PROJECT_BINARY_DIR}/package/THIRD-PARTY.txt" "${_stage}/"
  DEPENDS ${_programs}
  COMMENT "Staging the Windows programs in ${_stage}"
  VERBATIM)

find_program(SHODOVAC_ZIP zip)
if(SHODOVAC_ZIP)
  add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -E rm -f "${_dist}/${_base}.zip"
    # -X: no Unix owners or times beyond the usual ones.
    COMMAND ${SHODOVAC_ZIP} -q -X -r -9 "${_dist}/${_base}.zip" "${_stage_name}"
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/package"
    DEPENDS windows_stage
    COMMENT "Zipping ${_dist}/${_base}.zip"
    VERBATIM)
endif()

find_program(SHODOVAC_MAKENSIS makensis)
if(SHODOVAC_MAKENSIS)
  add_custom_target(windows_installer
    COMMAND ${SHODOVAC_MAKENSIS} -V2 -INPUTCHARSET UTF8
            "-DVERSION=${PROJECT_VERSION}" "-DARCH=${SHODOVAC_WINDOWS_ARCH}" "-DSTAGE=${_stage}"
            "-DICON=${PROJECT_SOURCE_DIR}/app/windows/shodovac.ico"
            "-DOUTFILE=${_dist}/${_base}-setup.exe"
            "${PROJECT_SOURCE_DIR}/app/windows/installer.nsi"
    DEPENDS windows_stage
    COMMENT "Making ${_dist}/${_base}-setup.exe"
    VERBATIM)
endif()
