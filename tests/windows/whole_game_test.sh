#!/usr/bin/env bash
# A whole game in the real 64-bit game under Wine on a virtual display,
# driven by X input tools: the intro, START, a round of shots and reloads
# over the launch area, the name WINPLAY, the list, F12. The session's
# recording must hold the saved table and verify in the Windows headless
# driver: the same highscore list, the player's files untouched.
#   whole_game_test.sh [--save-recording FILE] ZORVA_EXE HEADLESS_EXE WINE_RUN WINE_PREFIX
# --save-recording copies the verified recording to FILE when its round has
# a hit (how tests/driver/recordings/windows_whole_game.rec is made).
# Exit code 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
save=
if [ "${1:-}" = --save-recording ]; then
  save=$(realpath -m "$2")
  shift 2
fi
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
# The round: volleys of five shots over the launch area, each followed by
# five reloads, one xdotool run a volley, for the round's 110 counted
# seconds.
n=0
while [ "$(game_ms "$rec")" -lt $((round_start + 110000)) ]; do
  [ $n -lt 5000 ] || fail "the round did not end"
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
  volley=()
  for _ in 1 2 3 4 5; do
    volley+=(mousemove $((272 + (n * 37) % 98)) $((180 + (n * 53) % 260)) click 1 sleep 0.06)
    n=$((n + 1))
  done
  for _ in 1 2 3 4 5; do volley+=(click 3 sleep 0.03); done
  xdotool "${volley[@]}"
done
# The name entry, the list and F12.
wait_game_state "$rec" 2 120
xdotool type --delay 100 "WINPLAY"
xdotool key Return
wait_game_state "$rec" 1 30
xdotool key F12
wait_game_end 10
[ "$game_code" -eq 0 ] || fail "exit code $game_code"
echo "shots: $n"

grep -q WINPLAY "ZORVA Highscore" || fail "the new row was not saved"
grep -q '^wrote .* ZORVA Highscore$' "$rec" || fail "the recording holds no saved highscore table"
before=$(md5sum "ZORVA Highscore" "ZORVA Optionen")
verify_recording WINPLAY
[ "$(md5sum "ZORVA Highscore" "ZORVA Optionen")" = "$before" ] || fail "the replay touched the player's files"
if [ -n "$save" ]; then
  # The first row's kills: a kept take must have a hit.
  kills=$(od -An -tu4 -j200 -N4 "ZORVA Highscore" | tr -d ' ')
  [ "$kills" -gt 0 ] || fail "the round had no hit: play it again"
  cp "$rec" "$save" || fail "cannot save the recording to $save"
  echo "saved the recording ($kills kills) to $save"
fi
echo "PASS: a whole game recorded and verified"
