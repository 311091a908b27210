# SPDX-License-Identifier: MIT
# A Windows program's resources: shodovac_windows_resources(TARGET DESCRIPTION)
# gives TARGET the application icon (id 1), a version resource from
# PROJECT_VERSION with DESCRIPTION as its file description, and a manifest: the
# window's (DPI awareness, visual styles) for a WIN32 executable, the console
# one otherwise. Sources in app/windows/; tools/check-resources.sh reads them back.
enable_language(RC)

set(_shodovac_windows_dir "${PROJECT_SOURCE_DIR}/app/windows")
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" _licence)
if(NOT _licence MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no \"Copyright (c)\" line")
endif()
set(_shodovac_copyright "${CMAKE_MATCH_1}")

function(shodovac_windows_resources target description)
  get_target_property(window ${target} WIN32_EXECUTABLE)
  if(window)
    set(manifest_in "${_shodovac_windows_dir}/window.manifest")
  else()
    set(manifest_in "${_shodovac_windows_dir}/console.manifest")
  endif()
  set(SHODOVAC_RC_NAME "${target}")
  set(SHODOVAC_RC_DESCRIPTION "${description}")
  set(SHODOVAC_RC_COMPANY "Shodovač developers")
  set(SHODOVAC_RC_COPYRIGHT "${_shodovac_copyright}")
  set(SHODOVAC_RC_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
  set(SHODOVAC_RC_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
  set(SHODOVAC_RC_ICON "${_shodovac_windows_dir}/shodovac.ico")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/windows-resources/${target}")
  set(SHODOVAC_RC_MANIFEST "${out}/${target}.exe.manifest")
  configure_file("${manifest_in}" "${SHODOVAC_RC_MANIFEST}" @ONLY)
  configure_file("${_shodovac_windows_dir}/resources.rc.in" "${out}/${target}.rc" @ONLY)
  target_sources(${target} PRIVATE "${out}/${target}.rc")
  # windres reads the included files itself: a changed icon or manifest rebuilds.
  set_source_files_properties("${out}/${target}.rc" TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${SHODOVAC_RC_ICON};${SHODOVAC_RC_MANIFEST}")
endfunction()
