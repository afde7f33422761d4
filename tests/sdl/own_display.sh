#!/bin/bash
# Runs a command on a virtual display of its own. Xvfb picks a free display
# number itself (-displayfd) and reports it once it takes clients, so tests
# started at the same moment never share a display: "xvfb-run -a" looks for
# a free number first and starts the server after, and two runs at once can
# pick the same one. Clients need the display's own cookie, as with xvfb-run.
#   own_display.sh SCREEN COMMAND [ARGUMENTS...]     (SCREEN: e.g. 640x480x24)
# Exits with the command's code; 77 (skipped) when Xvfb or xauth is missing.
set -u
screen=$1
shift
for tool in Xvfb xauth; do
    command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done

dir=$(mktemp -d)
server=
cleanup() {
    [ -z "$server" ] || { kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; }
    rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 129' HUP
trap 'exit 130' INT

# The server takes every cookie in its file, whatever display it names; the
# clients look theirs up by the display's number once it is known.
auth=$dir/Xauthority
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$auth"
xauth -q -f "$auth" add :0 . "$cookie" || { echo "FAIL: xauth could not write $auth" >&2; exit 1; }
mkfifo "$dir/number"
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -auth "$auth" \
    3>"$dir/number" >"$dir/xvfb.log" 2>&1 &
server=$!
number=
read -r -t 30 number <"$dir/number"
case "$number" in
    '' | *[!0-9]*)
        echo "FAIL: Xvfb did not start:" >&2
        sed 's/^/  Xvfb: /' "$dir/xvfb.log" >&2
        exit 1
        ;;
esac
xauth -q -f "$auth" add ":$number" . "$cookie" || { echo "FAIL: xauth could not write $auth" >&2; exit 1; }
DISPLAY=:$number XAUTHORITY=$auth "$@"
