#!/usr/bin/env bash
# tools/check-paths.py on a small repository made here: each kind of name it
# must report, and each it must leave alone, with the exact report expected.
#   check_paths_test.sh PATH/TO/check-paths.py
set -euo pipefail
checker=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
python=${PYTHON:-python3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
git init -q .
mkdir -p app tests/e2e tools assets
echo '// b' >app/b.h
printf '/root/\nbuild*/\n' >.gitignore
: >assets/x.bmp
: >tests/e2e/t.cpp

cat >README.md <<'MD'
The game starts in `app/a.cpp`; see app/b.h, `app/gone.cpp` and gone.cpp.
Pictures are `assets/*.bmp`, sounds `assets/*.wav`; a test folder is `tests/<folder>`.
Outputs: build/app/zorva.cpp, root/app.cpp; https://example.com/app/web.cpp;
a placeholder FILE.wav, a variable $build/app/none.cpp, a system <SDL2/SDL.h>.
Folders: tests/e2e/ and app, then tests/nothing.
MD
cat >app/a.cpp <<'CPP'
// Uses app/b.h and app/missing.h.
const char* s = "app/instring.h // app/notcomment.h";
/* a block
   naming app/old.cpp */
int x;  // trailing: tools/run.sh, tools/absent.sh
CPP
cat >tools/run.sh <<'SH'
#!/bin/sh
# runs app/nothing.sh
echo "# app/quoted.h" ${#x}
cat <<'TEXT'
# app/heredoc.h is data
TEXT
# after it: app/after.h
SH
cat >tools/gen.py <<'PY'
"""Writes app/absent.py."""
x = "#app/nope.py"  # and app/b.h
PY
cat >CMakeLists.txt <<'CM'
# the app library: app/cm.cpp
CM
git add -A

expected='CMakeLists.txt:1: app/cm.cpp
README.md:1: app/gone.cpp
README.md:1: gone.cpp
README.md:2: assets/*.wav
README.md:5: tests/nothing
app/a.cpp:1: app/missing.h
app/a.cpp:4: app/old.cpp
app/a.cpp:5: tools/absent.sh
tools/gen.py:1: app/absent.py
tools/run.sh:2: app/nothing.sh
tools/run.sh:7: app/after.h'
status=0
actual=$("$python" "$checker" "$work") || status=$?
if [ "$actual" != "$expected" ]; then
  echo "check-paths reported:"
  echo "$actual"
  echo "expected:"
  echo "$expected"
  exit 1
fi
[ $status -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }

# With the stale names gone it passes.
git rm -q -f CMakeLists.txt tools/run.sh tools/gen.py app/a.cpp
printf 'See `app/b.h` and `assets/*.bmp`.\n' >README.md
git add -A
"$python" "$checker" "$work" || { echo "a clean tree fails"; exit 1; }
echo "check_paths_test: passed"
