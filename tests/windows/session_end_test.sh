#!/usr/bin/env bash
# The real 64-bit game under Wine on a virtual display, ended by the end of
# the Windows session: a round is played (START, the round to its end, the
# name WINTEST, Enter), then Wine ends its session (wineboot --end-session
# sends WM_QUERYENDSESSION and WM_ENDSESSION to every window). The new row
# and the options must be saved, and the session's recording, in
# recordings\ beside the game's files, must hold them and verify in the
# Windows headless driver.
#   session_end_test.sh ZORVA_EXE HEADLESS_EXE WINE_RUN WINE_PREFIX
# Exit code 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
game=$(realpath "$1")
driver=$(realpath "$2")
wine_run=$(realpath "$3")
prefix=$(realpath -m "$4")
source "$(dirname "$0")/wine_display_lib.sh"
require_tools Xvfb xdotool xwininfo

make_work_folder
start_display 640x480
mkdir -p "$work/game"
cd "$work/game"
start_game
wait_game_window
wait_session_recording
start_round
# The 110 counted seconds of the round, then the name entry.
wait_game_ms "$rec" $((round_start + 110000)) 240
wait_game_state "$rec" 2 120
# An inactive game runs no frames, so its round would not have ended.
! grep -q '^activate 0' "$rec" || fail "the game was made inactive: $(grep -n '^activate' "$rec" | tr '\n' ' ')"
xdotool type --delay 100 "WINTEST"
xdotool key Return
wait_game_state "$rec" 1 30  # the list, the new row in it
[ ! -e "ZORVA Highscore" ] || fail "the highscore file was saved before the end"

"$wine_run" "$prefix" wineboot --end-session >/dev/null 2>&1 || true
for _ in $(seq 100); do grep -q WINTEST "ZORVA Highscore" 2>/dev/null && break; sleep 0.1; done
grep -q WINTEST "ZORVA Highscore" 2>/dev/null ||
  fail "the new row was not saved at the session's end (files: $(ls -A | tr '\n' ' ');" \
    "game running: $(kill -0 "$game_pid" 2>/dev/null && echo yes || echo no);" \
    "last lines recorded: $(tail -4 "$rec" | cut -c1-60 | tr '\n' '|'))"
options=$(od -An -tx1 "ZORVA Optionen" | tr -d ' \n')
[ "$options" = 01000000 ] || fail "options file holds $options"
# The game ends as after F12, unless Wine ended it first.
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill "$game_pid" 2>/dev/null || true
game_pid=

grep -q '^wrote .* ZORVA Highscore' "$rec" || fail "the recording does not hold the saved table"
verify_recording WINTEST
echo "PASS: the row, the options and the recording saved at the session's end"
