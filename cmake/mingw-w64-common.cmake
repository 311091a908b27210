# SPDX-License-Identifier: MIT
# What both Windows toolchains share; each sets SHODOVAC_MINGW_PROCESSOR (x86_64
# or i686) and includes this file. Debian's mingw-w64 with the posix thread model.
if(NOT SHODOVAC_MINGW_PROCESSOR)
  message(FATAL_ERROR "set SHODOVAC_MINGW_PROCESSOR before including mingw-w64-common.cmake")
endif()
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${SHODOVAC_MINGW_PROCESSOR})

# The posix thread model: GoogleTest needs std::mutex and std::condition_variable,
# which GCC 12's win32 model lacks. Linked statically (below), winpthread
# needs no DLL beside the programs.
set(_mingw ${SHODOVAC_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static runtime: the programs run without libstdc++ or libgcc DLLs on the path,
# importing only Windows' own DLLs (tools/check-imports.sh holds them to that).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# What is shipped (Release) carries no symbol table: a third of the size.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)
