#!/usr/bin/env bash
# Native build (desktop app, headless runner, tools, tests, benchmarks) into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
# CI treats warnings as errors; a local build only shows them.
WERROR=OFF
[[ ${CI:-} == true || -n ${BP_WERROR:-} ]] && WERROR=ON
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DBP_WERROR=$WERROR >/dev/null
cmake --build "$BUILD_DIR" -j"$JOBS"
