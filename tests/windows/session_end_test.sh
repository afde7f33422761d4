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
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [ -f "$work/game.log" ] && sed 's/^/  zorva: /' "$work/game.log" >&2; exit 1; }

# A Wine session left by a test before (its desktop on a display now
# gone) would take this test's windows: wait until it has ended.
WINEPREFIX=$prefix timeout 30 wineserver -w 2>/dev/null || true

display=
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
"$wine_run" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || true

mkdir -p "$work/game"
cd "$work/game"
"$wine_run" "$prefix" "$game" >"$work/game.log" 2>&1 &
game_pid=$!

window=
for _ in $(seq 300); do
  window=$(xwininfo -root -tree | awk '/"-- ZORVA --"/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no game window"
# The recording's file comes once the game is up.
for _ in $(seq 100); do ls recordings/*.rec >/dev/null 2>&1 && break; sleep 0.1; done
recs=(recordings/*.rec)
[ ${#recs[@]} -eq 1 ] && [ -f "${recs[0]}" ] || fail "no recording in recordings\\: $(ls -A)"

# Milliseconds of the game's own clock since its first frame, read from the
# recording as it grows: the waits follow the game, not the machine's load.
# The first frame's line holds its clock reading, each later frame line
# ("+DELTA [DX DY] [*COUNT]") the milliseconds since the one before.
game_ms() {
  awk '/^frame /{seen=1; total=0; next}
       /^\+/{n=1; if ($NF ~ /^\*/) n=substr($NF,2); total+=substr($1,2)*n}
       END{printf "%d\n", seen ? total % 4294967296 : 0}' "${recs[0]}"
}
wait_game() {  # until the game's clock reaches $1 ms, for at most $2 s
  local end=$((SECONDS + $2))
  until [ "$(game_ms)" -ge "$1" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the game's clock did not reach $1 ms"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.2
  done
}
wait_game 9800 60  # the intro takes nine seconds
xdotool mousemove 320 405 click 1  # START
start=$(game_ms)
# The lead-in and the 110-second round (up to 114 s), then the name entry.
wait_game $((start + 3000 + 118000)) 240
xdotool type --delay 100 "WINTEST"
xdotool key Return
sleep 3
[ ! -e "ZORVA Highscore" ] || fail "the highscore file was saved before the end"

"$wine_run" "$prefix" wineboot --end-session >/dev/null 2>&1 || true
for _ in $(seq 100); do grep -q WINTEST "ZORVA Highscore" 2>/dev/null && break; sleep 0.1; done
grep -q WINTEST "ZORVA Highscore" 2>/dev/null ||
  fail "the new row was not saved at the session's end (files: $(ls -A | tr '\n' ' ');" \
    "game running: $(kill -0 "$game_pid" 2>/dev/null && echo yes || echo no);" \
    "last lines recorded: $(tail -4 "${recs[0]}" | cut -c1-60 | tr '\n' '|'))"
options=$(od -An -tx1 "ZORVA Optionen" | tr -d ' \n')
[ "$options" = 01000000 ] || fail "options file holds $options"
# The game ends as after F12, unless Wine ended it first.
for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill "$game_pid" 2>/dev/null || true
game_pid=

grep -q '^wrote .* ZORVA Highscore' "${recs[0]}" || fail "the recording does not hold the saved table"
out=$(cd "$work" && "$wine_run" "$prefix" "$driver" --verify "game/${recs[0]}" 2>"$work/verify.err") ||
  { cat "$work/verify.err" >&2; fail "the recording does not verify"; }
echo "$out" | tail -2
echo "$out" | grep -q '"verify":true' || fail "no verify line"
echo "$out" | grep '"highscore"' | grep -q '"name":"WINTEST"' || fail "WINTEST is not in the replayed list"
echo "PASS: the row, the options and the recording saved at the session's end"
