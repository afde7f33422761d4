#!/usr/bin/env bash
# The Windows headless driver under Wine against the Linux one: each script
# of scripts/ runs through both in a fresh folder, and every file they leave
# (JSON lines, shot frames, mixed audio, the two game files, standard error
# with the exit code) must be the same bytes, line ends included.
#   driver_agreement.sh LINUX_DRIVER WINE_RUN WINE_PREFIX WINDOWS_DRIVER
set -euo pipefail
linux=$(realpath "$1")
wine_run=$(realpath "$2")
prefix=$3
windows=$(realpath "$4")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # name, folder, driver command...
  local name=$1 dir=$2
  shift 2
  local extra=()
  [ "$name" = wrap ] && extra=(--start-tick 4294900000)
  mkdir -p "$dir"
  (cd "$dir" && "$@" "${extra[@]}" --audio-out audio.wav "$here/scripts/$name.txt" \
      >out.jsonl 2>err.txt; echo "rc=$?" >>err.txt)
}

status=0
for name in full_round flood wrap; do
  run "$name" "$work/linux/$name" "$linux"
  run "$name" "$work/windows/$name" "$wine_run" "$prefix" "$windows"
  for side in linux windows; do
    if ! grep -qx "rc=0" "$work/$side/$name/err.txt" || [ ! -s "$work/$side/$name/out.jsonl" ]; then
      echo "$name: the $side driver failed or printed nothing" >&2
      status=1
    fi
  done
  files=$(cd "$work/linux/$name" && ls | wc -l)
  if diff -r "$work/linux/$name" "$work/windows/$name"; then
    echo "$name: all $files files agree"
  else
    echo "$name: the drivers disagree" >&2
    status=1
  fi
done
exit $status
