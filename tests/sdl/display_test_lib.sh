# Shared by the scripts that run the real zorva on a virtual display:
# sourced, never run. Expects $work, the test's folder, whose stderr file
# holds the game's standard error.

# Fails the test with a reason and the game's standard error.
fail() { echo "FAIL: $*" >&2; [ -f "$work/stderr" ] && sed 's/^/  zorva: /' "$work/stderr" >&2; exit 1; }

# Waits until the command succeeds, at most $1 seconds.
wait_for() {
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

# Ends the test as skipped (77) unless the virtual display's tools are there.
require_display_tools() {
    local tool
    for tool in Xvfb xauth xwininfo xdotool; do
        command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
    done
}

# Makes the test's folder, $work, removed at exit unless ZORVA_KEEP_WORK is set.
make_work_folder() {
    work=$(mktemp -d)
    [ -n "${ZORVA_KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
}

# Runs a command on a virtual display of its own: on_own_display SCREEN
# COMMAND... (own_display.sh), so tests may run side by side.
on_own_display() { bash "$(dirname "${BASH_SOURCE[0]}")/own_display.sh" "$@"; }

# Real seconds for $1 seconds of the game's time: a test clock
# (ZORVA_TEST_CLOCK_RATE, hosts/sdl/test_clock.h) runs the game up to that
# many times faster than the machine's clock.
game_seconds() {
    awk -v s="$1" -v r="${ZORVA_TEST_CLOCK_RATE:-1}" \
        'BEGIN { if (r !~ /^[0-9]+$/ || r < 2 || r > 16) r = 1; printf "%.3f\n", s / r }'
}
