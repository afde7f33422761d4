#!/usr/bin/env bash
# Installs what the board needs, builds zorva-board and zorva-headless, and
# starts a local board on 127.0.0.1:8090 with its SQLite file in
# board-data/ (or $ZORVA_BOARD_DATA). It also builds the browser version
# (tools/build-web.sh) and has the board serve it under /play/ with
# --play-dir dist/web (or $ZORVA_WEB_DIST/web), so the board's Watch links
# play; when that build fails, or with ZORVA_BOARD_WEB=0, the board starts
# without it. Extra arguments go to zorva-board.
#   bash tools/board.sh [--max-submissions-per-minute N] [--play-dir FOLDER] ...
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

play=()
if [[ " $* " == *" --play-dir "* ]]; then
  say "serving the browser build from the --play-dir given"
elif [ "${ZORVA_BOARD_WEB:-1}" = 0 ]; then
  say "ZORVA_BOARD_WEB=0: no browser build, watching in the browser is not available"
elif say "building the browser version for /play/" && bash "$top/tools/build-web.sh"; then
  play=(--play-dir "${ZORVA_WEB_DIST:-$top/dist}/web")
else
  say "the browser build failed: the board starts without /play/ (watching is not available)"
fi

mkdir -p "$data"
say "starting the board on http://127.0.0.1:8090/ (Ctrl+C ends it)"
exec "$build/zorva-board" --listen 127.0.0.1:8090 --database "sqlite:$data/zorva-board.sqlite" \
  "${play[@]}" "$@"
