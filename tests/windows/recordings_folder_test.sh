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
source "$(dirname "$0")/wine_display_lib.sh"
require_tools Xvfb xdotool xwininfo

make_work_folder
start_display 640x480

# Runs the game in $1 until its window is up, then ends it with F12.
play_and_end() {
  cd "$1"
  start_game
  wait_game_window
  sleep 2
  [ ! -e "ZORVA Optionen" ] || fail "options saved before the end"
  xdotool key F12
  wait_game_end 10
  [ "$game_code" -eq 0 ] || fail "exit code $game_code"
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
