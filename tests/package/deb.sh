#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package from the build tree into a private folder (ctest may run
# other tests at the same time), unpacks it and checks it as apt and a desktop see it:
# the control fields, the files, the desktop entry's program and icon, and the
# command-line program running from the unpacked tree.
# Usage: deb.sh CPACK_CONFIG VERSION APP_ID
set -euo pipefail
config=$1 version=$2 id=$3

fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file appstreamcli:appstream; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is missing (Debian package ${tool#*:}; tools/deps.sh test installs it)"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$config" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
arch=$(dpkg --print-architecture)
deb="$tmp/out/shodovac_${version}_${arch}.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack wrote: $(cd "$tmp/out" && echo *.deb)"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = shodovac ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] || fail "no Maintainer or Section"
# Computed by dpkg-shlibdeps from the programs; each of these is linked.
depends=$(field Depends)
names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  grep -qxF "$lib" <<<"$names" || fail "Depends lacks $lib: $depends"
done

# The runtime files and nothing else: no tests, benchmarks, libraries or headers.
expected="./usr/bin/shodovac
./usr/bin/shodovac-cli
./usr/bin/shodovac-judge
./usr/share/applications/$id.desktop
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/metainfo/$id.metainfo.xml"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
[ "$files" = "$expected" ] || fail "package files:
$files
expected:
$expected"

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
# The metainfo's launchable must name the installed desktop entry.
appstreamcli validate-tree --no-net "$root"
entry="$root/usr/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
[ -f "$root/usr/share/icons/hicolor/32x32/apps/$icon.png" ] || fail "Icon=$icon is not installed"

cli="$root/usr/bin/shodovac-cli"
printf '12 -8\n' >"$tmp/match.txt"
printf '1 2\n' >"$tmp/nomatch.txt"
status=0
out=$("$cli" check "$tmp/match.txt") || status=$?
[ "$status" -eq 0 ] || fail "check of a matching file: exit $status, output: $out"
grep -qxF 'Testovaný soubor se shoduje s výsledkem "Řešení 1"' <<<"$out" ||
  fail "check of a matching file printed: $out"
status=0
out=$("$cli" check "$tmp/nomatch.txt") || status=$?
[ "$status" -eq 1 ] || fail "check of a non-matching file: exit $status, output: $out"
# The judge program runs from the unpacked tree too, needing no Qt.
judge="$root/usr/bin/shodovac-judge"
mkdir "$tmp/fb"
status=0
"$judge" validate "$tmp/match.txt" "$tmp/match.txt" "$tmp/fb" <"$tmp/match.txt" || status=$?
[ "$status" -eq 42 ] || fail "shodovac-judge validate of a matching output: exit $status"
! readelf -d "$judge" 2>/dev/null | grep -qi 'NEEDED.*\(qt\|icu\|mpfr\)' ||
  fail "the packaged shodovac-judge needs Qt, ICU or MPFR"
echo "PASS: $(basename "$deb"), Depends: $depends"
