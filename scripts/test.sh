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

# The same suites under ASan + UBSan (clang, so the tree keeps building with both compilers),
# then the checks that attack the stored data: the fuzz targets for a few seconds each, kill -9
# across saves, restores and gift claims, and a seeded soak of whole games under the
# sanitizers. Longer runs: scripts/fuzz.sh SECONDS, scripts/kill-test.py --kills N,
# scripts/soak.py --games N.
echo "test: sanitized build (clang 14, ASan + UBSan)"
cmake --preset asan >/dev/null
cmake --build build-asan -j"${JOBS:-$(nproc)}"
echo "test: native suites under ASan + UBSan"
# The preset gives the software GL driver two render threads (LP_NUM_THREADS): with one per
# core, LeakSanitizer's exit-time tracer crashed while they wound down, after tests had passed.
ctest --preset asan -j"${JOBS:-$(nproc)}" --timeout 900
echo "test: fuzz targets"
scripts/fuzz.sh "${BP_FUZZ_SECONDS:-5}"
echo "test: kill -9 of the runner"
scripts/kill-test.py --kills "${BP_KILLS:-100}" --jobs 4
echo "test: seeded soak under the sanitizers"
scripts/soak.py --games "${BP_SOAK_GAMES:-40}" --jobs 8

if [[ -x scripts/build-web.sh ]]; then
  echo "test: web build"
  scripts/build-web.sh
fi
if [[ -x tests/web/run.sh ]]; then
  echo "test: browser checks"
  tests/web/run.sh
fi
echo "test: all passed"
