#!/usr/bin/env bash
# Plays the same scripts through the native headless driver and through the
# driver built to WebAssembly under node, each in a fresh directory, and
# requires every output to be byte-identical: standard output and error, the
# exit code, the shot frames, the mixed audio and the files the game leaves.
# The second pass runs in the same directories, so each build also reads the
# highscore and options files its first pass wrote.
# usage: driver_agreement.sh NATIVE_DRIVER WASM_DRIVER.js [NODE]
set -euo pipefail
native=$(realpath "$1")
wasm=$(realpath "$2")
node=${3:-node}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run DIR PASS ARGS... (the script comes on standard input)
  local dir=$1 pass=$2; shift 2
  mkdir -p "$dir"
  ( cd "$dir" && set +e
    "$@" --audio-out "audio-$pass.wav" < "$here/round.txt" > "out-$pass.jsonl" 2> "err-$pass.txt"
    echo "exit $?" >> "err-$pass.txt" )
}

status=0
for variant in plain wrap; do
  flags=()
  [ $variant = wrap ] && flags=(--start-tick 4294900000)
  for pass in 1 2; do
    run "$work/native-$variant" $pass "$native" "${flags[@]}"
    run "$work/wasm-$variant" $pass "$node" "$wasm" "${flags[@]}"
  done
  if ! grep -aq "WASM PROBE" "$work/native-$variant/ZORVA Highscore"; then
    echo "$variant: the round did not reach the highscore list"; status=1
  fi
  if diff -r "$work/native-$variant" "$work/wasm-$variant" > "$work/diff-$variant.txt"; then
    echo "$variant: $(ls "$work/native-$variant" | wc -l) files identical"
  else
    echo "$variant: the builds differ:"
    diff -rq "$work/native-$variant" "$work/wasm-$variant" | sed "s|$work/||g" || true
    grep -m4 '^[<>]' "$work/diff-$variant.txt" | cut -c1-300
    status=1
  fi
done
exit $status
