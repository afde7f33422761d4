#!/usr/bin/env bash
# Checks the written conventions a script can check (see CONVENTIONS.md):
# the words the project uses for itself, which folder may include which, and
# that every repository path the documents and comments name exists
# (tools/check-paths.py). Exits non-zero and names every offending line.
#   tools/check-conventions.sh           words, layers and paths
#   tools/check-conventions.sh --paths   only the paths (quick, after a move)
#   tools/check-conventions.sh --format  only the code format (tools/format.sh --check)
set -uo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bash tools/deps.sh checks
status=0

fail() {
  echo "check-conventions: $*" >&2
  status=1
}

check_paths() {
  if python3 tools/check-paths.py >&2; then
    return 0
  fi
  fail "paths: the lines above name paths that do not exist"
}

case "${1:-}" in
  --paths)
    check_paths
    [ $status -eq 0 ] && echo "check-conventions: every named path exists"
    exit $status ;;
  --format)
    exec bash tools/format.sh --check ;;
  "") ;;
  *)
    echo "usage: $0 [--paths|--format]" >&2
    exit 2 ;;
esac

# 1. ZORVA is described as itself, and nothing speaks of the document it
# is described in. The patterns are split so that this
# script does not match itself.
# A member of that name in code (a MessagePort's ".port") is not a description.
words='the ori''ginal|(?<![.])\bpor''t(s|ed|ing)?\b|\brebuil''(t|d|ds|ding)\b|\brema''ke(s|d)?\b|\bspecifica''tion'
files=$(git ls-files -- . ':!assets/*.bmp' ':!assets/*.wav' ':!*.png' ':!*.ico')
while IFS= read -r hit; do
  [ -n "$hit" ] && fail "wording: $hit"
done < <(echo "$files" | tr '\n' '\0' | xargs -0 grep -n -i -P -I "$words" -- 2>/dev/null)

# 2. Layers, from the top down: hosts -> app -> the game's modules and
# replay -> platform. A file includes only from its own layer and the
# layers below it that its rule lists; the first matching rule holds.
allowed_for() {
  case "$1" in
    sim/*)                echo "sim" ;;
    store/*)              echo "store platform" ;;
    gfx/*)                echo "gfx platform" ;;
    sound/*)              echo "sound platform" ;;
    replay/*)             echo "replay store platform" ;;
    app/*)                echo "app sim gfx sound store replay platform" ;;
    board/*)              echo "board" ;;
    # A host reaches the game through its one door (app/program.h) and the
    # boundary (platform/host.h, platform/host_keys.h), and records and
    # plays recordings through replay/.
    # The driver (hosts/headless) also prints the game's records
    # (app/state_report.h is its output), sets up faults and acts out
    # scripts over platform/.
    hosts/headless/*)     echo "hosts/headless hosts/*.h app/program.h app/state_report.h replay platform" ;;
    hosts/*/*)            echo "HOST hosts/*.h app/program.h replay platform/host.h platform/host_keys.h" ;;
    hosts/*)              echo "hosts/*.h replay platform/host.h platform/host_keys.h" ;;
    platform/*)           echo "platform" ;;
    *)                    echo "*" ;;
  esac
}

# A host's own folder: only that host, its tests, the benchmarks (SDL,
# headless) and the fuzz targets (headless) include from it.
host_folder_ok() {  # file, included path
  case "$2" in
    hosts/sdl/*)      case "$1" in hosts/sdl/*|tests/sdl/*|bench/*|tools/latency/*) return 0 ;; esac; return 1 ;;
    hosts/headless/*) case "$1" in hosts/headless/*|tests/*|bench/*|fuzz/*) return 0 ;; esac; return 1 ;;
    hosts/windows/*)  case "$1" in hosts/windows/*|tests/windows/*) return 0 ;; esac; return 1 ;;
    hosts/web/*)      case "$1" in hosts/web/*|tests/web/*) return 0 ;; esac; return 1 ;;
    # The game's own Win32 names collide with the system's.
    platform/win32/*) case "$1" in hosts/windows/*) return 1 ;; esac; return 0 ;;
  esac
  return 0
}

while IFS= read -r src; do
  rules=$(allowed_for "$src")
  while IFS=: read -r line inc; do
    [ -z "$inc" ] && continue
    if ! host_folder_ok "$src" "$inc"; then
      fail "layers: $src:$line includes $inc from another host's folder"
      continue
    fi
    [ "$rules" = "*" ] && continue
    ok=0
    for r in $rules; do
      if [ "$r" = HOST ]; then
        r=$(echo "$src" | cut -d/ -f1-2)
      fi
      case "$r" in
        *'*'*) case "$inc" in $r) ok=1; break ;; esac ;;
        *) case "$inc" in "$r"|"$r"/*) ok=1; break ;; esac ;;
      esac
    done
    [ $ok -eq 1 ] || fail "layers: $src:$line includes $inc (allowed: $rules)"
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' "$src" |
           sed -E 's/^([0-9]+):.*"([^"]+)"/\1:\2/')
  # System headers of a host belong to that host's folder.
  while IFS=: read -r line inc; do
    [ -z "$inc" ] && continue
    case "$inc" in
      SDL*|SDL2/*) case "$src" in hosts/sdl/*|tests/sdl/*|bench/*|tools/latency/*) ;; *) fail "layers: $src:$line includes <$inc> outside hosts/sdl" ;; esac ;;
      windows.h|mmsystem.h|dwmapi.h|shellscalingapi.h)
                   case "$src" in hosts/windows/*|platform/files/windows_*|tests/windows/*) ;; *) fail "layers: $src:$line includes <$inc> outside hosts/windows and the Windows file calls" ;; esac ;;
      emscripten*) case "$src" in hosts/web/*|tests/web/*) ;; *) fail "layers: $src:$line includes <$inc> outside hosts/web" ;; esac ;;
    esac
  done < <(grep -n -o -E '^[[:space:]]*#[[:space:]]*include[[:space:]]+<[^>]+>' "$src" |
           sed -E 's/^([0-9]+):.*<([^>]+)>/\1:\2/')
done < <(git ls-files -- '*.cpp' '*.h' '*.c' '*.cc')

# 2b. The operating system is the hosts' and the base's business: the game's
# modules, the app and replay/ test for none (no _WIN32, __linux__,
# __unix__, __APPLE__ or __EMSCRIPTEN__); what differs by system is a call
# into platform/ (its file services, platform/files/folder_files.h).
os_words='_WIN32|_WIN64|__linux|__unix|__APPLE__|__EMSCRIPTEN__|__MINGW'
while IFS= read -r hit; do
  [ -n "$hit" ] && fail "systems: $hit tests for an operating system outside hosts/ and platform/"
done < <(git ls-files -- 'app/*' 'sim/*' 'gfx/*' 'sound/*' 'store/*' 'replay/*' |
         grep -E '\.(cpp|h|c|cc)$' | tr '\n' '\0' |
         xargs -0 grep -n -E "^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*($os_words)" -- 2>/dev/null)

# 3. Every repository path named in a document or a comment exists.
check_paths

if [ $status -eq 0 ]; then
  echo "check-conventions: words, layers and paths are clean"
fi
exit $status
