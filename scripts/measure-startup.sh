#!/usr/bin/env bash
# Start-up benchmark of the desktop app: process start to first presented frame, as the
# app logs it ("first frame in N ms"), plus the wall time of a whole run of one frame.
# Runs under a private Xvfb server (or SDL's offscreen driver with --offscreen); prints the
# median of RUNS runs (default 15). Usage: scripts/measure-startup.sh [--offscreen] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
APP=$BUILD_DIR/apps/desktop/blockpuzzle
mode=xvfb
runs=15
for a in "$@"; do
  case $a in
    --offscreen) mode=offscreen ;;
    [0-9]*) runs=$a ;;
    *) echo "usage: $0 [--offscreen] [RUNS]" >&2; exit 2 ;;
  esac
done
[[ -x $APP ]] || { echo "measure: build first ($APP missing)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ $mode == xvfb ]]; then
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  [[ -s $work/display ]] || { echo "measure: Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
  export DISPLAY=":$(head -1 "$work/display")"
  unset WAYLAND_DISPLAY SDL_VIDEODRIVER
else
  export SDL_VIDEODRIVER=offscreen
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

median() { sort -n | awk '{a[NR]=$1} END {if (NR==0) print "n/a"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

: >"$work/first"
: >"$work/wall"
for i in $(seq "$runs"); do
  rm -rf "$work/profile"
  t0=$(date +%s%N)
  "$APP" --profile "$work/profile" --seed 1 --frames 1 2>"$work/log" || { cat "$work/log" >&2; exit 1; }
  t1=$(date +%s%N)
  ms=$(sed -n 's/.*first frame in \([0-9]*\) ms.*/\1/p' "$work/log" | head -1)
  [[ -n $ms ]] || { echo "measure: no 'first frame' line" >&2; cat "$work/log" >&2; exit 1; }
  echo "$ms" >>"$work/first"
  echo $(((t1 - t0) / 1000000)) >>"$work/wall"
done
echo "desktop start-up ($mode, $runs runs, $BUILD_DIR):"
echo "  first frame in (median): $(median <"$work/first") ms   [min $(sort -n "$work/first" | head -1), max $(sort -n "$work/first" | tail -1)]"
echo "  whole run of one frame incl. exit (median): $(median <"$work/wall") ms"
