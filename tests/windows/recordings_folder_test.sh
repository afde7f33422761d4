#!/usr/bin/env bash
# The recordings folder of the real 64-bit game under Wine on a virtual
# display. With nothing in the way, recordings\ holds this session's
# recording once the game is up, and after F12 it holds the options saved
# at the end. With a file named recordings in the game's folder, the game
# plays on all the same, saves its options, leaves the file alone and
# writes one line to standard error.
#   recordings_folder_test.sh ZORVA_EXE WINE_RUN WINE_PREFIX
# Exit code 77 (skipped) when Xvfb or xdotool is missing.
set -euo pipefail
game=$(realpath "$1")
wine_run=$(realpath "$2")
prefix=$(realpath -m "$3")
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
fail() { echo "FAIL: $*" >&2; [ -f "$work/stderr" ] && sed 's/^/  zorva: /' "$work/stderr" >&2; exit 1; }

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

# Runs the game in $1 until its window is up, then ends it with F12.
play_and_end() {
  cd "$1"
  "$wine_run" "$prefix" "$game" >"$work/stdout" 2>"$work/stderr" &
  game_pid=$!
  local up=
  for _ in $(seq 300); do
    xwininfo -root -tree | grep -q '"-- ZORVA --"' && { up=1; break; }
    sleep 0.1
  done
  [ -n "$up" ] || fail "no game window"
  sleep 2
  [ ! -e "ZORVA Optionen" ] || fail "options saved before the end"
  xdotool key F12
  for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game_pid" 2>/dev/null && fail "F12 did not end the game"
  local code=0
  wait "$game_pid" || code=$?
  game_pid=
  [ "$code" -eq 0 ] || fail "exit code $code"
  [ "$(od -An -tx1 "ZORVA Optionen" | tr -d ' \n')" = 01000000 ] || fail "the options were not saved"
}

# 1. Nothing in the way.
mkdir -p "$work/fine"
play_and_end "$work/fine"
recs=(recordings/*.rec)
[ ${#recs[@]} -eq 1 ] && [ -f "${recs[0]}" ] || fail "not one recording: $(ls -A recordings)"
grep -q '^wrote 01000000 ZORVA Optionen' "${recs[0]}" || fail "the recording lacks the options saved"
! grep -q 'not recorded' "$work/stderr" || fail "said it was not recorded"
echo "ok: recorded into recordings\\ ($(wc -c <"${recs[0]}") bytes)"

# 2. A file where the folder should be.
mkdir -p "$work/blocked"
echo "not a folder" >"$work/blocked/recordings"
play_and_end "$work/blocked"
[ "$(cat recordings)" = "not a folder" ] || fail "the file was changed"
# Wine's own sound library speaks on standard error too: the game's lines
# are those that name it.
[ "$(grep -c '^zorva: ' "$work/stderr")" -eq 1 ] &&
  grep -q '^zorva: this session is not recorded' "$work/stderr" || fail "not one line on standard error"
echo "ok: played on without a recording: $(grep '^zorva: ' "$work/stderr")"
echo PASS
