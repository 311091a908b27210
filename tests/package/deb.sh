#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages from the build tree into a private folder (ctest may run
# other tests at the same time), unpacks them and checks them as apt and a desktop see
# them: one package for each program, shodovac (the window), shodovac-cli and
# shodovac-judge, each with its control fields and dependencies (the judge's none), its
# files and nothing else, its man page as man shows it; the desktop entry's program
# and icon in every size, the metainfo naming the same icon and licence, the copyright
# file against LICENSE, and the command-line programs running from the unpacked tree.
# Usage: deb.sh CPACK_CONFIG VERSION APP_ID LICENSE
set -euo pipefail
config=$1 version=$2 id=$3 licence=$4
sizes="16 32 48 64 128 256"
# man shows the pages' Czech letters in a UTF-8 locale.
export LC_ALL=C.UTF-8

fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack:cmake dpkg-deb:dpkg dpkg-shlibdeps:dpkg-dev file:file appstreamcli:appstream \
  man:man-db update-mime-database:shared-mime-info xdg-mime:xdg-utils \
  mimetype:libfile-mimeinfo-perl update-desktop-database:desktop-file-utils; do
  command -v "${tool%%:*}" >/dev/null ||
    fail "${tool%%:*} is missing (Debian package ${tool#*:}; tools/deps.sh test installs it)"
