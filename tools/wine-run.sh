#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in the given Wine prefix (made on
# first use), without Wine's debug chatter:
#   tools/wine-run.sh PREFIX PROGRAM.exe [ARGS...]
set -euo pipefail
prefix=$(realpath -m "$1")
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer prompts when the prefix is made.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
export WINELOADER=$wine
mkdir -p "$prefix"
# Tests may start together: one of them makes the prefix, the others wait.
exec 9>"$prefix/.zorva-lock"
flock 9
if [ ! -f "$prefix/system.reg" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || true
  wineserver -w || true
fi
flock -u 9
exec 9>&-
exec "$wine" "$@"
