#!/bin/bash
# The installed launcher when it cannot start the game. With a HOME it
# cannot write in, on a virtual display, the reason must come up in a
# message box shown by the game program itself (`zorva --show-problem`),
# and closing the box ends the launcher with status 1. Without a display
# the reason goes to standard error, once, with status 1. A data folder it
# cannot write in is refused the same way, and when the game program is
# missing a dialog program of the desktop stands in for its box.
#   launcher_problem_test.sh BUILD_DIR
# Exit 77 (skipped) when a tool it needs is not installed.
set -u
build=$(realpath "$1")

source "$(dirname "$0")/../sdl/display_test_lib.sh"

# The player: as root the test can write anywhere, so the launcher runs as
# nobody, for whom a folder without write permission is one.
player=()
[ "$(id -u)" -eq 0 ] && player=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
# Starts the installed launcher as the player with HOME=$1 and without
# XDG_DATA_HOME, in the C locale for messages the test can read; the rest
# are more options for env.
launch() {
    local home=$1
    shift
    env -u XDG_DATA_HOME -u WAYLAND_DISPLAY "$@" HOME="$home" LC_ALL=C SDL_AUDIODRIVER=dummy \
        "${player[@]}" "$launcher"
}
# The processes below $1, each with its program: "PID EXE" a line.
descendants() {
    local child
    for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        echo "$child $(readlink "/proc/$child/exe")"
        descendants "$child"
    done
}
# The first process below $1 that runs the program $2.
running() { descendants "$1" | awk -v exe="$2" '$2 == exe { print $1; exit }'; }
# The box: the game program's and the dialog programs' all carry the title
# ZORVA. xwininfo finds SDL's box by its name; xdotool's search does not
# match a name kept as UTF8_STRING, as SDL keeps it.
box_title=ZORVA
box_id() { xwininfo -name "$box_title" 2>/dev/null | awk '/Window id:/ { print $4 }'; }
# The message the launcher gives for the unwritable HOME.
unwritable="cannot make the data folder WORK/home/.local/share/zorva"

if [ "${2:-}" = inner ]; then
    work=$3
    launcher=$work/usr/games/zorva
    game=$work/usr/libexec/zorva/zorva
    unwritable=${unwritable/WORK/$work}
    pid=
    # The launcher and the box it waits for go with the test.
    trap '[ -n "$pid" ] && kill -KILL $(descendants "$pid" | cut -d" " -f1) "$pid" 2>/dev/null' EXIT
    # SDL draws its box with the X server's core fonts; the virtual server
    # has them only when xfonts-base is installed (a desktop has them).
    xlsfonts -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' >/dev/null 2>&1 ||
        fail "the X server has no core fonts for SDL's message box (install xfonts-base)"

    # 1. HOME cannot be written: the game program's box says why.
    launch "$work/home" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    wait_for 30 xwininfo -name "$box_title" || fail "no message box within 30 s"
    id=$(box_id)
    kill -0 "$pid" 2>/dev/null || fail "the launcher did not wait for the box to be closed"
    shower=$(running "$pid" "$game")
    [ -n "$shower" ] || fail "the box is not the game program's; below the launcher: $(descendants "$pid")"
    mapfile -d '' argv <"/proc/$shower/cmdline"
    [ "${argv[1]:-}" = --show-problem ] || fail "the game program was started with: ${argv[*]}"
    case "${argv[2]:-}" in
        "ZORVA cannot start: $unwritable"$'\n'?*) ;;
        *) fail "the box says: ${argv[2]:-}" ;;
    esac
    grep -qF "zorva: $unwritable" "$work/stderr" || fail "the reason is not on standard error"
    echo "ok: the game program's box says: ${argv[2]}"
    # Return closes it (the pointer on the box gives it the keyboard where
    # there is no window manager); then the launcher ends.
    xdotool mousemove --window "$id" 10 10 key Return
    wait_for 10 bash -c "! kill -0 $pid" || fail "the launcher still runs 10 s after Return on the box"
    wait "$pid"
    code=$?
    pid=
    [ "$code" -eq 1 ] || fail "exit status $code after the box, not 1"
    echo "ok: closing the box ended the launcher with status 1"

    # 2. The game program missing: a dialog program of the desktop says it.
    helper=
    for tool in zenity kdialog xmessage; do
        command -v "$tool" >/dev/null && { helper=$tool; break; }
    done
    if [ -z "$helper" ]; then
        echo "not checked: no zenity, kdialog or xmessage for a missing game program"
        exit 0
    fi
    mv "$game" "$game.away"
    launch "$work/home" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    wait_for 30 xwininfo -name "$box_title" || { mv "$game.away" "$game"; fail "no $helper box"; }
    id=$(box_id)
    below=$(descendants "$pid")
    mv "$game.away" "$game"
    echo "$below" | grep -q "/$helper\$" || fail "the box of a missing game is not $helper's: $below"
    grep -qF "zorva: the game program is missing: $game" "$work/stderr" ||
        fail "no reason on standard error for the missing game program"
    xdotool windowkill "$id"
    wait_for 10 bash -c "! kill -0 $pid" || fail "the launcher still runs after its $helper box went"
    wait "$pid"
    code=$?
    pid=
    [ "$code" -eq 1 ] || fail "exit status $code for a missing game program, not 1"
    echo "ok: $helper said that the game program is missing"
    exit 0
