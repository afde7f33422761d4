#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds ZORVA and starts it. The game keeps
# its highscore and options files in the directory it is started from.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/deps.sh"
"$top/tools/build.sh"
exec "${ZORVA_BUILD_DIR:-$top/build}/zorva"
