#!/usr/bin/env bash
# Builds the web bundle: native art/sound/font/icon generators first, then the Emscripten
# build, gathered into build-web/dist/ with our page. Prints what a first visit downloads.
# Usage: scripts/build-web.sh [--embed]   (embed content and assets in the wasm)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
NATIVE=${BP_WEBASSETS_DIR:-$ROOT/build-webassets}
WEB=${BP_WEB_BUILD_DIR:-$ROOT/build-web}
EMBED=OFF
[[ "${1:-}" == "--embed" ]] && EMBED=ON
JOBS=${JOBS:-$(nproc)}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

echo "== native asset generators -> $NATIVE"
mkdir -p "$NATIVE" "$WEB"
cmake -S . -B "$NATIVE" -DCMAKE_BUILD_TYPE=Release -DBP_BUILD_TESTS=OFF -DBP_BUILD_BENCH=OFF > "$NATIVE/configure.log" 2>&1 \
  || { cat "$NATIVE/configure.log"; exit 1; }
HELP=$(cmake --build "$NATIVE" --target help 2>/dev/null || true)
TARGETS=()
for t in art sounds font icons; do
  grep -qx "\.\.\. $t" <<<"$HELP" && TARGETS+=("$t")
done
cmake --build "$NATIVE" -j"$JOBS" --target "${TARGETS[@]}"

echo "== emscripten build -> $WEB"
emcmake cmake -S . -B "$WEB" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DBP_ASSETS_DIR="$NATIVE/assets" -DBP_ICONS_DIR="$NATIVE/icons" -DBP_WEB_EMBED=$EMBED > "$WEB/configure.log" 2>&1 \
  || { cat "$WEB/configure.log"; exit 1; }
cmake --build "$WEB" -j"$JOBS" --target web_dist

echo "== payload ($WEB/dist)"
node -e '
const p = require(process.argv[1]);
const kb = (n) => (n / 1024).toFixed(1).padStart(8) + " KB";
const row = (name, f, tail = "") => console.log(name.padEnd(28) + kb(f.raw) + " raw" + kb(f.gzip) + " gzip" + kb(f.brotli) + " brotli" + tail);
for (const f of p.files.filter((f) => !f.later)) row(f.file, f);
row("first visit", p.total, "   (version " + p.version + ")");
for (const f of p.files.filter((f) => f.later)) row(f.file + " (when needed)", f);
' "$WEB/dist/payload.json"
