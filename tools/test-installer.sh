#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the installer of one architecture that tools/build-windows.sh made,
# silently, under Wine in a prefix of its own (a 32-bit one for x86), and
# uninstalls it again: the files, the Start menu link, the Uninstall key, the
# assignment files' association (extension, icon, verb), the installed programs
# running, then nothing left behind. Once per user (the
# default), once with /PATH=1 (exactly one PATH entry, gone again after, the
# other entries as they were), once with a PATH too long to change (left alone)
# and once per machine (/AllUsers).
# Usage: tools/test-installer.sh [OUT [x64|x86]]    (default build-windows, as the build's; x64)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-windows}
arch=${2:-x64}
case $arch in
  x64) export SHODOVAC_WINEARCH=win64 ;;
  x86) export SHODOVAC_WINEARCH=win32 ;;
  *) echo "usage: $0 [OUT [x64|x86]]" >&2; exit 2 ;;
esac
setup=$(find "$out/dist" -name "*-$arch-setup.exe" | head -n 1)
[ -n "$setup" ] || { echo "no *-$arch-setup.exe in $out/dist: run tools/build-windows.sh" >&2; exit 1; }
stage=$(find "$out/$arch/package" -mindepth 1 -maxdepth 1 -type d)

export SHODOVAC_WINEPREFIX="$PWD/$out/wineprefix-installer-$arch"
rm -rf "$SHODOVAC_WINEPREFIX"
export WINEPREFIX=$SHODOVAC_WINEPREFIX
wine() { tools/wine-run.sh "$@"; }
# The 64-bit server serves a 32-bit prefix too.
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver)
fail() { echo "test-installer ($arch): $*" >&2; exit 1; }

key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Shodovac'
drive="$SHODOVAC_WINEPREFIX/drive_c"

# A key's values (not its subkeys'), one a line as NAME=TYPE VALUE, @ the
# default value's name, from `reg export` (UTF-16:
# `reg query` prints through the console's code page, which loses the č).
reg_values() { # ROOT\KEY
  local file="$work/export.reg"
  rm -f "$file"
  wine reg export "$1" "$file" /y >/dev/null 2>&1 || return 0
  python3 - "$file" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-16").read().replace("\\\n  ", "")
# The key's own values: its subkeys' sections follow its own.
text = re.split(r"^\[", text, flags=re.M)[1] if "[" in text else text
for name, value in re.findall(r'^("(?:[^"\\]|\\.)*"|@)=(.*)$', text, re.M):
    name = name[1:-1] if name != "@" else "@"  # @: the key's default value
    if value.startswith('"'):
        kind, value = "REG_SZ", re.sub(r"\\(.)", r"\1", value[1:-1])
    elif value.startswith("dword:"):
        kind, value = "REG_DWORD", str(int(value[6:], 16))
    elif value.startswith("hex(2):"):
        raw = bytes(int(b, 16) for b in value[7:].split(",") if b)
        kind, value = "REG_EXPAND_SZ", raw.decode("utf-16-le").rstrip("\0")
    else:
        kind = "OTHER"
    print(f"{name}={kind} {value}")
PY
}
reg_value() { # ROOT\KEY NAME
  reg_values "$1" | sed -n "s/^$2=//p"
}
user_path() { reg_value 'HKCU\Environment' Path; }

# Runs the uninstaller silently and waits for its copy in the temporary
# folder (NSIS uninstallers return at once) by waiting for the whole prefix.
uninstall() { # FOLDER
  wine "$1/uninstall.exe" /S
  timeout 120 "$wineserver" -w
}

check_installed() { # FOLDER ROOT LINK
  local dir=$1 root=$2 link=$3
  [ -f "$dir/uninstall.exe" ] || fail "no uninstall.exe in $dir"
  for f in readme.txt LICENSE.txt THIRD-PARTY.txt; do [ -f "$dir/$f" ] || fail "no $f in $dir"; done
  (cd "$stage" && find . -name '*.exe') | while read -r exe; do
    cmp -s "$stage/$exe" "$dir/$exe" || fail "$exe not installed as built"
  done
  if [ -f "$stage/shodovac.exe" ]; then
    [ -f "$link" ] || fail "no Start menu link $link"
  fi
  echo "Uninstall key ($root):"
  reg_values "$root\\$key" | sed 's/^/  /'
  for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString \
              QuietUninstallString InstallLocation EstimatedSize NoModify NoRepair; do
    [ -n "$(reg_value "$root\\$key" "$name")" ] || fail "$root\\$key has no $name"
  done
  [ "$(reg_value "$root\\$key" DisplayName)" = "REG_SZ Shodovač" ] || fail "DisplayName is not Shodovač"
  if [ -f "$stage/shodovac.exe" ]; then check_association "$dir" "$root"; fi
}

