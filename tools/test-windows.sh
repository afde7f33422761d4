#!/usr/bin/env bash
# Builds the Windows executables and the 64-bit test programs
# (tools/build-windows.sh --tests) and runs them under Wine through CTest:
# the unit and end-to-end tests, the Windows headless driver against the
# Linux one on whole scripts, and the real game on a virtual display.
# The Linux driver comes from the Linux build ($ZORVA_BUILD_DIR or build/),
# which is made first where it is missing. The 32-bit executable is built
# and checked but not run: this kernel cannot run 32-bit programs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
linux_build=${ZORVA_BUILD_DIR:-$top/build}
win64=${ZORVA_WIN_BUILD_PREFIX:-$top/build-win}64

bash "$top/tools/build-windows.sh" --tests
reference=$linux_build/zorva-headless
if [ ! -x "$reference" ]; then
  bash "$top/tools/deps.sh"
  ZORVA_BUILD_DIR=$linux_build bash "$top/tools/build.sh" >/dev/null
fi
cmake -S "$top" -B "$win64" -DZORVA_REFERENCE_DRIVER="$reference" >/dev/null
cd "$win64"
ctest --output-on-failure -j "$(nproc)"
