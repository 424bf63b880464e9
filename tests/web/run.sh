#!/usr/bin/env bash
# Browser tests: builds the web bundle (incrementally), installs the pinned playwright-core and
# ws, and runs every tests/web/*.test.js with node's test runner: headless Chromium, and in
# engines.test.js Firefox ESR and WebKitGTK on a private Xvfb display.
# Set BP_WEB_SKIP_BUILD=1 to test an existing build-web/dist as it is; BP_WEB_OUT names the
# folder for screenshots and measurements (default: a new one under build-web/test-output).
set -euo pipefail
cd "$(dirname "$0")"
HERE=$PWD
ROOT=$(cd ../.. && pwd)
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

if [[ -z ${BP_WEB_SKIP_BUILD:-} ]]; then
  "$ROOT/scripts/build-web.sh"
fi
if [[ ! -d node_modules/playwright-core || ! -d node_modules/ws ]] || ! cmp -s package-lock.json node_modules/.package-lock.json; then
  npm ci --no-audit --no-fund --loglevel=error
fi
if [[ -z ${CHROMIUM:-} ]] && ! command -v chromium >/dev/null; then
  echo "tests/web: no chromium on PATH (apt-get install chromium, or set CHROMIUM)" >&2
  exit 1
fi
# Each run writes into a folder of its own (two runs at once must not mix their files);
# test-output/latest points at the newest.
if [[ -z ${BP_WEB_OUT:-} ]]; then
  BP_WEB_OUT=$ROOT/build-web/test-output/run-$(date +%Y%m%d-%H%M%S)-$$
  mkdir -p "$BP_WEB_OUT"
  ln -sfn "$(basename "$BP_WEB_OUT")" "$ROOT/build-web/test-output/latest"
fi
export BP_WEB_OUT
mkdir -p "$BP_WEB_OUT"
rm -f "$BP_WEB_OUT/measurements.txt"
# The tests serve a copy of the bundle, so a rebuild started meanwhile cannot change it under them.
# The copy keeps the files' times: serve.js sends a .gz or .br twin only when it is not older
# than its file, and a twin sent is what the first-visit budget measures.
if [[ -z ${BP_WEB_DIST:-} ]]; then
  rm -rf "$BP_WEB_OUT/dist"
  cp -rp "$ROOT/build-web/dist" "$BP_WEB_OUT/dist"
  export BP_WEB_DIST=$BP_WEB_OUT/dist
fi
# One file at a time: the timings they print are cleaner without a second browser running.
status=0
node --test --test-concurrency=1 "$HERE"/*.test.js || status=$?
if [[ -f $BP_WEB_OUT/measurements.txt ]]; then
  echo "== web measurements ($BP_WEB_OUT)"
  cat "$BP_WEB_OUT/measurements.txt"
fi
exit $status
