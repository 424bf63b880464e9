#!/usr/bin/env bash
# Installs the desktop game: builds, then `cmake --install` into PREFIX (default ~/.local, or
# /usr/local as root). With --deb, builds the Debian package into build/ instead
# (install it with `apt install ./build/blockpuzzle_*.deb`).
# Usage: scripts/install.sh [--prefix DIR] [--deb]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
if [[ $(id -u) -eq 0 ]]; then prefix=/usr/local; else prefix=$HOME/.local; fi
deb=""
while (($#)); do
  case $1 in
    --prefix) prefix=${2:?--prefix needs a folder}; shift 2 ;;
    --deb) deb=1; shift ;;
    *) echo "usage: $0 [--prefix DIR] [--deb]" >&2; exit 2 ;;
  esac
done

scripts/setup.sh
BUILD_DIR=$BUILD_DIR scripts/build.sh
if [[ -n $deb ]]; then
  (cd "$BUILD_DIR" && cpack -G DEB)
  ls "$BUILD_DIR"/blockpuzzle_*.deb
  exit 0
fi
cmake --install "$BUILD_DIR" --prefix "$prefix"
echo "install: $prefix/bin/blockpuzzle (data in $prefix/share/blockpuzzle)"
