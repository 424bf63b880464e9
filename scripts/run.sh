#!/usr/bin/env bash
# Sets up, builds and starts the game. `scripts/run.sh --web` builds the web bundle and
# serves it on 127.0.0.1:$PORT (default 8080) instead. Other arguments go to the desktop game.
set -euo pipefail
cd "$(dirname "$0")/.."

web=0
args=()
for a in "$@"; do
  if [[ $a == --web ]]; then web=1; else args+=("$a"); fi
done

scripts/setup.sh

serve_web() {
  if [[ ! -x scripts/build-web.sh || ! -f apps/web/serve.js ]]; then
    echo "run: the web build is not part of this tree yet (scripts/build-web.sh, apps/web/serve.js)" >&2
    exit 1
  fi
  scripts/build-web.sh
  echo "run: serving the web build; open the address below in a browser (Ctrl+C stops)"
  exec env NODE_PATH=/usr/share/nodejs node apps/web/serve.js --dir "${BP_WEB_BUILD_DIR:-build-web}/dist" \
    --host 127.0.0.1 --port "${PORT:-8080}"
}

if ((web)); then serve_web; fi

if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
  echo "run: there is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "run: play the web build in a browser instead:  scripts/run.sh --web"
  exit 3
fi
scripts/build.sh
exec build/apps/desktop/blockpuzzle "${args[@]}"
