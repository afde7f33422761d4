#!/usr/bin/env bash
# Builds ZORVA for the browser: dist/web/ (index.html, zorva.js, zorva.wasm
# with every picture and sound inside, the web app manifest, its icons made
# from the game's icon by tools/web-icons.py, and the service worker that
# keeps the page offline) and the headless driver for node,
# dist/web-driver/zorva-headless.js. Installs Emscripten and node through
# apt-get when they are missing. Warnings in the project's own code are
# errors (ZORVA_WERROR). Serve the page with:
#   node tools/serve-web.mjs        (then open http://localhost:8080/)
#
#   tools/build-web.sh --stamp DIR  only writes DIR/service_worker.js for
#                                   the page's files in DIR as they are
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

# The page's files the service worker keeps, beside it in dist/web.
page_files=(index.html zorva.js zorva.wasm manifest.webmanifest icon-192.png icon-512.png)

# The service worker for the page's files in $1: its cache is named by
# their content hash, so a new build is a new worker and a new cache.
stamp() {
  local dir=$1 hash list=
  hash=$(cd "$dir" && sha256sum "${page_files[@]}" | sha256sum | cut -c1-16)
  for f in "${page_files[@]}"; do list+="${list:+, }'$f'"; done
  sed -e "s/@ZORVA_BUILD@/$hash/" -e "s/@ZORVA_FILES@/[$list]/" \
    "$top/hosts/web/service_worker.js" >"$dir/service_worker.js"
  echo "service worker of build $hash"
}

if [ "${1:-}" = "--stamp" ]; then
  stamp "$2"
  exit 0
fi
build=${ZORVA_WEB_BUILD_DIR:-$top/build-web}
dist=${ZORVA_WEB_DIST:-$top/dist}
budget=300000  # bytes, the whole page gzipped

bash "$top/tools/deps.sh" web

# Emscripten's JavaScript optimiser needs Debian's acorn module, which a node
# not from Debian does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR=$top
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DZORVA_BUILD_SDL=OFF -DZORVA_BUILD_TESTS=OFF -DZORVA_BUILD_BENCH=OFF -DZORVA_WERROR=ON \
  "${launcher[@]}" >/dev/null
cmake --build "$build" --target zorva-web zorva-headless -j "$(nproc)"

rm -rf "$dist/web" "$dist/web-driver"
mkdir -p "$dist/web" "$dist/web-driver"
cp "$top/web/index.html" "$top/web/manifest.webmanifest" "$build/zorva.js" "$build/zorva.wasm" "$dist/web/"
python3 "$top/tools/web-icons.py" "$dist/web"
stamp "$dist/web"
cp "$build/zorva-headless.js" "$build/zorva-headless.wasm" "$dist/web-driver/"

size=0
for f in "$dist/web"/*; do
  size=$((size + $(gzip -9c "$f" | wc -c)))
done
echo "dist/web: $size bytes gzipped (budget $budget)"
if [ "$size" -gt "$budget" ]; then
  echo "dist/web is over its budget" >&2
  exit 1
fi
