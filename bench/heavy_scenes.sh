#!/usr/bin/env bash
# The heavy scenes the panel builds in a few clicks, played through wreckhaul-sim as runner
# scripts: each scene's passes are timed from outside in processor time (the script with its
# passes, less the same script without them, each the least of five runs) and its world's hash is printed, so two builds can be run side by side and
# must agree on every hash.
#   bench/heavy_scenes.sh [SIM...]   (default build/release/src/sim/wreckhaul-sim)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sims=("$@")
if [ ${#sims[@]} -eq 0 ]; then
    sims=("$root/build/release/src/sim/wreckhaul-sim")
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A scene: NAME TYPE COUNT FULLCOUNT COUNTSTEP ROCKS WARM PASSES. ROCKS clicks at places from a
# fixed generator over the level (3200 x 600 pixels), with the panel set to the type and its
# counters; WARM passes are played before the timed PASSES.
scenes=(
    "idle 0 0 0 0 0 200 200"
    "explosions_200 13 200 200 20 1500 0 10"
    "nukes_500 13 500 500 50 1500 0 10"
    "boulders_500 24 500 0 0 100 0 100"
    "explosions_4000 13 4000 4000 10 1500 100 50"
    "boulders_30000 24 30000 0 0 998 0 10"
)

# Writes the scene's script with `passes` timed passes to standard output.
script() {
    local type=$1 count=$2 fullcount=$3 countstep=$4 rocks=$5 warm=$6 passes=$7
    if [ "$rocks" -gt 0 ]; then
        echo "select typelist $type"
        echo "text counttext $count"
        echo "text fullcount $fullcount"
        echo "text countstep $countstep"
        echo "text number 1"
        echo "text xdis 0"
        echo "text ydis 0"
        # Boulders get a random roll; explosions stay where they are clicked.
        [ "$type" = 24 ] && echo "check rndxdis 1"
        awk -v n="$rocks" 'BEGIN {
            s = 12345
            for (k = 0; k < n; ++k) {
                s = (s * 1103515245 + 12345) % 2147483648; x = s % 48000
                s = (s * 1103515245 + 12345) % 2147483648; y = s % 9000
                print "click " x " " y
            }
        }'
    fi
    [ "$warm" -gt 0 ] && echo "pass $warm"
    [ "$passes" -gt 0 ] && echo "pass $passes"
    echo "hash"
}

# Processor time (user and system) a run of the runner takes, in microseconds: other work on the
# machine slows the wall clock more than this.
cpu_us() {
    local t TIMEFORMAT='%3U %3S'
    t=$( { time "$@" >/dev/null 2>&1; } 2>&1)
    awk -v t="$t" 'BEGIN { split(t, a, " "); printf "%d\n", (a[1] + a[2]) * 1e6 }'
}

# The least of five runs, so a busy moment on the machine counts less.
best_us() {
    local best="" t
    for _ in 1 2 3 4 5; do
        t=$(cpu_us "$@")
        if [ -z "$best" ] || [ "$t" -lt "$best" ]; then
            best=$t
        fi
    done
    echo "$best"
}

printf '%-18s %8s %12s %10s  %s\n' scene passes "ms a pass" "of 16 ms" "hash"
for sim in "${sims[@]}"; do
    echo "# $sim"
    for scene in "${scenes[@]}"; do
        read -r name type count fullcount countstep rocks warm passes <<<"$scene"
        script "$type" "$count" "$fullcount" "$countstep" "$rocks" "$warm" 0 >"$work/setup.sim"
        script "$type" "$count" "$fullcount" "$countstep" "$rocks" "$warm" "$passes" \
            >"$work/scene.sim"
        setup=$(best_us "$sim" "$work/setup.sim")
        whole=$(best_us "$sim" "$work/scene.sim")
        hash=$("$sim" "$work/scene.sim")
        awk -v n="$name" -v p="$passes" -v us="$((whole - setup))" -v h="$hash" 'BEGIN {
            ms = us / p / 1e3; if (ms < 0) ms = 0
            printf "%-18s %8d %12.3f %9.1f%%  %s\n", n, p, ms, ms / 16 * 100, h
        }'
    done
done
