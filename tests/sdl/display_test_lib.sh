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
    for tool in xvfb-run xauth xwininfo xdotool; do
        command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
    done
}

# Makes the test's folder, $work, removed at exit unless ZORVA_KEEP_WORK is set.
make_work_folder() {
    work=$(mktemp -d)
    [ -n "${ZORVA_KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
}
