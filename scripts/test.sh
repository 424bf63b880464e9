#!/usr/bin/env bash
# Sets up, builds and runs every test: the native suites under ctest (headless, no display
# needed), then the web build and its browser checks in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/check-format.sh
scripts/build.sh

echo "test: native suites"
(cd build && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  ctest --output-on-failure -j"${JOBS:-$(nproc)}" --timeout 900)

if [[ -x scripts/build-web.sh ]]; then
  echo "test: web build"
  scripts/build-web.sh
fi
if [[ -x tests/web/run.sh ]]; then
  echo "test: browser checks"
  tests/web/run.sh
fi
echo "test: all passed"
