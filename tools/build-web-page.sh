#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the page into build-web/site/: web/'s files, form.json printed by
# shodovac-form-json and start-settings.json by shodovac-start-settings from a
# native build (web/native/), the icons, the engine's
# folder, and precache.json (every file with the digest that names the
# offline cache). Usage: tools/build-web-page.sh [--engine DIR]
#   --engine DIR  the folder that becomes engine/ (worker.js, regional.js and
#                 what the worker loads); by default build-web/web/engine/,
#                 the WebAssembly build's.
# SHODOVAC_JOBS: the parallel jobs of the native build.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=build-web/web/engine
case "${1:-}" in
  --engine) engine=${2:?--engine needs a folder}; shift 2 ;;
  "") ;;
  *) echo "usage: $0 [--engine DIR]" >&2; exit 2 ;;
esac
[ -f "$engine/worker.js" ] && [ -f "$engine/regional.js" ] || {
  echo "no engine in $engine/ (worker.js and regional.js): the WebAssembly build writes it" >&2
  exit 1
}
engine=$(cd "$engine" && pwd)

# form/'s table and the controls' start-up values, as the page shows them:
# from the programs, never by hand.
cmake -S web/native -B build-web/page-native -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web/page-native -j"${SHODOVAC_JOBS:-$(nproc)}" \
  --target shodovac-form-json shodovac-start-settings >/dev/null

site=build-web/site
rm -rf "$site"
mkdir -p "$site/engine"
cp web/*.html web/style.css web/manifest.webmanifest web/*.js "$site/"
build-web/page-native/shodovac/form/shodovac-form-json >"$site/form.json"
build-web/page-native/shodovac-start-settings >"$site/start-settings.json"
cp app/icons/shodovac.svg "$site/icon.svg"
cp app/icons/shodovac-256.png "$site/icon-256.png"
cp -R "$engine/." "$site/engine/"

# The service worker keeps every file but itself; the digest changes with any of them.
python3 - "$site" <<'PY'
import hashlib, json, pathlib, sys
site = pathlib.Path(sys.argv[1])
files = sorted(p.relative_to(site).as_posix() for p in site.rglob("*")
               if p.is_file() and p.name not in ("sw.js", "precache.json"))
digest = hashlib.sha256()
for name in files:
    digest.update(name.encode() + b"\0" + (site / name).read_bytes())
files.insert(0, "./")
(site / "precache.json").write_text(json.dumps({"version": digest.hexdigest()[:16], "files": files}, indent=1) + "\n")
PY
echo "$site"
