#!/usr/bin/env bash
# Formats the tracked C and C++ files with the project's .clang-format.
#   tools/format.sh            rewrites every file that differs
#   tools/format.sh --check    changes nothing; names each file that differs
#                              and exits 1 if there is one
#   tools/format.sh [--check] FILE...   only those files
# Needs clang-format 14 (Debian 12's; tools/deps.sh checks installs it):
# other versions lay out some lines differently, so the check would
# disagree between machines. Not formatted: generated files (sim/trig_table.cpp, written by
# tools/trig/make_trig_table.cpp).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi

bash tools/deps.sh checks
tool=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null &&
     "$candidate" --version | grep -q 'version 14\.'; then
    tool=$candidate
    break
  fi
done
if [ -z "$tool" ]; then
  echo "format.sh: clang-format 14 is needed (apt-get install clang-format-14)" >&2
  exit 2
fi

generated='^sim/trig_table\.cpp$'
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | grep -Ev "$generated")
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ $check -eq 0 ]; then
  printf '%s\0' "${files[@]}" | xargs -0 "$tool" -i --style=file
  exit 0
fi

# --dry-run names each file it would change in a "code should be
# clang-formatted" warning; collect the names.
out=$(printf '%s\0' "${files[@]}" | xargs -0 "$tool" --dry-run --style=file 2>&1 || true)
differ=$(printf '%s\n' "$out" | sed -n -E 's/^([^:]+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*/\1/p' | sort -u)
other=$(printf '%s\n' "$out" | grep -E '(^|: )error:' | grep -v 'code should be clang-formatted' || true)
if [ -n "$other" ]; then
  printf '%s\n' "$other" >&2
  exit 2
fi
if [ -n "$differ" ]; then
  printf '%s\n' "$differ" | sed 's/^/format.sh: not formatted: /' >&2
  echo "format.sh: $(printf '%s\n' "$differ" | wc -l) files differ; tools/format.sh rewrites them" >&2
  exit 1
fi
echo "format.sh: every file is formatted"
