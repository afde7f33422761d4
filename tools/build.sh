#!/usr/bin/env bash
# Configures and builds everything into build/ (or $ZORVA_BUILD_DIR). Uses
# ccache when it is installed, so unchanged files compile only once.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_BUILD_DIR:-$top/build}
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$top
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
cmake --build "$build" -j "$(nproc)"
