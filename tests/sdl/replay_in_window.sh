#!/bin/bash
# Watching a recording in the real zorva's window under a virtual display:
# a recording made by the headless driver (the intro, START, shots into the
# round, F12) plays at its recorded pace and ends with the files the
# recorded game wrote; Escape stops a replay at once; a broken recording is
# refused with its line. The player's own files are never touched and the
# replay's scratch folder is removed.
#   replay_in_window.sh PATH_TO_ZORVA PATH_TO_ZORVA_HEADLESS
# Exit 77 (skipped) when the virtual display's tools are not installed.
set -u
exe=$(realpath "$1")
driver=$(realpath "$2")
title="-- ZORVA --"

source "$(dirname "$0")/display_test_lib.sh"

# The player's folder: files of their own that a replay must leave alone.
player_files() { md5sum "ZORVA Highscore" "ZORVA Optionen"; }
scratch_empty() { [ -z "$(ls -A "$work/tmp")" ]; }

if [ "${3:-}" = inner ]; then
    work=$4
    cd "$work/player" || exit 1
    before=$(player_files)

    # 1. Played through: the recorded pace and the recorded files.
    start=$(date +%s%N)
    TMPDIR=$work/tmp SDL_AUDIODRIVER=dummy timeout 120 "$exe" --replay ../game.rec \
        >"$work/stdout" 2>"$work/stderr"
    code=$?
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    [ $code -eq 0 ] || fail "replay exit code $code"
    grep -q '"verify":true' "$work/stdout" || fail "the replay did not write the recorded files: $(cat "$work/stdout")"
    [ "$elapsed_ms" -ge "$(cat ../paced_ms)" ] ||
        fail "played in $elapsed_ms ms, faster than the recorded $(cat ../paced_ms) ms"
    [ "$(player_files)" = "$before" ] || fail "the replay touched the player's files"
    [ ! -e recordings ] || fail "a replay was recorded"
    scratch_empty || fail "scratch folder left: $(ls "$work/tmp")"
    echo "ok: played through in $elapsed_ms ms (recorded pace $(cat ../paced_ms) ms)"

    # 2. Escape stops it long before its end, and nothing is verified.
    TMPDIR=$work/tmp SDL_AUDIODRIVER=dummy "$exe" --replay ../game.rec \
        >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT
    wait_for 30 xwininfo -name "$title" || fail "no window"
    sleep 2
    xdotool key Escape
    wait_for 5 bash -c "! kill -0 $pid" || fail "still running 5 s after Escape"
    wait "$pid"; code=$?
    [ $code -eq 0 ] || fail "exit code $code after Escape"
    ! grep -q '"verify"' "$work/stdout" || fail "a stopped replay reported a verification"
    [ "$(player_files)" = "$before" ] || fail "the stopped replay touched the player's files"
    scratch_empty || fail "scratch folder left after Escape: $(ls "$work/tmp")"
    echo "ok: Escape stopped the replay"
    exit 0
fi

require_display_tools
make_work_folder
mkdir -p "$work/player" "$work/tmp" "$work/make"

# The recording: the intro to the menu, START, the lead-in, shots into the
# launches, F12 in the round; some twenty seconds of the game's clock.
cd "$work/make"
{
    echo "frames 700"
    echo "click 320 405"
    echo "frames 200"
    for i in $(seq 0 11); do echo "click $((280 + i * 7)) $((300 - i * 9))"; echo "frames 25"; done
    echo "key 123"
} >game.txt
"$driver" --record ../game.rec game.txt >/dev/null 2>&1 || fail "the driver could not record the game"
# The pace the window must keep at least: the frames' recorded gaps, a long
# gap counted as the second the replay shows of it.
# Each frame line after the first ("+DELTA [DX DY] [*COUNT]") holds COUNT
# gaps of DELTA milliseconds.
awk '/^\+/{ n = 1; if ($NF ~ /^\*/) n = substr($NF, 2); gap = substr($1, 2) + 0
            if (gap > 1000) gap = 1000; sum += gap * n } END { print sum + 0 }' ../game.rec >../paced_ms

# The player's own files, which differ from the recorded ones.
printf 'player table' >"$work/player/ZORVA Highscore"
printf '\002\000\000\000' >"$work/player/ZORVA Optionen"

on_own_display 640x480x24 bash "$0" "$exe" "$driver" inner "$work" || exit 1

# 3. A broken recording is refused before anything starts, naming its line.
cd "$work/player"
sed '3s/.*/frame twelve/' ../game.rec >../broken.rec
TMPDIR=$work/tmp "$exe" --replay ../broken.rec >/dev/null 2>"$work/stderr"; code=$?
[ $code -eq 2 ] || fail "a broken recording gave exit code $code"
grep -q 'broken.rec: line 3:' "$work/stderr" || fail "no line named: $(cat "$work/stderr")"
TMPDIR=$work/tmp "$exe" --replay ../missing.rec >/dev/null 2>"$work/stderr"; code=$?
[ $code -eq 2 ] && grep -q 'cannot read' "$work/stderr" || fail "a missing recording gave exit code $code"
scratch_empty || fail "scratch folder left by a refused recording"
echo "ok: broken and missing recordings refused"
