#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan: the asan preset) and runs each for as long
# as asked, from a seed corpus of real files: tests/fuzz/corpus/<target>, the content folder
# and the generated assets. A crash, a sanitizer report or a failed check stops that target
# and leaves its input in build-asan/findings/<target>/.
#   scripts/fuzz.sh [SECONDS_PER_TARGET=60] [TARGET ...]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${1:-60}
shift || true
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(SavedGame Settings RemoteConfig Content Json FontAtlas IsoDate Protocol Records)

cmake --preset asan >/dev/null
cmake --build build-asan -j"${JOBS:-6}" --target $(printf 'fuzz_%s ' "${TARGETS[@]}") >/dev/null

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/sanitizer/lsan.supp}

# The readers that pick a file kind by the first byte get the real files with that byte first.
seed_with_prefix() {  # DIR BYTE FILE...
  local dir=$1 byte=$2
  shift 2
  for f in "$@"; do
    [[ -f $f ]] && { printf "\\x$byte"; cat "$f"; } >"$dir/$(basename "$f").$byte"
  done
}

failed=0
summary=()
for t in "${TARGETS[@]}"; do
  work=build-asan/corpus-work/$t findings=build-asan/findings/$t
  rm -rf "$findings"
  mkdir -p "$work" "$findings"
  seeds=()
  [[ -d tests/fuzz/corpus/$t ]] && seeds+=("tests/fuzz/corpus/$t")
  case $t in
    Json) seeds+=(content build-asan/assets tests/fuzz/corpus/Settings tests/fuzz/corpus/SavedGame) ;;
    Content)
      seed_with_prefix "$work" 00 content/pieces.json
      seed_with_prefix "$work" 01 content/layout.json
      seed_with_prefix "$work" 02 content/sounds.json ;;
    FontAtlas)
      seed_with_prefix "$work" 01 build-asan/assets/font.json
      seed_with_prefix "$work" 00 build-asan/assets/atlas.json ;;
  esac
  log=build-asan/findings/$t.log
  if build-asan/tests/fuzz/fuzz_$t "$work" "${seeds[@]}" -max_total_time="$SECONDS_EACH" -timeout=20 \
      -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    summary+=("fuzz $t: ${SECONDS_EACH}s, $runs inputs, no finding")
  else
    failed=$((failed + 1))
    summary+=("fuzz $t: FINDING, see $log and $findings/")
    grep -m5 -E 'ERROR|fuzz check failed|runtime error|SUMMARY' "$log" | sed 's/^/  /' || true
  fi
done
printf '%s\n' "${summary[@]}"
echo "$(( ${#TARGETS[@]} - failed )) passed, $failed failed"
((failed == 0))
