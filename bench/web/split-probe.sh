#!/usr/bin/env bash
# Measures what splitting the wasm into a first-session half and the rest would take off a
# first visit (a prototype; nothing here ships). Needs a built bundle (scripts/build-web.sh).
#   bench/web/split-probe.sh [OUT_DIR]
# Steps: instrument the shipped wasm, record the functions a first session runs (a fresh
# profile's first screen, and a start past the tutorial with four drops), split on that
# profile, size both halves (zopfli as the bundle does, and gzip -9), then play the split
# bundle with the second half loaded on first call (lazy) and right after the first frame (eager).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
WEB=${BP_WEB_BUILD_DIR:-$ROOT/build-web}
DIST=$WEB/dist
OUT=${1:-$WEB/split-probe}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs:$ROOT/tests/web/node_modules}
FEATURES=(--enable-nontrapping-float-to-int --enable-sign-ext --enable-bulk-memory --enable-mutable-globals)
mkdir -p "$OUT"

size() {  # raw, zopfli and gzip -9 sizes of a file in KB
  local raw zop gz
  raw=$(stat -c %s "$1")
  zop=$(zopfli -c --i100 "$1" | wc -c)
  gz=$(gzip -9 -c "$1" | wc -c)
  awk -v n="$(basename "$1")" -v r="$raw" -v z="$zop" -v g="$gz" \
    'BEGIN { printf "%-34s %8.1f KB raw %8.1f KB zopfli %8.1f KB gzip-9\n", n, r/1024, z/1024, g/1024 }'
}

split_on() {  # NAME WASM: instrument, profile, split
  local name=$1 wasm=$2
  wasm-split "${FEATURES[@]}" --instrument "$wasm" -o "$OUT/$name.instr.wasm"
  node bench/web/split-probe.js profile "$DIST" "$OUT/$name.instr.wasm" "$OUT/$name.fresh.prof" fresh
  node bench/web/split-probe.js profile "$DIST" "$OUT/$name.instr.wasm" "$OUT/$name.play.prof" play
  wasm-split "${FEATURES[@]}" --merge-profiles "$OUT/$name.fresh.prof" "$OUT/$name.play.prof" -o "$OUT/$name.prof"
  wasm-split "${FEATURES[@]}" "$wasm" --profile="$OUT/$name.prof" -o1 "$OUT/$name.primary.wasm" \
    -o2 "$OUT/$name.deferred.wasm" --verbose > "$OUT/$name.split.txt" 2>&1
}

echo "== the shipped wasm, split as it is"
split_on dist "$DIST/blockpuzzle.wasm"
echo "== sizes"
size "$DIST/blockpuzzle.wasm"
size "$OUT/dist.primary.wasm"
size "$OUT/dist.deferred.wasm"
for k in Keeping "Splitting out"; do
  echo "$k: $(grep "^$k" "$OUT/dist.split.txt" | tr ',' '\n' | wc -l) functions"
done

echo "== the halves after one more optimiser round each"
for h in primary deferred; do
  wasm-opt "${FEATURES[@]}" "$OUT/dist.$h.wasm" -Oz --converge -o "$OUT/dist.$h.opt.wasm"
  size "$OUT/dist.$h.opt.wasm"
done

echo "== playing the split bundle"
for mode in lazy eager; do
  for cpu in 1 4; do
    node bench/web/split-probe.js run "$DIST" "$OUT/dist.primary.wasm" "$OUT/dist.deferred.wasm" "$mode" "$cpu" \
      > "$OUT/run-$mode-$cpu.json"
    node -e 'const r = JSON.parse(require("fs").readFileSync(process.argv[1]));
      console.log(`${r.mode} ${r.cpu}x: first frame ${r.firstFrameMs} ms, loaded ${r.loaded}, after the game ${JSON.stringify(r.afterGame)}, ` +
        `placeholder calls ${r.calls}, stalls ${JSON.stringify(r.stalls)}, eager ${JSON.stringify(r.eager)}, errors ${r.pageErrors.length + r.logErrors.length}`);' \
      "$OUT/run-$mode-$cpu.json"
  done
done

echo "== the linked wasm (before the bundle's optimiser rounds), split, by source group"
LINKED=$WEB/apps/web/blockpuzzle.wasm
split_on linked "$LINKED"
node bench/web/split-sizes.js "$LINKED" "$WEB/apps/web/blockpuzzle.js.symbols" "$OUT/linked.split.txt" 30
ROUND=(--flatten --rereloop -Oz -Oz --converge)
for h in primary deferred; do
  wasm-opt "${FEATURES[@]}" "$OUT/linked.$h.wasm" "${ROUND[@]}" "${ROUND[@]}" -o "$OUT/linked.$h.shrunk.wasm"
  size "$OUT/linked.$h.shrunk.wasm"
done