# The assignment files' extension, their type with its icon and its verb,
# which opens the file in the window.
classes='Software\Classes'
check_association() { # FOLDER ROOT
  local exe root=$2
  exe='C:\'"${1#"$drive/"}"'\shodovac.exe'
  exe=${exe//\//\\}
  expect_value() { # KEY NAME VALUE
    local got
    got=$(reg_value "$root\\$classes\\$1" "$2")
    [ "$got" = "$3" ] || fail "$root\\$classes\\$1 $2 is \"$got\", not \"$3\""
  }
  expect_value .shodovac @ "REG_SZ Shodovac.Assignment"
  expect_value .shodovac "Content Type" "REG_SZ application/x-shodovac"
  expect_value Shodovac.Assignment\\DefaultIcon @ "REG_SZ $exe,0"
  expect_value Shodovac.Assignment\\shell @ "REG_SZ open"
  expect_value Shodovac.Assignment\\shell\\open @ "REG_SZ Otevřít v Shodovači"
  expect_value Shodovac.Assignment\\shell\\open\\command @ "REG_SZ \"$exe\" --assignment \"%1\""
  wine reg query "$root\\$classes\\.shodovac" >/dev/null 2>&1 ||
    fail "reg query finds no $root\\$classes\\.shodovac"
  echo "*.shodovac ($root): Shodovac.Assignment, icon $exe,0, \"Otevřít v Shodovači\" runs \"$exe\" --assignment \"%1\""
}

check_removed() { # FOLDER ROOT LINK
  [ ! -e "$1" ] || fail "$1 is left: $(find "$1")"
  [ ! -e "$3" ] || fail "the Start menu link is left"
  if wine reg query "$2\\$key" >/dev/null 2>&1; then fail "$2\\$key is left"; fi
  for class in .shodovac Shodovac.Assignment; do
    if wine reg query "$2\\$classes\\$class" >/dev/null 2>&1; then
      fail "$2\\$classes\\$class is left"
    fi
  done
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== per user, silently"
time wine "$setup" /S
users=$(find "$drive/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
dir="$users/AppData/Local/Programs/Shodovač"
link="$users/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Shodovač.lnk"
check_installed "$dir" HKCU "$link"
echo "Installed in ${dir#"$drive/"}:"
(cd "$dir" && find . -type f -printf '  %P\n' | sort)

# The installed programs run where they were put.
printf '' >"$work/input"
printf '1.5 2\n' >"$work/answer"
printf '1.5\r\n2\r\n' >"$work/match"
printf '1.5 3\n' >"$work/wrong"
wine "$dir/bin/shodovac-judge.exe" --help >/dev/null
wine "$dir/bin/shodovac-judge.exe" testlib "$work/input" "$work/match" "$work/answer" "$work/result" \
  2>/dev/null
status=0
wine "$dir/bin/shodovac-judge.exe" testlib "$work/input" "$work/wrong" "$work/answer" "$work/result" \
  2>/dev/null || status=$?
[ "$status" = 1 ] || fail "the installed judge took a wrong answer with status $status"
echo "installed shodovac-judge.exe: a match and a wrong answer judged"
if [ -f "$dir/bin/shodovac-cli.exe" ]; then
  wine "$dir/bin/shodovac-cli.exe" --help >/dev/null
  echo "installed shodovac-cli.exe: --help runs"
fi
[ -z "$(user_path)" ] || fail "PATH changed without /PATH=1: $(user_path)"

echo "== uninstall, silently"
time uninstall "$dir"
check_removed "$dir" HKCU "$link"
echo "nothing left: folder, link, Uninstall key, association"

echo "== per user with /PATH=1, over a PATH of the user's"
before='C:\Tools\bin;%USERPROFILE%\go\bin;C:\Shodovac-not\bin'
wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$before" /f >/dev/null
wine "$setup" /S /PATH=1
wine "$setup" /S /PATH=1 # a second install over the first adds no second entry
entry='C:\users\'"$(basename "$users")"'\AppData\Local\Programs\Shodovač\bin'
got=$(user_path)
echo "PATH: $got"
[ "$got" = "REG_EXPAND_SZ $before;$entry" ] || fail "PATH is not the user's plus one entry"
uninstall "$dir"
got=$(user_path)
echo "PATH after uninstall: $got"
[ "$got" = "REG_EXPAND_SZ $before" ] || fail "PATH is not the user's as before"
check_removed "$dir" HKCU "$link"

echo "== per user with /PATH=1 and no PATH of the user's yet"
wine reg delete 'HKCU\Environment' /v Path /f >/dev/null
wine "$setup" /S /PATH=1
[ "$(user_path)" = "REG_EXPAND_SZ $entry" ] || fail "PATH is not the one entry: $(user_path)"
uninstall "$dir"
[ -z "$(user_path)" ] || fail "PATH made by the installer is left: $(user_path)"

# Just too long to add to (1003 characters), and too long even to read (1100).
for length in 1000 1097; do
  echo "== per user with /PATH=1 over a PATH too long to change safely"
  long="C:\\$(printf 'x%.0s' $(seq 1 $length))"
  wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$long" /f >/dev/null
  wine "$setup" /S /PATH=1
  [ "$(user_path)" = "REG_EXPAND_SZ $long" ] || fail "a long PATH was changed"
  uninstall "$dir"
  [ "$(user_path)" = "REG_EXPAND_SZ $long" ] || fail "a long PATH was changed by the uninstaller"
  wine reg delete 'HKCU\Environment' /v Path /f >/dev/null
  echo "a ${#long}-character PATH left as it was"
done

echo "== per machine (/AllUsers), silently"
wine "$setup" /S /AllUsers
mdir="$drive/Program Files/Shodovač"
mlink="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Shodovač.lnk"
check_installed "$mdir" HKLM "$mlink"
[ ! -e "$dir" ] || fail "a per-machine install wrote into the user's folder"
uninstall "$mdir"
check_removed "$mdir" HKLM "$mlink"
echo "installer ($arch): per user, PATH and per machine installed and uninstalled without a trace"
