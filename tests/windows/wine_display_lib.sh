# Shared by the scripts that run the real 64-bit zorva under Wine on a
# virtual display: sourced, never run. The caller sets $wine_run (the path
# of tools/wine-run.sh) and $prefix (the Wine prefix) before it calls these.
# The game's standard output and error go to $work/stdout and $work/stderr.

# Fails the test with a reason and the game's standard error.
fail() {
  echo "FAIL: $*" >&2
  [ -n "${work:-}" ] && [ -f "$work/stderr" ] && sed 's/^/  zorva: /' "$work/stderr" >&2
  exit 1
}

# Ends the test as skipped (77) unless every tool named is installed.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is missing"; exit 77; }
  done
}

# Makes the test's folder, $work. At exit the game and the display end and
# the folder is removed (kept when ZORVA_KEEP_WORK is set, and named).
game_pid=
xvfb_pid=
make_work_folder() {
  work=$(mktemp -d)
  trap wine_test_cleanup EXIT
}
wine_test_cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  # The session ends before its display does: a desktop left behind on a
  # display that is gone would be the desktop of the next test's game.
  end_wine_session
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  if [ -n "${ZORVA_KEEP_WORK:-}" ]; then
    echo "kept: $work" >&2
  else
    rm -rf "$work"
  fi
  return 0
}

# Ends every process of the prefix's Wine session and waits for its server
# to go.
end_wine_session() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix timeout 30 wineserver -w 2>/dev/null || true
  return 0
}

# Starts a display of its own, of the size given (WIDTHxHEIGHT), and a new
# Wine session on it: $DISPLAY names it from here on.
start_display() {
  # A session left by a test before, its desktop on a display now gone,
  # could own this test's windows: this test starts a session of its own.
  end_wine_session
  local n display=
  for n in $(seq 70 99); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
  done
  [ -n "$display" ] || fail "no free display number"
  Xvfb "$display" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=$display
  for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
  xwininfo -root >/dev/null 2>&1 || fail "Xvfb did not start on $display"
  # The session and its desktop come up before the game does, so the
  # game's window is the first one to be shown on this display.
  "$wine_run" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || true
}

# Starts the game in the current folder with the arguments given, in the
# background ($game_pid).
start_game() {
  "$wine_run" "$prefix" "$game" "$@" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
}

# Waits until the game's window is up: $window is its X window id,
# $window_size its size and place ("640x480+0+0").
wait_game_window() {
  window=
  local line
  for _ in $(seq 300); do
    # A window may go while the tree is read: xwininfo then fails once.
    line=$(xwininfo -root -tree 2>/dev/null | awk '/"-- ZORVA --"/ {print $1, $(NF-1); exit}') || true
    [ -n "$line" ] && break
    sleep 0.1
  done
  [ -n "$line" ] || fail "no game window"
  window=${line%% *}
  window_size=${line#* }
  # The X input focus on the game's window, as a window manager gives it
  # to the window it maps: Wine then keeps the game the active program.
  xdotool windowfocus "$window" 2>/dev/null || true
}

# Waits up to $1 seconds for the game to end; then $game_code is its exit
# code and $game_pid empty. Fails when it is still running.
wait_game_end() {
  for _ in $(seq $(($1 * 10))); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "the game still runs $1 s later"
  game_code=0
  wait "$game_pid" || game_code=$?
  game_pid=
}

# Milliseconds of the game's own clock since its first frame, read from the
# recording $1 as it grows: waits follow the game, not the machine's load.
# The first frame's line holds its clock reading, each later frame line
# ("+DELTA [DX DY] [*COUNT]") the milliseconds since the one before.
game_ms() {
  awk '/^frame /{seen=1; total=0; next}
       /^\+/{n=1; if ($NF ~ /^\*/) n=substr($NF,2); total+=substr($1,2)*n}
       END{printf "%d\n", seen ? total % 4294967296 : 0}' "$1"
}

# Waits until the game's clock in recording $1 reaches $2 ms, for at most
# $3 seconds.
wait_game_ms() {
  local end=$((SECONDS + $3))
  until [ "$(game_ms "$1")" -ge "$2" ]; do
    [ "$SECONDS" -lt "$end" ] || fail "the game's clock did not reach $2 ms"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 0.2
  done
}

# The game's state as its recording $1 so far replays to in the Windows
# headless driver ($driver): the driver's state line, as JSON. The waits
# that need the game's screen (the menu, the round, the name entry) ask
# this rather than the clock: under load a frame may come more than a
# second after the one before, and the game's one-second clock then counts
# one second for it, so its rounds and intro last longer than the clock
# says.
game_state() {
  # The line being written may be incomplete: it is left out.
  sed '$d' "$1" >"$work/partial.rec"
  (cd "$work" && "$wine_run" "$prefix" "$driver" --replay partial.rec 2>/dev/null) |
    tr -d '\r' | grep '^{"tick":' || true
}

# Waits until the recording $1 replays to the game state $2 (app/game_flow.h:
# 0 a round, 1 the list, 2 the name entry, 3 the menu), for at most $3
# seconds. Leaves the state line in $state_line.
wait_game_state() {
  local end=$((SECONDS + $3))
  state_line=
  until [[ $state_line == *"\"state\":$2,"* ]]; do
    [ "$SECONDS" -lt "$end" ] || fail "the game did not reach state $2 in $3 s: ${state_line:-no state}"
    kill -0 "$game_pid" 2>/dev/null || fail "the game ended"
    sleep 1
    state_line=$(game_state "$1")
  done
}

# Waits for the running game's recording, the one file in recordings\ of
# the current folder (it comes once the game is up), and leaves its path
# in $rec.
wait_session_recording() {
  for _ in $(seq 100); do ls recordings/*.rec >/dev/null 2>&1 && break; sleep 0.1; done
  local recs=(recordings/*.rec)
  [ ${#recs[@]} -eq 1 ] && [ -f "${recs[0]}" ] || fail "no recording in recordings\\: $(ls -A)"
  rec=${recs[0]}
}

# From the intro to a round in the recorded game $rec: waits for the menu
# (after the nine seconds of the intro), clicks START at $1 $2 on the
# screen (the game's own 320 405 where the window is the screen), and
# waits for the round after its lead-in. Leaves the game's clock then in
# $round_start.
start_round() {
  wait_game_state "$rec" 3 90
  xdotool mousemove "${1:-320}" "${2:-405}" click 1
  wait_game_state "$rec" 0 30
  round_start=$(game_ms "$rec")
}

# Verifies the recording $rec (relative to $work/game) in the Windows
# headless driver and checks that the replayed list holds the name $1.
verify_recording() {
  local out
  out=$(cd "$work" && "$wine_run" "$prefix" "$driver" --verify "game/$rec" 2>"$work/verify.err" |
    tr -d '\r') || { cat "$work/verify.err" >&2; fail "the recording does not verify"; }
  echo "$out" | tail -2
  echo "$out" | grep -q '"verify":true' || fail "no verify line"
  echo "$out" | grep '"highscore"' | grep -q "\"name\":\"$1\"" || fail "$1 is not in the replayed list"
}
