#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds the game (only the game: the tests
# and benchmarks are built by tools/test.sh) and starts it through its
# launcher, which keeps the highscore and options files in
# ${XDG_DATA_HOME:-~/.local/share}/zorva.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_BUILD_DIR:-$top/build}

say() { echo "play.sh: $*"; }

say "checking the Debian packages the game needs"
"$top/tools/deps.sh" game
if [ -f "$build/CMakeCache.txt" ]; then
  say "configuring the build in $build"
  "$top/tools/build.sh" --configure-only
else
  # A first build leaves out the tests and benchmarks; tools/test.sh adds them.
  say "configuring a new build in $build (game only)"
  "$top/tools/build.sh" --configure-only -DZORVA_BUILD_TESTS=OFF -DZORVA_BUILD_BENCH=OFF
fi
say "building the game"
cmake --build "$build" --target zorva zorva-launcher -j "$(nproc)"
say "starting ZORVA (F12 ends it; Alt+Enter switches between window and full screen)"
exec "$build/zorva-launcher" "$@"