done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack --config "$config" -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB failed"; }
arch=$(dpkg --print-architecture)
packages="shodovac shodovac-cli shodovac-judge"
written=$(cd "$tmp/out" && ls ./*.deb | sed 's|^\./||' | sort)
[ "$written" = "$(for p in $packages; do echo "${p}_${version}_$arch.deb"; done | sort)" ] ||
  fail "cpack wrote: $written"

root="$tmp/root"
summary=
for package in $packages; do
  deb="$tmp/out/${package}_${version}_$arch.deb"
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = "$package" ] || fail "$package: Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "$package: Version: $(field Version)"
  [ "$(field Architecture)" = "$arch" ] || fail "$package: Architecture: $(field Architecture)"
  [ -n "$(field Maintainer)" ] && [ -n "$(field Section)" ] || fail "$package: no Maintainer or Section"
  # Each synopsis of its own, and the shared long description.
  description=$(field Description)
  grep -q '^ Shodovač checks whether a text file' <<<"$description" ||
    fail "$package: Description: $description"
  # Computed by dpkg-shlibdeps from the programs; each of these is linked, and
  # nothing of Qt that the program does not link.
  depends=$(field Depends)
  names=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//')
  case $package in
    shodovac) linked="libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6" unlinked= ;;
    shodovac-cli) linked="libc6 libstdc++6 libqt6core6" unlinked="libqt6gui6 libqt6widgets6" ;;
    shodovac-judge)
      # Statically linked: no dependencies at all, for a judge's bare root.
      [ -z "$depends" ] || fail "shodovac-judge depends on: $depends"
      linked= unlinked= ;;
  esac
  # Debian 13 renamed some libraries for 64-bit time (libqt6core6t64): either name counts.
  for lib in $linked; do
    grep -qxF -e "$lib" -e "${lib}t64" <<<"$names" || fail "$package: Depends lacks $lib: $depends"
  done
  for lib in $unlinked; do
    ! grep -qxF -e "$lib" -e "${lib}t64" <<<"$names" || fail "$package: Depends has $lib: $depends"
  done

  # The runtime files and nothing else: no tests, benchmarks, libraries or headers.
  expected=$(
    printf '%s\n' "./usr/bin/$package" "./usr/share/doc/$package/copyright" \
      "./usr/share/man/man1/$package.1.gz"
    if [ "$package" = shodovac ]; then
      printf '%s\n' "./usr/share/applications/$id.desktop" \
        "./usr/share/icons/hicolor/scalable/apps/$id.svg" "./usr/share/metainfo/$id.metainfo.xml" \
        "./usr/share/mime/packages/$id.xml"
      for size in $sizes; do echo "./usr/share/icons/hicolor/${size}x$size/apps/$id.png"; done
    fi
  )
  expected=$(sort <<<"$expected")
  files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort)
  [ "$files" = "$expected" ] || fail "$package: package files:
$files
expected:
$expected"
  dpkg-deb -x "$deb" "$root"

  # The man page as man shows it: no warnings from groff, the program's name and
  # summary, its synopsis and options from its help, the version from --version.
  page=$(man --warnings -l "$root/usr/share/man/man1/$package.1.gz" 2>"$tmp/man.err") ||
    fail "$package: man -l failed: $(cat "$tmp/man.err")"
  [ ! -s "$tmp/man.err" ] || fail "$package: man -l warned: $(cat "$tmp/man.err")"
  for want in "^NAME\$" "^ *$package - " "^SYNOPSIS\$" "^ *$package \\[OPTIONS\\]" \
    "^ *--version\$" "Shodovač $version"; do
    grep -q "$want" <<<"$page" || fail "$package: the man page has no line like $want:
$page"
  done
  # The package's copyright file is the same for each.
  cmp -s "$root/usr/share/doc/$package/copyright" "$root/usr/share/doc/shodovac-judge/copyright" ||
    [ ! -f "$root/usr/share/doc/shodovac-judge/copyright" ] ||
    fail "$package: its copyright file differs from shodovac-judge's"
  summary+=" $(basename "$deb") (Depends: ${depends:-none});"
done

# The metainfo's launchable must name the installed desktop entry.
appstreamcli validate-tree --no-net "$root"
entry="$root/usr/share/applications/$id.desktop"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/${exec_line%% *}" ] || fail "Exec=$exec_line names no installed program"
# The icon theme finds Icon= in each size folder, drawn at that size.
icons="$root/usr/share/icons/hicolor"
for size in $sizes; do
  kind=$(file -b "$icons/${size}x$size/apps/$icon.png" 2>&1)
  grep -q "^PNG image data, $size x $size," <<<"$kind" ||
    fail "Icon=$icon at ${size}x$size: $kind"
done
file -b "$icons/scalable/apps/$icon.svg" | grep -q '^SVG Scalable Vector Graphics image' ||
  fail "Icon=$icon has no scalable SVG"

# An assignment file is of the package's type, whose default program is the
# window, as a desktop asks once the package is installed (shared-mime-info's
# and desktop-file-utils' triggers build the caches that the root is given
# here): xdg-mime on no particular desktop, which asks the MIME database.
update-mime-database "$root/usr/share/mime"
update-desktop-database "$root/usr/share/applications"
mime() {
  env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u KDE_FULL_SESSION -u GNOME_DESKTOP_SESSION_ID \
    -u XDG_CONFIG_DIRS HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/share" \
    XDG_CONFIG_HOME="$tmp/home/config" XDG_DATA_DIRS="$root/usr/share" xdg-mime query "$@"
}
mkdir -p "$tmp/home" "$tmp/úloha 5"
printf 'name = "Úloha 5"\n' >"$tmp/úloha 5/Úloha 5.shodovac"
printf 'name = "x"\n' >"$tmp/other.SHODOVAC.txt"
type=$(sed -n 's/^ *<mime-type type="\(.*\)">$/\1/p' "$root/usr/share/mime/packages/$id.xml")
[ "$(mime filetype "$tmp/úloha 5/Úloha 5.shodovac")" = "$type" ] ||
  fail "xdg-mime query filetype of an assignment: $(mime filetype "$tmp/úloha 5/Úloha 5.shodovac"), not $type"
[ "$(mime filetype "$tmp/other.SHODOVAC.txt")" = text/plain ] ||
  fail "xdg-mime query filetype of other.SHODOVAC.txt: $(mime filetype "$tmp/other.SHODOVAC.txt")"
grep -qE "^MimeType=(.*;)?$type;" "$entry" || fail "the entry's MimeType lacks $type"
[ "$(mime default "$type")" = "$id.desktop" ] ||
  fail "xdg-mime query default $type: \"$(mime default "$type")\", not $id.desktop"
summary+=" *.shodovac is $type, opened by $id.desktop;"

# The metainfo names the same icon and categories as the entry, and the licences.
metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
element() { sed -n "s|^ *<$1>\(.*\)</${1%% *}>\$|\1|p" "$metainfo"; }
[ "$(element 'icon type="stock"')" = "$icon" ] ||
  fail "the metainfo's icon \"$(element 'icon type="stock"')\" is not Icon=$icon"
categories=$(element category | tr '\n' ';')
[ "$categories" = "$(sed -n 's/^Categories=//p' "$entry")" ] ||
  fail "the metainfo's categories $categories differ from the entry's"
[ "$(element project_license)" = MIT ] && [ "$(element metadata_license)" = CC0-1.0 ] ||
  fail "licences: project $(element project_license), metadata $(element metadata_license)"

# The copyright file: Debian's machine-readable format, and the MIT text and
# copyright line exactly as LICENSE has them.
copyright="$root/usr/share/doc/shodovac/copyright"
[ "$(head -n 1 "$copyright")" = \
  "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: first line $(head -n 1 "$copyright")"
bad=$(grep -nvE '^([A-Za-z][A-Za-z-]*:( .*)?| .+)?$' "$copyright" || true)
[ -z "$bad" ] || fail "copyright: lines neither fields nor continuations: $bad"
# Each licence that a Files paragraph names has its text in a paragraph of its own.
for name in $(sed -n 's/^License: //p' "$copyright" | sort -u); do
  grep -A1 -xF "License: $name" "$copyright" | grep -q '^ ' ||
    fail "copyright: no text for the licence $name"
done
# The MIT licence's text (the lines under the "License: MIT" that has any),
# unindented, with " ." back as an empty line.
mit=$(awk '/^License: MIT$/ { on = 1; next }
           on && /^ / { print; seen = 1; next }
           { if (seen) exit; on = 0 }' "$copyright" | sed 's/^ //; s/^\.$//')
[ "$mit" = "$(sed -n '/^Permission is hereby granted/,$p' "$licence")" ] ||
  fail "copyright: the MIT text differs from $licence"
owner=$(sed -n 's/^Copyright (c) //p' "$licence")
grep -qxF "Copyright: $owner" "$copyright" || fail "copyright: no \"Copyright: $owner\""
# shodovac-cli holds CLI11 compiled in: its notice and licence come along.
grep -q '^Copyright: .*University of Cincinnati' "$copyright" &&
  grep -qxF 'License: BSD-3-Clause' "$copyright" || fail "copyright: no CLI11 notice"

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
echo "PASS:$summary"
