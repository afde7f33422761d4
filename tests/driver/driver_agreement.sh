#!/usr/bin/env bash
# One host's build of the headless driver against the native one: each
# script runs through both, on standard input, each build in a fresh folder
# of its own, and every file they leave must be the same bytes, line ends
# included: standard output, standard error with the exit code, the shot
# frames, the mixed sound and the game's two files.
#   driver_agreement.sh [--passes N] [--start-tick T] [--highscore-holds TEXT]
#                       REFERENCE_DRIVER SCRIPT... -- DRIVER_COMMAND...
# DRIVER_COMMAND is the driver as it is started: "tools/wine-run.sh PREFIX
# zorva-headless.exe" or "node zorva-headless.js".
# --passes N: each script runs N times in the same folder, so each build
#   also reads the highscore and options files its earlier pass wrote.
# --start-tick T: both drivers start with GetTickCount at T (a clock about
#   to wrap, say).
# --highscore-holds TEXT: the reference run's highscore file must hold
#   TEXT, so a script that never reached the list cannot agree by accident.
set -euo pipefail
passes=1
flags=()
holds=
while [ $# -gt 0 ]; do
  case "$1" in
    --passes) passes=$2; shift 2 ;;
    --start-tick) flags=(--start-tick "$2"); shift 2 ;;
    --highscore-holds) holds=$2; shift 2 ;;
    *) break ;;
  esac
done
[ $# -ge 3 ] || { echo "usage: $0 [OPTIONS] REFERENCE_DRIVER SCRIPT... -- DRIVER_COMMAND..." >&2; exit 2; }
reference=$(realpath "$1")
shift
scripts=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  scripts+=("$(realpath "$1")")
  shift
done
[ "${1:-}" = -- ] && shift
[ ${#scripts[@]} -ge 1 ] && [ $# -ge 1 ] || { echo "$0: needs scripts and a driver command" >&2; exit 2; }
# The drivers run in folders of their own: paths become absolute.
driver=()
for word in "$@"; do
  if [ -e "$word" ]; then driver+=("$(realpath "$word")"); else driver+=("$word"); fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # DIR SCRIPT PASS COMMAND...
  local dir=$1 script=$2 pass=$3
  shift 3
  mkdir -p "$dir"
  ( cd "$dir" && set +e
    "$@" "${flags[@]}" --audio-out "audio-$pass.wav" < "$script" > "out-$pass.jsonl" 2> "err-$pass.txt"
    echo "exit $?" >> "err-$pass.txt" )
}

status=0
for script in "${scripts[@]}"; do
  name=$(basename "$script" .txt)
  for pass in $(seq "$passes"); do
    run "$work/reference/$name" "$script" "$pass" "$reference"
    run "$work/host/$name" "$script" "$pass" "${driver[@]}"
  done
  for side in reference host; do
    if ! grep -qx "exit 0" "$work/$side/$name/err-1.txt" || [ ! -s "$work/$side/$name/out-1.jsonl" ]; then
      echo "$name: the $side driver failed or printed nothing:" >&2
      head -c 600 "$work/$side/$name/err-1.txt" >&2
      status=1
    fi
  done
  if [ -n "$holds" ] && ! grep -aq "$holds" "$work/reference/$name/ZORVA Highscore" 2>/dev/null; then
    echo "$name: the round did not reach the highscore list ($holds)" >&2
    status=1
  fi
  if diff -r "$work/reference/$name" "$work/host/$name" > "$work/diff-$name.txt"; then
    echo "$name: all $(ls "$work/reference/$name" | wc -l) files agree"
  else
    echo "$name: the drivers disagree:" >&2
    diff -rq "$work/reference/$name" "$work/host/$name" | sed "s|$work/||g" >&2 || true
    grep -am4 '^[<>]' "$work/diff-$name.txt" | cut -c1-300 >&2
    status=1
  fi
done
exit $status
