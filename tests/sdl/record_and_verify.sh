#!/bin/bash
# Plays a whole game in the real zorva under a virtual display, driven by
# X input tools: the intro, START, a round of shots and reloads around the
# launch area, the name entry, the list, F12. The session's recording must
# then verify in the headless driver: the same highscore row and files.
#   record_and_verify.sh [--end-with SIGNAL] [--save-recording FILE] PATH_TO_ZORVA PATH_TO_ZORVA_HEADLESS
# --end-with ends the game with SIGTERM or SIGHUP instead of F12: the new
# row, the options and the recording must be saved all the same.
# --save-recording copies the verified recording to FILE (how the fixture
# tests/driver/recordings/sdl_whole_game.rec is made).
# Exit 77 (skipped) when the virtual display's tools are not installed.
set -u
save=
ending=${ZORVA_TEST_ENDING:-F12}
if [ "${1:-}" = --end-with ]; then
    ending=$2
    shift 2
fi
export ZORVA_TEST_ENDING=$ending
if [ "${1:-}" = --save-recording ]; then
    save=$(realpath -m "$2")
    shift 2
fi
exe=$(realpath "$1")
driver=$(realpath "$2")
title="-- ZORVA --"

source "$(dirname "$0")/display_test_lib.sh"

# Milliseconds of the game's own clock since its first frame, read from the
# recording as it grows: the waits follow the game, not the machine's load.
# The first frame's line holds its clock reading, each later frame line
# ("+DELTA [DX DY] [*COUNT]") the milliseconds since the one before.
game_ms() {
    local rec
    rec=$(ls recordings/*.rec 2>/dev/null | head -1)
    [ -n "$rec" ] || { echo 0; return; }
    awk '/^frame /{seen=1; total=0; next}
         /^\+/{n=1; if ($NF ~ /^\*/) n=substr($NF,2); total+=substr($1,2)*n}
         END{printf "%d\n", seen ? total % 4294967296 : 0}' "$rec"
}
game_at_least() { [ "$(game_ms)" -ge "$1" ]; }

if [ "${3:-}" = inner ]; then
    work=$4
    cd "$work" || exit 1
    SDL_AUDIODRIVER=dummy "$exe" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT
    wait_for 30 xwininfo -name "$title" || fail "no window"
    # The intro takes nine seconds of the game's clock; the menu follows.
    wait_for 60 game_at_least 9800 || fail "the intro did not end"
    xdotool mousemove 320 405 click 1
    start=$(game_ms)
    # The lead-in (two or three seconds), then the round: shots over the
    # launch area, each fifth followed by five reloads. The round's 110
    # seconds are counted by a clock that fires after more than a second,
    # at the first frame after it, so they take up to 114 s.
    wait_for 30 game_at_least $((start + 2500)) || fail "no lead-in"
    n=0
    while ! game_at_least $((start + 3000 + 112000)); do
        [ $n -lt 3000 ] || fail "the round did not end"
        x=$((270 + (n * 37) % 100)); y=$((200 + (n * 53) % 220))
        xdotool mousemove $x $y click 1
        n=$((n + 1))
        if [ $((n % 5)) -eq 0 ]; then
            for _ in 1 2 3 4 5; do xdotool click 3; sleep 0.05; done
        fi
        sleep 0.15
    done
    # The name entry, safely after the round's end.
    wait_for 30 game_at_least $((start + 3000 + 118000)) || fail "the game stopped"
    xdotool type --delay 80 "XTESTER"
    xdotool key Return
    now=$(game_ms)
    wait_for 30 game_at_least $((now + 2000)) || fail "the game stopped"
    if [ "$ZORVA_TEST_ENDING" = F12 ]; then
        xdotool key F12
    else
        kill -"$ZORVA_TEST_ENDING" "$pid"
    fi
    wait_for 10 bash -c "! kill -0 $pid" || fail "still running after $ZORVA_TEST_ENDING"
    wait "$pid"; code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    exit 0
fi

require_display_tools
make_work_folder
xvfb-run -a -s "-screen 0 640x480x24 -nolisten tcp" bash "$0" "$exe" "$driver" inner "$work" || exit 1

cd "$work"
recs=(recordings/*.rec)
[ ${#recs[@]} -eq 1 ] && [ -f "${recs[0]}" ] || fail "expected one recording, found: ${recs[*]}"
grep -q '^wrote .* ZORVA Highscore$' "${recs[0]}" || fail "the recording holds no saved highscore table"
grep -q XTESTER "ZORVA Highscore" || fail "the new row was not saved ($ending)"
before=$(md5sum "ZORVA Highscore" "ZORVA Optionen")
out=$("$driver" --verify "${recs[0]}" 2>"$work/verify.err"); code=$?
echo "$out" | tail -3
[ $code -eq 0 ] || { cat "$work/verify.err" >&2; fail "verify exit code $code"; }
echo "$out" | grep -q '"verify":true' || fail "no verify line"
echo "$out" | grep '"highscore"' | grep -q '"name":"XTESTER"' || fail "the name is not in the replayed list"
# The replay played in a folder of its own: the player's files are as the
# game left them.
[ "$(md5sum "ZORVA Highscore" "ZORVA Optionen")" = "$before" ] || fail "the replay touched the player's files"
frames=$(awk '/^frame /{n++} /^\+/{n += ($NF ~ /^\*/) ? substr($NF, 2) : 1} END{print n + 0}' "${recs[0]}")
if [ -n "$save" ]; then
    cp "${recs[0]}" "$save" || fail "cannot save the recording to $save"
    echo "saved the recording to $save"
fi
echo "ok: recorded $frames frames; the replay verified"
