#!/usr/bin/env bash
# Installs the Debian packages that building, testing or running needs.
# Usage: tools/deps.sh [--list] run|web|test|screenshots
#   --list prints the packages, one a line, and installs nothing
#   (tools/check-packages.sh holds the build to this list).
set -euo pipefail

list=0
if [ "${1:-}" = "--list" ]; then
  list=1
  shift
fi

common=(g++ cmake ninja-build pkg-config qt6-base-dev libcli11-dev nlohmann-json3-dev libmpfr-dev libgmp-dev
        libfast-float-dev libtomlplusplus-dev fonts-dejavu-core help2man)
case "${1:-test}" in
  run) wanted=("${common[@]}") ;;
  # The page (tools/start.sh --web): emscripten builds the engine, and its
  # JavaScript optimiser runs in Node; GoogleTest's sources for its Node tests.
  web) wanted=("${common[@]}" emscripten nodejs googletest python3) ;;
  # desktop-file-utils, appstream: the validators of the desktop entry and the metainfo;
  # shared-mime-info, xdg-utils and libfile-mimeinfo-perl (the mimetype that xdg-mime
  # asks): the assignment files' type and its program as a desktop finds them;
  # dpkg-dev (dpkg-shlibdeps, dpkg-deb) and file: what cpack -G DEB runs; man-db: the
  # packages' man pages shown as man shows them (help2man, in common, writes them);
  # mingw-w64 (posix thread model), Wine and GoogleTest's sources: the Windows stage;
  # its 32-bit compiler, nsis (makensis) and icoutils (icotool for tools/make_icon.py,
  # wrestool for tools/check-resources.sh, which reads with python3): the Windows
  # programs' packages;
  # zip and unzip: the DOMjudge compare-script zip of tests/judge/layouts.sh;
  # valgrind: the core's tests once more, where vector loads past a buffer show;
  # xvfb, xdotool, xclip, x11-utils (xwininfo, xprop): the Windows window driven
  # under Wine on an X server of its own, its log read back through the clipboard.
  # wine32:i386, where the kernel runs 32-bit programs: the 32-bit Windows programs'
  # tests (the i386 architecture is added for it).
  # clang-format-19 and clang-tidy-19: the sources' format and tools/check-tidy.sh.
  # emscripten and nodejs: the engine in WebAssembly and its tests in Node; chromium
  # and npm (playwright-core, from web/tests/vendor/ by its lock): the page's tests.
  test) wanted=("${common[@]}" libgtest-dev clang libclang-rt-dev clang-format-19 clang-tidy-19
                desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl
                dpkg-dev file man-db
                g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix nsis icoutils python3
                wine64 googletest zip unzip valgrind xvfb xdotool xclip x11-utils
                emscripten nodejs npm chromium)
        if "$(dirname "$0")/runs-i386.sh"; then wanted+=(wine32:i386); fi ;;
  # python3: tools/xwd2png.py; the drag source is built with the common compiler and Qt.
  # The Windows window's pictures (tools/screenshots.sh --windows): Wine,
  # x11-utils (xwininfo, xprop), faketime, which holds the program's clock
  # still for the log's time stamp, and fonts-wine, Wine's own fonts that the
  # pictures show (without it Wine draws with stand-ins, its frame buttons
  # without their glyphs).
  screenshots) wanted=("${common[@]}" xvfb xdotool x11-apps imagemagick python3
                       wine64 x11-utils faketime fonts-wine) ;;
  *) echo "usage: $0 [--list] run|web|test|screenshots" >&2; exit 2 ;;
esac
if [ "$list" = 1 ]; then
  printf '%s\n' "${wanted[@]}"
  exit 0
fi

# A Node.js of NodeSource's holds npm itself and conflicts with Debian's npm.
if dpkg -S /usr/bin/npm 2>/dev/null | grep -q '^nodejs:'; then
  for i in "${!wanted[@]}"; do [ "${wanted[$i]}" != npm ] || unset 'wanted[i]'; done
fi

missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# A package of another architecture needs that architecture added first.
add_arch=
for pkg in "${missing[@]}"; do
  arch=${pkg#*:}
  [ "$arch" = "$pkg" ] || [ "$arch" = "$(dpkg --print-architecture)" ] ||
    dpkg --print-foreign-architectures | grep -qx "$arch" || add_arch=$arch
done

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  [ -z "$add_arch" ] || dpkg --add-architecture "$add_arch"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "These Debian packages are missing. Install them, then run this command again:" >&2
  echo "  ${add_arch:+sudo dpkg --add-architecture $add_arch && }sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
