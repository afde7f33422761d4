#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if any is
# missing. Needs root (or sudo) only when something has to be installed.
#   tools/deps.sh          everything: the game, the tests, packaging, fuzzing
#   tools/deps.sh game     only what building the game needs
#   tools/deps.sh windows  the Windows cross build, its tests under Wine
#   tools/deps.sh web      the browser build (Emscripten, node)
#   tools/deps.sh browser  the browser tests (Chromium, npm)
#   tools/deps.sh checks   the convention and format checks (python3, clang-format 14)
#   tools/deps.sh board    the board of proven scores (libmicrohttpd, SQLite, libpq)
# A node or npm that did not come from Debian serves as well as Debian's.
set -euo pipefail

game=(build-essential cmake pkg-config libsdl2-dev libcurl4-openssl-dev)
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  xvfb xauth x11-utils xdotool libgl1-mesa-dri xfonts-base
  desktop-file-utils appstream lintian
  clang libclang-rt-14-dev
  libcpp-httplib-dev libmicrohttpd-dev libsqlite3-dev libpq-dev zlib1g-dev libssl-dev postgresql-15
  openssl sqlite3 systemd
)
board=(build-essential cmake pkg-config libsdl2-dev libcurl4-openssl-dev nlohmann-json3-dev
  libmicrohttpd-dev libsqlite3-dev libpq-dev zlib1g-dev libssl-dev)
windows=(
  cmake make python3 zip file
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  wine wine64 googletest nlohmann-json3-dev
  xvfb xauth x11-utils xdotool imagemagick
)

web=(emscripten nodejs gzip)
browser=(chromium npm)
checks=(python3 clang-format-14)

case "${1:-all}" in
  game) packages=("${game[@]}") ;;
  windows) packages=("${windows[@]}") ;;
  web) packages=("${web[@]}") ;;
  browser) packages=("${browser[@]}") ;;
  checks) packages=("${checks[@]}") ;;
  board) packages=("${board[@]}") ;;
  all) packages=("${game[@]}" "${tests[@]}" "${checks[@]}") ;;
  *) echo "usage: $0 [game|windows|web|browser|checks|board|all]" >&2; exit 2 ;;
esac

# The command that a package stands for where one from elsewhere will do.
command_of() {
  case "$1" in
    nodejs) echo node ;;
    npm) echo npm ;;
  esac
}

missing=()
for p in "${packages[@]}"; do
  cmd=$(command_of "$p")
  [ -n "$cmd" ] && command -v "$cmd" >/dev/null && continue
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
