#!/usr/bin/env bash
# The real 64-bit game under Wine on a virtual display: the window comes up
# over the whole screen, the menu after the intro and a round after a click
# on START show the same pixels as the headless driver's frames (bar the
# mouse pointer and moving figures), F12 ends the game with exit code 0 and
# the options file 01 00 00 00. No sound device here: the game runs silent.
#   smoke_test.sh ZORVA_EXE HEADLESS_EXE WINE_RUN WINE_PREFIX [SHOTS_DIR]
# Exit code 77 (skipped) when Xvfb, xdotool or ImageMagick is missing.
set -euo pipefail
game=$(realpath "$1")
driver=$(realpath "$2")
wine_run=$(realpath "$3")
prefix=$(realpath -m "$4")
shots=${5:-}
source "$(dirname "$0")/wine_display_lib.sh"
require_tools Xvfb xdotool xwininfo import compare convert

make_work_folder
# A display of its own: 1280 x 960 holds the screen twice over, so a shot
# scaled down by half is the game's frame pixel for pixel. The Wine prefix
# is made on this display when it is new, so Wine reads its size from it.
start_display 1280x960
mkdir -p "$work/game"

# The frames to compare with, from the headless driver.
cat >"$work/reference.txt" <<'SCRIPT'
frames 700
shot menu.bmp
move 320 405
click 320 405
frames 190
shot round.bmp
SCRIPT
(cd "$work" && "$wine_run" "$prefix" "$driver" --no-sound reference.txt >/dev/null 2>&1) ||
  fail "the headless driver failed"

cd "$work/game"
start_game
wait_game_window
echo "window: $window_size"
[ "${window_size%%+*}" = 1280x960 ] || fail "the window does not cover the screen: $window_size"

shot() {  # name: the screen, and the screen scaled down to the game's pixels
  import -window root "$work/$1.png"
  convert "$work/$1.png" -sample 50% "$work/$1-640.png"
  [ -z "$shots" ] || { mkdir -p "$shots"; cp "$work/$1.png" "$shots/$1.png"; }
}
differing() {  # picture, picture: how many pixels differ
  compare -metric AE "$1" "$2" null: 2>&1 || true
}

sleep 2
shot intro
# The intro takes nine seconds, longer when frames come late.
wait_session_recording
wait_game_state "$rec" 3 90
sleep 1
shot menu
menu_diff=$(differing "$work/menu-640.png" "$work/menu.bmp")
echo "menu: $menu_diff of 307200 pixels differ from the driver's menu"
[ "$menu_diff" -lt 3000 ] || fail "the screen does not show the menu"

xdotool mousemove 640 810 click 1  # START, at (320, 405) on the game's screen
sleep 3
shot round
round_diff=$(differing "$work/round-640.png" "$work/round.bmp")
left_menu=$(differing "$work/round-640.png" "$work/menu.bmp")
echo "round: $round_diff pixels differ from the driver's round, $left_menu from the menu"
[ "$round_diff" -lt 15000 ] || fail "the screen does not show a round"
[ "$left_menu" -gt 30000 ] || fail "the menu is still shown"

xdotool key F12
wait_game_end 20
[ "$game_code" -eq 0 ] || fail "exit code $game_code"
options=$(od -An -tx1 "ZORVA Optionen" | tr -d ' \n')
echo "options file: $options"
[ "$options" = 01000000 ] || fail "options file holds $options"
echo "PASS"
