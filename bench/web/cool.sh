#!/usr/bin/env bash
# What the game costs a phone, each figure beside its reference in the same run (frame cost on
# the GPU, idle and audio, touch latency, start, Lighthouse): builds the bundle, installs the
# benchmark's own npm packages (bench/web/package.json; nothing from them is shipped) and runs
# cool.js. Usage: bench/web/cool.sh [--seconds 60] [--rounds 7] [--gpu-rounds 3] [--no-lighthouse] [--only PART]
set -euo pipefail
source "$(dirname "$0")/prepare.sh"
NODE_PATH=$NODE_PATH:$ROOT/tests/web/node_modules node bench/web/cool.js "$@"
