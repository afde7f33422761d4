#!/usr/bin/env bash
# Configures and builds everything into build/ (or $ZORVA_BUILD_DIR). Uses
# ccache when it is installed, so unchanged files compile only once.
#   tools/build.sh [--configure-only] [CMAKE OPTIONS...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_BUILD_DIR:-$top/build}
configure_only=0
if [ "${1:-}" = "--configure-only" ]; then
  configure_only=1
  shift
fi
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$top
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@"
[ "$configure_only" -eq 1 ] && exit 0
cmake --build "$build" -j "$(nproc)"
