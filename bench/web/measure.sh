#!/usr/bin/env bash
# Web figures: payload (raw + gzip, every file), page load to first drawn frame and the
# frame function's time over a scripted minute of play, in headless Chromium on 127.0.0.1.
# Usage: bench/web/measure.sh [--demo]   (--demo: the engine with its demo scene alone)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [[ "${1:-}" == "--demo" ]]; then
  # The engine's own payload: the demo scene without the game code.
  emcmake cmake -S . -B build-web-demo -DCMAKE_BUILD_TYPE=MinSizeRel -DBP_WEB_DEMO_ONLY=ON \
    -DBP_ASSETS_DIR="$ROOT/build-webassets/assets" -DBP_ICONS_DIR="$ROOT/build-webassets/icons" >/dev/null
  cmake --build build-web-demo -j"$(nproc)" --target web_dist >/dev/null
  node -e 'const p=require(process.argv[1]);for(const f of p.files)console.log(f.file.padEnd(24),f.raw,"raw",f.gzip,"gzip");console.log("total".padEnd(24),p.total.raw,"raw",p.total.gzip,"gzip")' \
    "$ROOT/build-web-demo/dist/payload.json"
  exit 0
fi
scripts/build-web.sh >/dev/null
(cd tests/web && { [[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund --loglevel=error; })
BP_WEB_OUT=$ROOT/build-web/bench-output node --test --test-name-pattern="payload" tests/web/phone.test.js | grep '^# measured:' | sed 's/^# measured: //'
