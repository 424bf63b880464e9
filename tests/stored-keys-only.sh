#!/usr/bin/env bash
# The game reads and writes its stored keys only through StoredKeys: a key named by its text
# in a Settings call would bypass the key's default and bounds. The engine's own code, the
# table's accessors and the runner's generic protocol are the exceptions.
set -euo pipefail
cd "$(dirname "$0")/.."
found=$(grep -rnE 'Settings::(GetInt|GetIntInRange|GetFloat|GetString|SetInt|SetFloat|SetString|HasKey|DeleteKey)\b' \
  src apps --include='*.cpp' --include='*.h' |
  grep -vE '^(src/engine/|src/services/StoredKey\.cpp:|apps/headless/Automation\.cpp:)' || true)
if [[ -n $found ]]; then
  echo "$found"
  echo "stored keys: the calls above name a key without StoredKeys (src/services/StoredKeys.h)" >&2
  exit 1
fi
echo "stored keys: every game read and write goes through StoredKeys"
