#!/usr/bin/env bash
# Builds ZORVA for Windows with mingw-w64: the 32-bit (PE32) and the 64-bit
# (PE32+) game, each a single executable with the pictures, sounds and
# runtime inside, packed as dist/zorva-win32.zip and dist/zorva-win64.zip,
# and the 64-bit headless driver as dist/windows/zorva-headless.exe.
# Warnings in the project's own code are errors (ZORVA_WERROR).
# Installs what is missing (mingw-w64, Wine, zip) through tools/deps.sh.
# Build folders: build-win32/ and build-win64/ (or $ZORVA_WIN_BUILD_PREFIX-*).
#   tools/build-windows.sh [--tests]   --tests also builds the 64-bit tests
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
prefix=${ZORVA_WIN_BUILD_PREFIX:-$top/build-win}
dist=$top/dist
with_tests=OFF
[ "${1:-}" = --tests ] && with_tests=ON

bash "$top/tools/deps.sh" windows

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$top
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

build() {  # arch, bits, tests ON/OFF
  local arch=$1 bits=$2 tests=$3
  cmake -S "$top" -B "$prefix$bits" -DCMAKE_TOOLCHAIN_FILE="$top/cmake/toolchains/mingw-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVA_BUILD_TESTS="$tests" -DZORVA_WERROR=ON \
    "${launcher[@]}" >/dev/null
  local targets=(--target zorva zorva-headless)
  [ "$tests" = ON ] && targets=()
  cmake --build "$prefix$bits" "${targets[@]}" -j "$(nproc)"
}
build i686 32 OFF
build x86_64 64 "$with_tests"

# What the executables may import: system DLLs only, nothing to ship beside.
system_dlls='^(kernel32|user32|gdi32|winmm|dwmapi|msvcrt|advapi32|shell32|ole32)\.dll$'
check() {  # exe, expected `file` text, objdump of its target
  local exe=$1 kind=$2 objdump=$3
  file -b "$exe" | grep -q "^$kind" || { echo "$exe: not $kind: $(file -b "$exe")" >&2; exit 1; }
  local dll
  for dll in $("$objdump" -p "$exe" | awk '/DLL Name:/ {print tolower($3)}'); do
    [[ $dll =~ $system_dlls ]] || { echo "$exe imports $dll" >&2; exit 1; }
  done
}
check "${prefix}32/zorva.exe" "PE32 executable (GUI) Intel 80386" i686-w64-mingw32-objdump
check "${prefix}64/zorva.exe" "PE32+ executable (GUI) x86-64" x86_64-w64-mingw32-objdump
check "${prefix}64/zorva-headless.exe" "PE32+ executable (console) x86-64" \
  x86_64-w64-mingw32-objdump

rm -rf "$dist/zorva-win32.zip" "$dist/zorva-win64.zip" "$dist/windows"
mkdir -p "$dist/windows"
pack() {  # bits, build folder, strip tool
  local bits=$1 from=$2 strip=$3
  local stage
  stage=$(mktemp -d)
  "$strip" -o "$stage/zorva.exe" "$from/zorva.exe"
  sed "s/@BITS@/$bits/" "$top/tools/windows/README.txt" | sed 's/$/\r/' >"$stage/README.txt"
  (cd "$stage" && zip -q -X "$dist/zorva-win$bits.zip" zorva.exe README.txt)
  rm -rf "$stage"
}
pack 32 "${prefix}32" i686-w64-mingw32-strip
pack 64 "${prefix}64" x86_64-w64-mingw32-strip
cp "${prefix}64/zorva-headless.exe" "$dist/windows/zorva-headless.exe"
ls -l "$dist"/zorva-win*.zip "$dist/windows/zorva-headless.exe"
