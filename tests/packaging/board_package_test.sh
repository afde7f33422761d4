#!/bin/bash
# Makes the zorva-board Debian package with CPack, checks it with lintian,
# unpacks it into a scratch root with dpkg -x, checks its file list and
# its manual page, starts the unpacked board through sbin/zorva-board and
# proves a recording with the zorva-headless it ships, and checks the
# systemd unit with systemd-analyze (verify, and the sandbox's exposure)
# when systemd-analyze is installed; no systemd runs here, so the unit is
# checked offline, never started.
#   board_package_test.sh BUILD_DIR SOURCE_DIR
# Exit 77 (skipped) when a tool it needs is not installed.
set -u
build=$1
source=$2
for tool in cpack dpkg dpkg-deb lintian python3; do
    command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/package_lib.sh"

make_deb "$build/CPackBoardConfig.cmake"
[ "$(dpkg-deb --field "$deb" Package)" = zorva-board ] || fail "the package is not zorva-board"
check_lintian
unpack_deb "./usr/lib/systemd/system/zorva-board.service
./usr/libexec/zorva-board/zorva-board
./usr/libexec/zorva-board/zorva-headless
./usr/sbin/zorva-board
./usr/share/doc/zorva-board/changelog.gz
./usr/share/doc/zorva-board/copyright
./usr/share/man/man8/zorva-board.8.gz"
[ "$(readlink "$root/usr/sbin/zorva-board")" = ../libexec/zorva-board/zorva-board ] ||
    fail "sbin/zorva-board does not point at libexec/zorva-board/zorva-board"
for exe in usr/libexec/zorva-board/zorva-board usr/libexec/zorva-board/zorva-headless; do
    [ -x "$root/$exe" ] || fail "$exe is not executable"
done

# The manual page describes every option the usage names.
page=$(zcat "$root/usr/share/man/man8/zorva-board.8.gz") || fail "the manual page is not gzip"
options=$("$root/usr/sbin/zorva-board" --usage 2>&1 | sed -n '/usage:/,$p' | grep -o -- '--[a-z-]*' | sort -u)
[ -n "$options" ] || fail "the board's usage names no options"
for option in $options; do
    echo "$page" | grep -qF -- "${option//-/\\-}" ||
        fail "the manual page does not describe $option"
done
echo "manual page: describes $(echo "$options" | tr '\n' ' ')"

# The unpacked board, started through its link, proves a game with the
# zorva-headless beside it and answers its health check.
"$root/usr/sbin/zorva-board" --listen 127.0.0.1:0 --database "sqlite:$work/board.sqlite" \
    2>"$work/board.log" &
pid=$!
number=
for _ in $(seq 100); do
    number=$(sed -n 's/.*listening on 127.0.0.1:\([0-9]*\).*/\1/p' "$work/board.log")
    [ -n "$number" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/board.log" >&2; fail "the board ended early"; }
    sleep 0.1
done
[ -n "$number" ] || fail "the board did not listen"
python3 - "$number" "$source/tests/driver/recordings/sdl_whole_game.rec" <<'PY' ||
import json, sys, urllib.request
number, recording = sys.argv[1], sys.argv[2]
base = "http://127.0.0.1:" + number
with urllib.request.urlopen(base + "/healthz", timeout=30) as r:
    assert r.status == 200 and r.read() == b"ok\n", "healthz"
with open(recording, "rb") as f:
    body = f.read()
request = urllib.request.Request(base + "/api/runs", data=body,
                                 headers={"Content-Type": "text/plain"})
with urllib.request.urlopen(request, timeout=60) as r:
    answer = json.load(r)
assert r.status == 201 and answer["accepted"], answer
print("proved:", answer["rounds"][0]["name"], answer["rounds"][0]["kills"], "kills")
PY
    { cat "$work/board.log" >&2; fail "the unpacked board did not prove the kept game"; }
kill -TERM "$pid"
wait "$pid"
pid=

if ! command -v systemd-analyze >/dev/null; then
    echo "systemd-analyze not installed: the unit is not verified"
    echo "ok"
    exit 0
fi
# verify loads the unit as systemd would, in the unpacked root (with the
# system's own targets beside it), checks that its command exists and that
# man finds the page it names; any remark fails.
cp -rn /usr/lib/systemd/system/. "$root/usr/lib/systemd/system/" 2>/dev/null ||
    cp -rn /lib/systemd/system/. "$root/usr/lib/systemd/system/"
out=$(MANPATH=$root/usr/share/man systemd-analyze verify --root="$root" \
    /usr/lib/systemd/system/zorva-board.service 2>&1) || fail "systemd-analyze verify: $out"
[ -z "$out" ] || fail "systemd-analyze verify has remarks: $out"
echo "systemd-analyze verify: no remarks"
# The sandbox's exposure, 0 (none) to 10, must stay at 2.0 or under.
out=$(systemd-analyze security --offline=true --root="$root" --threshold=20 \
    zorva-board.service 2>&1) || fail "the unit's exposure is over 2.0: $out"
echo "systemd-analyze security: $(echo "$out" | grep -o 'Overall exposure level.*')"
echo "ok"
