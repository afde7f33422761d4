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
# With ZORVA_TEST_CLOCK_RATE set (hosts/sdl/test_clock.h) the game runs on
# the test clock, and the pauses between shots shrink with it.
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
# Whether the recording so far replays to the game state $1 (app/game_flow.h:
# 0 a round, 1 the list, 2 the name entry, 3 the menu). The screens are
# waited for this way, not by the clock: under load a frame may come more
# than a second after the one before, the game's one-second clock counts
# one second for it, and the intro and the round last longer than the
# clock says.
state_is() {
    local rec
    rec=$(ls recordings/*.rec 2>/dev/null | head -1)
    [ -n "$rec" ] || return 1
    mkdir -p "$work/state"
    sed '$d' "$rec" >"$work/state/partial.rec"  # the last line may be half written
    (cd "$work/state" && "$driver" --replay partial.rec 2>/dev/null) | grep -q "^{\"tick\":.*\"state\":$1,"
}

if [ "${3:-}" = inner ]; then
    work=$4
    cd "$work" || exit 1
    SDL_AUDIODRIVER=dummy "$exe" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT
    wait_for 30 xwininfo -name "$title" || fail "no window"
    # The intro takes nine seconds of the game's clock; the menu follows.
    wait_for 90 state_is 3 || fail "the intro did not end"
    xdotool mousemove 320 405 click 1
    # The lead-in (two or three seconds), then the round: volleys of five
    # shots over the launch area, each followed by five reloads, for the
    # round's 110 counted seconds.
    wait_for 30 state_is 0 || fail "no round"
    start=$(game_ms)
    shot_pause=$(game_seconds 0.06)
    reload_pause=$(game_seconds 0.03)
    n=0
    while ! game_at_least $((start + 110000)); do
        [ $n -lt 5000 ] || fail "the round did not end"
        # A volley of five shots and five reloads in one xdotool run.
        volley=()
        for _ in 1 2 3 4 5; do
            volley+=(mousemove $((270 + (n * 37) % 100)) $((200 + (n * 53) % 220)) click 1 sleep "$shot_pause")
            n=$((n + 1))
        done
        for _ in 1 2 3 4 5; do volley+=(click 3 sleep "$reload_pause"); done
        xdotool "${volley[@]}"
    done
    # The name entry, then the list.
    wait_for 120 state_is 2 || fail "no name entry"
    xdotool type --delay 80 "XTESTER"
    xdotool key Return
    wait_for 30 state_is 1 || fail "no list after the name"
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
on_own_display 640x480x24 bash "$0" "$exe" "$driver" inner "$work" || exit 1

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
    # The first row's kills: a kept take must have a hit.
    kills=$(od -An -tu4 -j200 -N4 "ZORVA Highscore" | tr -d ' ')
    [ "$kills" -gt 0 ] || fail "the round had no hit: play it again"
    cp "${recs[0]}" "$save" || fail "cannot save the recording to $save"
    echo "saved the recording to $save"
fi
echo "ok: recorded $frames frames; the replay verified"
