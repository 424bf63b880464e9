#!/usr/bin/env bash
# Start-up figures of the web build (bytes, first frame against reference pages, phases,
# throttled start, Lighthouse): builds the bundle, installs the benchmark's own npm packages
# (bench/web/package.json; nothing from them is shipped) and runs startup.js.
# Usage: bench/web/startup.sh [--rounds N] [--lighthouse-runs N] [--no-lighthouse | --lighthouse-only]
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
NODE_PATH=$NODE_PATH:$ROOT/tests/web/node_modules node bench/web/startup.js "$@"
