#!/usr/bin/env bash
# Builds the browser version (tools/build-web.sh) and runs its tests: the
# driver built to WebAssembly under node against the native driver, and the
# page in headless Chromium, with a real board where the build has one.
# Installs Chromium with apt-get and the browser remote control
# (playwright-core, a pinned version) with npm when missing.
# Expects the native build of tools/build.sh in build/ (or $ZORVA_BUILD_DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${ZORVA_BUILD_DIR:-$top/build}
web_build=${ZORVA_WEB_BUILD_DIR:-$top/build-web}
dist=${ZORVA_WEB_DIST:-$top/dist}
playwright_version=1.66.0

bash "$top/tools/build-web.sh"

bash "$top/tools/deps.sh" browser
modules=$web_build/node
if [ ! -f "$modules/node_modules/playwright-core/package.json" ] ||
   ! grep -q "\"version\": \"$playwright_version\"" "$modules/node_modules/playwright-core/package.json"; then
  mkdir -p "$modules"
  npm install --prefix "$modules" --no-audit --no-fund --ignore-scripts "playwright-core@$playwright_version"
fi

cmake "$build" -DZORVA_WEB_DIST="$dist" -DZORVA_CHROMIUM="$(command -v chromium)" \
  -DZORVA_NODE_MODULES="$modules/node_modules" >/dev/null
targets=(zorva-headless web_key_map_test)
# The board's browser tests, where the build has the board.
if grep -q '^ZORVA_BUILD_BOARD:BOOL=ON' "$build/CMakeCache.txt"; then
  targets+=(zorva-board)
fi
cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"
cd "$build"
ctest --output-on-failure -R '^web\.|WebKeyMap'
