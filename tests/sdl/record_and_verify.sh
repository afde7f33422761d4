#!/bin/bash
# Plays a whole game in the real zorva under a virtual display, driven by
# X input tools: the intro, START, a round of shots and reloads around the
# launch area, the name entry, the list, F12. The session's recording must
# then verify in the headless driver: the same highscore row and files.
#   record_and_verify.sh PATH_TO_ZORVA PATH_TO_ZORVA_HEADLESS
# Exit 77 (skipped) when the virtual display's tools are not installed.
set -u
exe=$1
driver=$2
title="-- ZORVA --"

fail() { echo "FAIL: $*" >&2; [ -f "$work/stderr" ] && sed 's/^/  zorva: /' "$work/stderr" >&2; exit 1; }

# Waits until the command succeeds, at most $1 seconds.
wait_for() {
    local deadline=$((SECONDS + $1)); shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.2
    done
}

if [ "${3:-}" = inner ]; then
    work=$4
    cd "$work" || exit 1
    SDL_AUDIODRIVER=dummy "$exe" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT
    wait_for 30 xwininfo -name "$title" || fail "no window"
    # The intro takes nine seconds; the menu follows.
    sleep 11
    xdotool mousemove 320 405 click 1
    # The lead-in, then the round: shots over the launch area, each fifth
    # followed by five reloads, until the round is over (110 s).
    sleep 2.5
    end=$((SECONDS + 114))
    n=0
    while [ $SECONDS -lt $end ]; do
        x=$((270 + (n * 37) % 100)); y=$((200 + (n * 53) % 220))
        xdotool mousemove $x $y click 1
        n=$((n + 1))
        if [ $((n % 5)) -eq 0 ]; then
            for _ in 1 2 3 4 5; do xdotool click 3; sleep 0.05; done
        fi
        sleep 0.15
    done
    # The name entry.
    sleep 1
    xdotool type --delay 80 "XTESTER"
    xdotool key Return
    sleep 2
    xdotool key F12
    wait_for 10 bash -c "! kill -0 $pid" || fail "still running after F12"
    wait "$pid"; code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    exit 0
fi

for tool in xvfb-run xauth xwininfo xdotool; do
    command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
[ -n "${ZORVA_KEEP_WORK:-}" ] || trap 'rm -rf "$work"' EXIT
xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" bash "$0" "$exe" "$driver" inner "$work" || exit 1

cd "$work"
recs=(recordings/*.rec)
[ ${#recs[@]} -eq 1 ] && [ -f "${recs[0]}" ] || fail "expected one recording, found: ${recs[*]}"
grep -q '^wrote .* ZORVA Highscore$' "${recs[0]}" || fail "the recording holds no saved highscore table"
before=$(md5sum "ZORVA Highscore" "ZORVA Optionen")
out=$("$driver" --verify "${recs[0]}" 2>"$work/verify.err"); code=$?
echo "$out" | tail -3
[ $code -eq 0 ] || { cat "$work/verify.err" >&2; fail "verify exit code $code"; }
echo "$out" | grep -q '"verify":true' || fail "no verify line"
echo "$out" | grep '"highscore"' | grep -q '"name":"XTESTER"' || fail "the name is not in the replayed list"
# The replay played in a folder of its own: the player's files are as the
# game left them.
[ "$(md5sum "ZORVA Highscore" "ZORVA Optionen")" = "$before" ] || fail "the replay touched the player's files"
frames=$(grep -c '^frame ' "${recs[0]}")
echo "ok: recorded $frames frames; the replay verified"
