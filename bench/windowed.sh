# Shared by the scripts that measure the game in a window of a virtual X server (sourced): the
# tools they need, the game program they run, and the window it opens.

# need_tools SCRIPT PACKAGES TOOL...: stops with the packages to install when a tool is missing.
need_tools() {
    script=$1
    packages=$2
    shift 2
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$script: $tool is missing (apt-get install $packages)" >&2
            exit 2
        fi
    done
}

# game_program SCRIPT GAME: prints the game program's absolute path, or stops when there is none.
game_program() {
    if [ ! -x "$2" ]; then
        echo "$1: no game program at $2 (make build first)" >&2
        exit 2
    fi
    echo "$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
}

# find_window SCRIPT PID STDERR: sets wid to the game's window once SDL has opened it, or stops
# (ending the game) when it never appears.
find_window() {
    wid=""
    tries=0
    while [ -z "$wid" ]; do
        wid=$(xdotool search --name '^Wreckhaul$' 2>/dev/null | head -n 1 || true)
        tries=$((tries + 1))
        if [ -z "$wid" ] && [ "$tries" -gt 200 ]; then
            echo "$1: the window never appeared" >&2
            cat "$3" >&2
            kill "$2" 2>/dev/null || true
            exit 1
        fi
        [ -n "$wid" ] || sleep 0.05
    done
}
