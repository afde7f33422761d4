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
for tool in Xvfb xdotool xwininfo import compare convert; do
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
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of its own: 1280 x 960 holds the screen twice over, so a shot
# scaled down by half is the game's frame pixel for pixel.
display=
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=:$n; break; fi
done
[ -n "$display" ] || fail "no free display number"
Xvfb "$display" -screen 0 1280x960x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
for _ in $(seq 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# The Wine prefix is made on this display, so Wine reads its size from it.
mkdir -p "$work/game"
"$wine_run" "$prefix" cmd /c exit 0 >/dev/null 2>&1 || true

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
"$wine_run" "$prefix" "$game" >"$work/game.log" 2>&1 &
game_pid=$!

size=
for _ in $(seq 300); do
  size=$(xwininfo -root -tree | awk '/"-- ZORVA --"/ {print $(NF-1); exit}')
  [ -n "$size" ] && break
  sleep 0.1
done
[ -n "$size" ] || fail "no game window"
echo "window: $size"
[ "${size%%+*}" = 1280x960 ] || fail "the window does not cover the screen: $size"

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
sleep 12  # the intro takes nine seconds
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
for _ in $(seq 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "F12 did not end the game"
code=0
wait "$game_pid" || code=$?
game_pid=
[ "$code" -eq 0 ] || fail "exit code $code"
options=$(od -An -tx1 "ZORVA Optionen" | tr -d ' \n')
echo "options file: $options"
[ "$options" = 01000000 ] || fail "options file holds $options"
echo "PASS"
