#!/usr/bin/env bash
# Holds two builds of zorva-headless to the same bytes: the long driver
# scripts pinned in tests/driver/golden.txt (their JSON, mixed sound and
# shot frames) and --replay, --verify and --prove of every kept recording
# in tests/driver/recordings. Only the replaying build's own name may
# differ, so it is masked. For a change that must not change behaviour
# (moving files, renaming), run it on a build from before and one from after.
#   tools/compare-builds.sh BUILD_DIR_BEFORE BUILD_DIR_AFTER
# Exit 0 when every output is the same, 1 when one differs (named).
set -u
[ $# -eq 2 ] || { echo "usage: $0 BUILD_DIR_BEFORE BUILD_DIR_AFTER" >&2; exit 2; }
top=$(cd "$(dirname "$0")/.." && pwd)
builds=("$(realpath "$1")" "$(realpath "$2")")
for b in "${builds[@]}"; do
  [ -x "$b/zorva-headless" ] || { echo "no zorva-headless in $b" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
differs=0

# Runs the driver of each build in a folder of its own: run NAME ARGS...
run() {
  local name=$1 side
  shift
  for side in 0 1; do
    mkdir -p "$work/$name.$side"
    (cd "$work/$name.$side" && "${builds[$side]}/zorva-headless" "$@" >out 2>err
     echo "exit $?" >>err)
    # The replaying build names itself in a warning and in a proof.
    sed -i -e 's/replayed with "[^"]*"/replayed with BUILD/' \
      -e 's/"replayed_by":"[^"]*"/"replayed_by":BUILD/' "$work/$name.$side/out" "$work/$name.$side/err"
  done
  if diff -r "$work/$name.0" "$work/$name.1" >/dev/null; then
    echo "same    $name: $(ls "$work/$name.0" | wc -l) files, $(cat "$work/$name.0"/* | wc -c) bytes"
  else
    echo "DIFFERS $name"
    differs=1
  fi
}

scripts=(
  "full_round tests/windows/scripts/full_round.txt"
  "flood tests/windows/scripts/flood.txt"
  "wrap tests/windows/scripts/wrap.txt --start-tick 4294900000"
  "web_round tests/web/round.txt"
  "screens tests/driver/scripts/screens.txt"
  "drops_paused tests/driver/scripts/drops_paused.txt --frame-ms 200"
  "full_round_no_sound tests/windows/scripts/full_round.txt --no-sound"
)
for s in "${scripts[@]}"; do
  read -r name script options <<<"$s"
  # shellcheck disable=SC2086 # the options are words
  run "$name" $options --audio-out audio.wav "$top/$script"
done
for rec in "$top"/tests/driver/recordings/*.rec; do
  for mode in replay verify prove; do
    run "$(basename "$rec" .rec).$mode" "--$mode" "$rec"
  done
done
exit $differs
