#!/bin/sh
# The game's memory over a long session of busy play, read from outside: the window is played by
# xdotool under a virtual X server, a click on the playfield every 0.15 s or so and in turn `=`,
# `e`, driving right, `a`, firing, Ctrl+Z, Backspace held for half a second, the next weapon,
# `d`, and F5 every few hundred inputs; the resident memory (VmRSS) and its peak (VmHWM) are read
# from /proc every 20 seconds and printed, then the peak of the whole run. The world is saved at
# the end, and wreckhaul-sim --verify plays its making: the size of its lines and the time taken.
#
# Usage: bench/busy_play.sh [GAME] [SECONDS] [SIM]
#   GAME     the game program, build/release/src/front/wreckhaul by default (make build)
#   SECONDS  how long to play, 600 by default
#   SIM      wreckhaul-sim, beside GAME's build by default
# Needs xvfb-run and xdotool (Debian: xvfb xdotool). The saves and autosave go to a scratch
# folder, never the player's own.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/windowed.sh"
seconds=${2:-600}
need_tools busy_play "xvfb xdotool" xvfb-run xdotool
game=$(game_program busy_play "${1:-$root/build/release/src/front/wreckhaul}")

sim=${3:-$(dirname "$game")/../sim/wreckhaul-sim}

if [ "${BUSY_PLAY_INSIDE:-}" != 1 ]; then
    BUSY_PLAY_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$game" "$seconds" "$sim"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
HOME=$work XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=dummy \
    "$game" --seed 9 --scale 1 2>"$work/stderr" &
pid=$!

find_window busy_play "$pid" "$work/stderr"
xdotool windowfocus --sync "$wid"

field() { # NAME: the value of /proc/PID/status's line NAME, in kB
    awk -v name="$1:" '$1 == name { print $2 }' "/proc/$pid/status"
}

start=$(date +%s)
next_sample=$start
n=0
peak=0
echo "seconds  VmRSS MB  VmHWM MB"
while kill -0 "$pid" 2>/dev/null; do
    now=$(date +%s)
    if [ "$now" -ge "$next_sample" ]; then
        rss=$(field VmRSS)
        hwm=$(field VmHWM)
        peak=$hwm
        awk -v t=$((now - start)) -v r="$rss" -v h="$hwm" \
            'BEGIN { printf "%7d  %8.1f  %8.1f\n", t, r / 1024, h / 1024 }'
        next_sample=$((next_sample + 20))
    fi
    [ $((now - start)) -lt "$seconds" ] || break
    n=$((n + 1))
    x=$((20 + (n * 137) % 760))
    y=$((60 + (n * 71) % 420))
    xdotool mousemove --window "$wid" "$x" "$y" click 1
    case $((n % 10)) in
    0) xdotool key --window "$wid" equal ;;
    1) xdotool key --window "$wid" e ;;
    2) xdotool keydown --window "$wid" Right; sleep 0.3; xdotool keyup --window "$wid" Right ;;
    3) xdotool key --window "$wid" a ;;
    4) xdotool keydown --window "$wid" space; sleep 0.2; xdotool keyup --window "$wid" space ;;
    5) xdotool key --window "$wid" ctrl+z ;;
    6) xdotool keydown --window "$wid" BackSpace; sleep 0.5; xdotool keyup --window "$wid" BackSpace ;;
    7) xdotool key --window "$wid" 2 ;;
    8) xdotool key --window "$wid" d ;;
    9) [ $((n % 300)) -ne 9 ] || xdotool key --window "$wid" F5 ;;
    esac
    sleep 0.15
done
if ! kill -0 "$pid" 2>/dev/null; then
    echo "busy_play: the game ended by itself" >&2
    cat "$work/stderr" >&2
    exit 1
fi
xdotool key --window "$wid" F5
sleep 2
xdotool key --window "$wid" Escape
wait "$pid" || true
awk -v h="$peak" 'BEGIN { printf "peak resident memory %.1f MB\n", h / 1024 }'
last=$(ls -t "$work"/data/wreckhaul/saves/*.png 2>/dev/null | head -n 1)
if [ -n "$last" ] && [ -x "$sim" ]; then
    echo "the last save: $(wc -c <"$last") bytes"
    "$sim" --verify "$last"
fi
