#!/bin/bash
# Makes the Debian package with CPack, checks it with lintian, unpacks it
# into a scratch root with dpkg -x, checks its file list, runs
# desktop-file-validate and appstreamcli validate on the desktop entry and
# the metainfo, and starts the unpacked launcher to see the game run in the
# player's data folder.
#   deb_package_test.sh BUILD_DIR
# Exit 77 (skipped) when a tool it needs is not installed.
set -u
build=$1
for tool in cpack dpkg dpkg-deb lintian desktop-file-validate appstreamcli; do
    command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
deadline=${ZORVA_TEST_DEADLINE:-60}
. "$(dirname "$0")/package_lib.sh"

make_deb "$build/CPackConfig.cmake" -G DEB
# The package carries no lintian-overrides file: every remark it had was
# fixed (the changelog, the copyright file, the launcher in /usr/games for
# the games section, stripped programs, the manual page, the compiler's
# notes stripped, the hardened build). Run as root, as in CI, lintian also
# says that root is not recommended: no finding.
check_lintian
unpack_deb "./usr/games/zorva
./usr/libexec/zorva/zorva
./usr/share/applications/org.zorva.zorva.desktop
./usr/share/doc/zorva/changelog.gz
./usr/share/doc/zorva/copyright
./usr/share/icons/hicolor/128x128/apps/org.zorva.zorva.png
./usr/share/icons/hicolor/32x32/apps/org.zorva.zorva.png
./usr/share/icons/hicolor/64x64/apps/org.zorva.zorva.png
./usr/share/man/man6/zorva.6.gz
./usr/share/metainfo/org.zorva.zorva.metainfo.xml"
for exe in usr/games/zorva usr/libexec/zorva/zorva; do
    [ -x "$root/$exe" ] || fail "$exe is not executable"
done
# The manual page describes every option the game program's usage names
# (an option it does not know prints the usage).
page=$(zcat "$root/usr/share/man/man6/zorva.6.gz") || fail "the manual page is not gzip"
options=$("$root/usr/libexec/zorva/zorva" --usage 2>&1 | grep -o -- '--[a-z-]*')
[ -n "$options" ] || fail "the game program's usage names no options"
for option in $options; do
    echo "$page" | grep -qF -- "${option//-/\\-}" ||
        fail "the manual page does not describe $option"
done
echo "manual page: describes $(echo "$options" | tr '\n' ' ')"

desktop=$root/usr/share/applications/org.zorva.zorva.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate has remarks: $out"
echo "desktop-file-validate: no remarks"
out=$(appstreamcli validate --no-net --explain "$root/usr/share/metainfo/org.zorva.zorva.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
echo "appstreamcli validate: $out"

# Runs the unpacked launcher with the given environment until the game is up
# in `want` (its working folder), then stops it and checks that its files
# went there.
run_launcher() {
    local want=$1
    shift
    env -u XDG_DATA_HOME "$@" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        "$root/usr/games/zorva" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    local end=$((SECONDS + deadline))
    # The launcher replaces itself with the game: the same process ends up
    # running the unpacked game in the data folder.
    # Its sound thread shows that its start-up got past the window and the
    # display, so that it is ready to take the signal.
    until [ "$(readlink /proc/$pid/exe 2>/dev/null)" = "$root/usr/libexec/zorva/zorva" ] &&
          [ "$(readlink /proc/$pid/cwd 2>/dev/null)" = "$want" ] &&
          [ "$(ls /proc/$pid/task 2>/dev/null | wc -l)" -ge 2 ]; do
        kill -0 "$pid" 2>/dev/null || { cat "$work/stderr" >&2; fail "launcher ended early"; }
        [ "$SECONDS" -lt "$end" ] || fail "game not running in $want within $deadline s" \
            "(exe $(readlink /proc/$pid/exe), cwd $(readlink /proc/$pid/cwd))"
        sleep 0.1
    done
    kill -TERM "$pid"
    wait "$pid"
    local code=$?
    pid=
    [ "$code" -eq 0 ] || { cat "$work/stderr" >&2; fail "game exit code $code"; }
    [ -f "$want/ZORVA Optionen" ] || fail "no options file in $want"
    echo "launcher: game ran in $want, options saved there"
}
mkdir -p "$work/home"
run_launcher "$work/home/.local/share/zorva" HOME="$work/home"
run_launcher "$work/xdg/zorva" HOME="$work/home" XDG_DATA_HOME="$work/xdg"
# A relative XDG_DATA_HOME is no base folder: the default is used.
run_launcher "$work/home/.local/share/zorva" HOME="$work/home" XDG_DATA_HOME=relative/dir
# Without HOME or XDG_DATA_HOME the launcher refuses with a reason (on
# standard error; without a display there is no message box to wait for).
out=$(env -u HOME -u XDG_DATA_HOME -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/games/zorva" 2>&1) &&
    fail "ran without a data folder"
echo "$out" | grep -q "neither XDG_DATA_HOME nor HOME" || fail "no reason given: $out"
echo "ok"
