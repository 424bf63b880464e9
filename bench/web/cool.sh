#!/usr/bin/env bash
# What the game costs a phone, each figure beside its reference in the same run (frame cost on
# the GPU, idle and audio, touch latency, start, Lighthouse): builds the bundle, installs the
# benchmark's own npm packages (bench/web/package.json; nothing from them is shipped) and runs
# cool.js. Usage: bench/web/cool.sh [--seconds 60] [--rounds 7] [--no-lighthouse] [--only PART]
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[[ -n ${BP_WEB_SKIP_BUILD:-} ]] || scripts/build-web.sh >/dev/null
(cd tests/web && { [[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund --loglevel=error; })
(cd bench/web && { cmp -s package-lock.json node_modules/.package-lock.json || npm ci --no-audit --no-fund --loglevel=error; })
NODE_PATH=$NODE_PATH:$ROOT/tests/web/node_modules node bench/web/cool.js "$@"
