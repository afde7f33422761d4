#!/usr/bin/env bash
# Installs what the board needs, builds zorva-board and zorva-headless, and
# starts a local board on 127.0.0.1:8090 with its SQLite file in
# board-data/ (or $ZORVA_BOARD_DATA). Extra arguments go to zorva-board.
#   bash tools/board.sh [--max-submissions-per-minute N] ...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_BUILD_DIR:-$top/build}
data=${ZORVA_BOARD_DATA:-$top/board-data}

say() { echo "board.sh: $*"; }

say "checking the Debian packages the board needs"
"$top/tools/deps.sh" board
if [ -f "$build/CMakeCache.txt" ]; then
  "$top/tools/build.sh" --configure-only -DZORVA_BUILD_BOARD=ON
else
  "$top/tools/build.sh" --configure-only -DZORVA_BUILD_BOARD=ON -DZORVA_BUILD_TESTS=OFF \
    -DZORVA_BUILD_BENCH=OFF
fi
say "building zorva-board and zorva-headless"
cmake --build "$build" --target zorva-board zorva-headless -j "$(nproc)"
mkdir -p "$data"
say "starting the board on http://127.0.0.1:8090/ (Ctrl+C ends it)"
exec "$build/zorva-board" --listen 127.0.0.1:8090 --database "sqlite:$data/zorva-board.sqlite" "$@"
