#!/usr/bin/env bash
# Installs whatever this project needs that is missing: Debian packages through apt-get
# (one `apt-get update`, only when something is missing) and the browser tests' npm packages.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libgles-dev libegl-dev
  libgles2 libegl1 libegl-mesa0 libgl1-mesa-dri
  nlohmann-json3-dev libstb-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  emscripten nodejs
  # the web bundle cut in two (wasm-split; emscripten brings it too)
  binaryen
  chromium fonts-lato xvfb xauth
  # the web bundle: WebP pictures, minified scripts, and gzip files made by zopfli
  webp terser zopfli
  # install and package checks: the desktop entry's and the metainfo's validators
  desktop-file-utils appstream
  # the browser checks on Firefox (WebDriver BiDi) and WebKitGTK (WebKitWebDriver), with a
  # silent sound server for them
  firefox-esr webkit2gtk-driver pulseaudio
  clang-format-14
  clang-14 libclang-rt-14-dev llvm-14
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# npm may come from Debian or from a node install of its own; either serves.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
      echo "setup: these Debian packages are missing and I am not root: ${missing[*]}" >&2
      exit 1
    fi
  fi
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Browser tests: exact versions from the lock file, only when not installed yet.
if [[ -f tests/web/package.json ]]; then
  if [[ ! -d tests/web/node_modules || tests/web/package-lock.json -nt tests/web/node_modules ]]; then
    echo "setup: npm ci in tests/web"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
