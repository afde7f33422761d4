#!/usr/bin/env bash
# Watching a recording in the real 64-bit game's window under Wine on a
# virtual display: a recording made by the Windows headless driver (the
# intro, START, shots into the round, F12) plays at its recorded pace and
# ends with the files the recorded game wrote; Escape stops a replay at
# once; a broken recording is refused with its line. The player's own files
# are never touched and a replay is not recorded.
#   replay_in_window_test.sh ZORVA_EXE HEADLESS_EXE WINE_RUN WINE_PREFIX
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

# The recording: the intro to the menu, START, the lead-in, shots into the
# launches, F12 in the round; some twenty seconds of the game's clock.
mkdir -p "$work/make" "$work/player"
cd "$work/make"
{
  echo "frames 700"
  echo "click 320 405"
  echo "frames 200"
  for i in $(seq 0 11); do echo "click $((280 + i * 7)) $((300 - i * 9))"; echo "frames 25"; done
  echo "key 123"
} >game.txt
"$wine_run" "$prefix" "$driver" --record ../game.rec game.txt >/dev/null 2>&1 ||
  fail "the driver could not record the game"
# The pace the window must keep at least: the frames' recorded gaps, a long
# gap counted as the second the replay shows of it.
# Frame lines after the first say "+DELTA [DX DY] [*COUNT]".
paced_ms=$(awk '/^\+/{ gap = substr($1, 2) + 0; if (gap > 1000) gap = 1000; n = 1
                      if ($NF ~ /^\*/) n = substr($NF, 2); sum += gap * n }
                END { print sum + 0 }' ../game.rec)

# The player's own files, which differ from the recorded ones.
cd "$work/player"
printf 'player table' >"ZORVA Highscore"
printf '\002\000\000\000' >"ZORVA Optionen"
before=$(md5sum "ZORVA Highscore" "ZORVA Optionen")

# 1. Played through: the recorded pace and the recorded files.
start=$(date +%s%N)
code=0
timeout 180 "$wine_run" "$prefix" "$game" --replay ../game.rec >"$work/stdout" 2>"$work/stderr" ||
  code=$?
elapsed_ms=$((($(date +%s%N) - start) / 1000000))
[ "$code" -eq 0 ] || fail "replay exit code $code"
grep -q '"verify":true' "$work/stdout" || fail "the replay did not write the recorded files: $(cat "$work/stdout")"
[ "$elapsed_ms" -ge "$paced_ms" ] || fail "played in $elapsed_ms ms, faster than the recorded $paced_ms ms"
[ "$(md5sum "ZORVA Highscore" "ZORVA Optionen")" = "$before" ] || fail "the replay touched the player's files"
[ ! -e recordings ] || fail "a replay was recorded"
echo "ok: played through in $elapsed_ms ms (recorded pace $paced_ms ms)"

# 2. Escape stops it long before its end, and nothing is verified.
start_game --replay ../game.rec
wait_game_window
sleep 3
xdotool key Escape
wait_game_end 10
[ "$game_code" -eq 0 ] || fail "exit code $game_code after Escape"
! grep -q '"verify"' "$work/stdout" || fail "a stopped replay reported a verification"
[ "$(md5sum "ZORVA Highscore" "ZORVA Optionen")" = "$before" ] || fail "the stopped replay touched the player's files"
echo "ok: Escape stopped the replay"

# 3. A broken recording is refused before anything starts, naming its line.
sed '3s/.*/frame twelve/' ../game.rec >../broken.rec
code=0
"$wine_run" "$prefix" "$game" --replay ../broken.rec >/dev/null 2>"$work/stderr" || code=$?
[ "$code" -eq 2 ] || fail "a broken recording gave exit code $code"
grep -q 'line 3:' "$work/stderr" || fail "no line named: $(cat "$work/stderr")"
echo "ok: a broken recording refused"
echo PASS
