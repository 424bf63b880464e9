#!/usr/bin/env bash
# Checks that the C++ lines changed since the house style was adopted follow .clang-format.
# Only changed lines are judged, so untouched old code never fails the check.
# --fix rewrites those lines in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT_DIFF=${FORMAT_DIFF:-clang-format-diff-14}
base=$(git log --diff-filter=A --format=%H -- .clang-format | tail -1)
if [[ -z $base ]] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "check-format: no adoption commit of .clang-format in this history; nothing to check"
  exit 0
fi
paths=(src apps tests tools bench)
# The web backend's and page glue's files hold JavaScript in EM_JS blocks, which the
# formatter would take for C++.
skip=(':(exclude)src/engine/platform/web/*' ':(exclude)apps/web/*')
diff_text() { git diff -U0 --no-color "$base" -- "${paths[@]/%//**.cpp}" "${paths[@]/%//**.h}" "${skip[@]}"; }
if [[ ${1:-} == --fix ]]; then
  diff_text | "$FORMAT_DIFF" -p1 -i
  exit 0
fi
out=$(diff_text | "$FORMAT_DIFF" -p1 || true)
if [[ -n $out ]]; then
  echo "$out"
  echo "check-format: the lines above do not follow .clang-format (scripts/check-format.sh --fix mends them)" >&2
  exit 1
fi
echo "check-format: changed lines follow .clang-format"
