# Sourced by the web benchmarks: builds the bundle (unless BP_WEB_SKIP_BUILD is set) and
# installs the browser tests' and the benchmark's own npm packages; leaves ROOT and NODE_PATH set.
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
ROOT=$PWD
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
[[ -n ${BP_WEB_SKIP_BUILD:-} ]] || scripts/build-web.sh >/dev/null
(cd tests/web && { [[ -d node_modules/playwright-core ]] || npm ci --no-audit --no-fund --loglevel=error; })
(cd bench/web && { cmp -s package-lock.json node_modules/.package-lock.json || npm ci --no-audit --no-fund --loglevel=error; })
