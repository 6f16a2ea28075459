#!/usr/bin/env bash
# The web part of the tests: every scenario through the runner built for node against the native
# runner, then the page in headless Chromium against the native runner and the desktop game.
#   tests/web/run.sh NATIVE_BUILD WASM_BUILD SITE
set -euo pipefail
native=$(realpath "$1")
wasm=$(realpath "$2")
site=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
work="$native/web-test"
export NODE_PATH=/usr/share/nodejs # where Debian's emscripten output finds node's modules
start=$(date +%s%N)
node "$here/scenarios.mjs" "$native/src/sim/wreckhaul-sim" "$wasm/wreckhaul-sim.js" \
    "$here/../scenarios" "$work/scenarios"
node "$here/page_test.mjs" "$site" "$native/src/sim/wreckhaul-sim" \
    "$native/src/front/wreckhaul" "$work/page"
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "web tests: $((elapsed / 1000)).$((elapsed % 1000 / 100)) s in all"
