#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (warnings as errors), replays every committed seed, then fuzzes each
# target for a bounded time. New inputs go to a scratch folder, never into
# fuzz/corpus/; an input that crashes is kept in build-fuzz/crashes/ and
# ends the run with a failure.
#   tools/fuzz.sh [SECONDS PER TARGET (default 60)] [TARGET...]
# Build folder: build-fuzz/ (or $ZORVA_FUZZ_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_FUZZ_BUILD_DIR:-$top/build-fuzz}
seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(picture wave highscore options recording replay)

"$top/tools/deps.sh"
for tool in clang clang++; do
  command -v $tool >/dev/null || { echo "fuzz.sh: $tool is needed (tools/deps.sh installs it)" >&2; exit 1; }
done
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$top
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
echo "fuzz.sh: building the fuzz targets in $build"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZORVA_FUZZ=ON -DZORVA_SANITIZE=ON -DZORVA_BUILD_SDL=OFF -DZORVA_BUILD_TESTS=OFF \
  -DZORVA_BUILD_BENCH=OFF -DZORVA_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]/%/_fuzz}"

# The targets work in a scratch folder; in memory when there is one, so the
# saves' flushes cost nothing.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
crashes=$build/crashes
mkdir -p "$crashes"
status=0
for t in "${targets[@]}"; do
  exe=$build/fuzz/${t}_fuzz
  seeds=$top/fuzz/corpus/$t
  echo "fuzz.sh: $t: replaying $(ls "$seeds" | wc -l) seeds"
  if ! "$exe" -runs=0 "$seeds" >"$build/$t-replay.log" 2>&1; then
    tail -40 "$build/$t-replay.log" >&2
    echo "fuzz.sh: $t: a seed fails" >&2
    status=1
    continue
  fi
  echo "fuzz.sh: $t: fuzzing for $seconds s"
  scratch=$(mktemp -d)
  if ! "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$crashes/$t-" "$scratch" "$seeds" >"$build/$t-fuzz.log" 2>&1; then
    tail -60 "$build/$t-fuzz.log" >&2
    echo "fuzz.sh: $t: found a failing input, kept in $crashes" >&2
    status=1
  fi
  grep -E "^#[0-9]+.*(DONE|pulse)" "$build/$t-fuzz.log" | tail -1 | sed "s/^/fuzz.sh: $t: /"
  grep -E "stat::number_of_executed_units|stat::new_units_added" "$build/$t-fuzz.log" | sed "s/^/fuzz.sh: $t: /"
  rm -rf "$scratch"
done
exit $status
