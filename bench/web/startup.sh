#!/usr/bin/env bash
# Start-up figures of the web build (bytes, first frame against reference pages, phases,
# throttled start, Lighthouse): builds the bundle, installs the benchmark's own npm packages
# (bench/web/package.json; nothing from them is shipped) and runs startup.js.
# Usage: bench/web/startup.sh [--rounds N] [--no-lighthouse]
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[[ -n ${BP_WEB_SKIP_BUILD:-} ]] || scripts/build-web.sh >/dev/null
(cd tests/web && { [[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund --loglevel=error; })
(cd bench/web && { cmp -s package-lock.json node_modules/.package-lock.json || npm ci --no-audit --no-fund --loglevel=error; })
NODE_PATH=$NODE_PATH:$ROOT/tests/web/node_modules node bench/web/startup.js "$@"
