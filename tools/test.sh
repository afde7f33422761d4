#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds ZORVA with its tests and benchmarks
# (warnings as errors, as in CI) and runs every test.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_BUILD_DIR:-$top/build}
"$top/tools/deps.sh"
"$top/tools/build.sh" -DZORVA_BUILD_TESTS=ON -DZORVA_BUILD_BENCH=ON -DZORVA_BUILD_BOARD=ON -DZORVA_WERROR=ON
cd "$build"
ctest --output-on-failure -j "$(nproc)"