fi

require_display_tools
for tool in cmake xlsfonts; do
    command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
if [ "$(id -u)" -eq 0 ] && ! command -v setpriv >/dev/null; then
    echo "skipped: as root this test needs setpriv to run the launcher as another user"
    exit 77
fi
make_work_folder
# The player reaches the installed files; the home folders are theirs to
# read but not to write.
chmod 755 "$work"
cmake --install "$build" --prefix "$work/usr" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install"; }
launcher=$work/usr/games/zorva
[ -x "$launcher" ] || fail "no launcher installed at usr/games/zorva"
mkdir -p "$work/home" "$work/home2/.local/share/zorva"
chmod 555 "$work/home" "$work/home2/.local/share/zorva"
unwritable=${unwritable/WORK/$work}

# 1 and 2, on a virtual display of its own. Its access control is off (-ac):
# the player, nobody when the test runs as root, cannot read the root's
# authority file that xvfb-run makes.
xvfb-run -a -s "-ac -screen 0 640x480x24 -nolisten tcp" bash "$0" "$build" inner "$work" || exit 1

# 3. No display: the reason on standard error, once, and status 1 at once.
start=$SECONDS
launch "$work/home" -u DISPLAY >"$work/stdout" 2>"$work/stderr"
code=$?
[ "$code" -eq 1 ] || fail "exit status $code without a display, not 1"
[ $((SECONDS - start)) -lt 20 ] || fail "without a display the launcher took $((SECONDS - start)) s"
[ "$(grep -cF "zorva: $unwritable" "$work/stderr")" -eq 1 ] ||
    fail "the reason is not on standard error once"
grep -q "Permission denied" "$work/stderr" || fail "the reason does not say what failed"
echo "ok: without a display: $(tr '\n' ' ' <"$work/stderr")"

# 4. The data folder exists but cannot be written in.
launch "$work/home2" -u DISPLAY >"$work/stdout" 2>"$work/stderr"
code=$?
[ "$code" -eq 1 ] || fail "exit status $code for a read-only data folder, not 1"
grep -qF "zorva: cannot write in the data folder $work/home2/.local/share/zorva" "$work/stderr" ||
    fail "no reason given for the read-only data folder"
echo "ok: a read-only data folder is refused"

# 5. The game program's option on its own, without a display.
env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$work/usr/libexec/zorva/zorva" --show-problem "a reason" \
    >"$work/stdout" 2>"$work/stderr"
code=$?
[ "$code" -eq 1 ] || fail "zorva --show-problem without a display: exit status $code, not 1"
grep -qx "zorva: a reason" "$work/stderr" || fail "zorva --show-problem without a display says nothing"
echo "ok: zorva --show-problem without a display writes to standard error"
