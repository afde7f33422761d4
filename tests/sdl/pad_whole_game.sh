#!/bin/bash
# Runs pad_whole_game (a whole game played by SDL's virtual controller in
# the real SDL host) on a virtual display of its own, then verifies its
# recording in the headless driver: the name picked with the controller is
# in the replayed list, and the replay writes what the game wrote.
#   pad_whole_game.sh PATH_TO_PAD_WHOLE_GAME PATH_TO_ZORVA_HEADLESS
# Exit 77 (skipped) when the virtual display's tools are not installed.
set -u
exe=$(realpath "$1")
driver=$(realpath "$2")

source "$(dirname "$0")/display_test_lib.sh"

if [ "${3:-}" = inner ]; then
    work=$4
    cd "$work" || exit 1
    SDL_AUDIODRIVER=dummy timeout 300 "$exe" >"$work/stdout" 2>"$work/stderr"
    code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    exit 0
fi

require_display_tools
make_work_folder
on_own_display 640x480x24 bash "$0" "$exe" "$driver" inner "$work" || exit 1

cd "$work"
recs=(recordings/*.rec)
[ ${#recs[@]} -eq 1 ] && [ -f "${recs[0]}" ] || fail "expected one recording, found: ${recs[*]}"
out=$("$driver" --verify "${recs[0]}" 2>"$work/verify.err"); code=$?
echo "$out" | tail -3
[ $code -eq 0 ] || { cat "$work/verify.err" >&2; fail "verify exit code $code"; }
echo "$out" | grep -q '"verify":true' || fail "no verify line"
echo "$out" | grep '"highscore"' | grep -q '"name":"B9"' || fail "the picked name is not in the replayed list"
shots=$(grep -c '^press ' "${recs[0]}")
reloads=$(grep -c '^rpress ' "${recs[0]}")
[ "$shots" -ge 200 ] && [ "$reloads" -ge 50 ] || fail "too few presses recorded: $shots shots, $reloads reloads"
echo "ok: the controller's game verified; $(grep -c '^frame ' "${recs[0]}") frames, $shots shots, $reloads reloads"
