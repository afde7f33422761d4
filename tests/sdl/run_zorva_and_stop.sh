#!/bin/bash
# Starts the real zorva, waits (with a deadline) until it is up, then
# sends SIGTERM and checks that the game's own shutdown ran (the options file
# is written at window destruction) and that it exits with 0 within seconds.
#   run_zorva_and_stop.sh xvfb|dummy|disk-audio PATH_TO_ZORVA
# Exit 77 (skipped) when the virtual display's tools are not installed.
set -u
mode=$1
exe=$2
title="-- ZORVA --"

fail() { echo "FAIL ($mode): $*" >&2; [ -f "$work/stderr" ] && sed 's/^/  zorva: /' "$work/stderr" >&2; exit 1; }

# The part that runs with a display (or none): start, check, stop.
if [ "$mode" = inner ]; then
    mode=$3
    work=$4
    cd "$work" || exit 1
    # The window setting lives in the data folder: a fresh one starts full screen.
    export XDG_DATA_HOME=$work/data
    "$exe" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    # A failed check must not leave the game running.
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT

    # Polls `condition` (a shell command) until it holds, for at most
    # $deadline seconds; fails at once when the game has ended.
    deadline=${ZORVA_TEST_DEADLINE:-60}
    wait_for() {
        local what=$1 condition=$2 end=$((SECONDS + deadline))
        until eval "$condition"; do
            kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "exited early with $? (waiting for $what)"; }
            [ "$SECONDS" -lt "$end" ] || fail "no $what within $deadline s"
            sleep 0.1
        done
    }
    if [ "$mode" = dummy ]; then
        # The sound device is opened after the window and the display: its
        # thread shows that start-up got that far.
        wait_for "sound thread" '[ "$(ls /proc/$pid/task 2>/dev/null | wc -l)" -ge 2 ]'
    fi

    if [ "$mode" = xvfb ]; then
        wait_for "shown window named '$title'" \
            'xwininfo -name "$title" 2>/dev/null | grep -q "Map State: IsViewable"'
        info=$(xwininfo -name "$title" 2>&1) || fail "no window named '$title': $info"
        root=$(xwininfo -root)
        for dim in Width Height; do
            want=$(echo "$root" | sed -n "s/^ *$dim: //p")
            got=$(echo "$info" | sed -n "s/^ *$dim: //p")
            [ "$got" = "$want" ] || fail "window $dim $got, screen $want"
        done
        xprop -name "$title" _NET_WM_ICON | grep -q "Icon (32 x 32)" ||
            fail "no 32 x 32 window icon: $(xprop -name "$title" _NET_WM_ICON | head -c 200)"
        if command -v xdotool >/dev/null; then
            # Alt+Enter: a window of whole multiples of 640 x 480, remembered;
            # again: the whole screen.
            screen_w=$(echo "$root" | sed -n "s/^ *Width: //p")
            width() { xwininfo -name "$title" 2>/dev/null | sed -n "s/^ *Width: //p"; }
            settings="$XDG_DATA_HOME/zorva/settings"
            xdotool search --name -- "$title" windowfocus --sync key alt+Return
            wait_for "a window after Alt+Enter" '[ "$(width)" != "$screen_w" ] && [ $(( $(width) % 640 )) -eq 0 ]'
            wait_for "the window setting saved" 'grep -q "window=windowed" "$settings" 2>/dev/null'
            windowed_w=$(width)
            xdotool search --name -- "$title" windowfocus --sync key alt+Return
            wait_for "full screen after a second Alt+Enter" '[ "$(width)" = "$screen_w" ]'
            wait_for "the full-screen setting saved" 'grep -q "window=fullscreen" "$settings" 2>/dev/null'
            echo "Alt+Enter: a window $windowed_w wide, then the whole screen again"
        fi
    fi
    if [ "$mode" = disk-audio ]; then
        # Half a second of 44100 Hz stereo 16-bit at least: the stream runs.
        wait_for "half a second of audio output" \
            '[ "$(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0)" -ge 88200 ]'
    fi

    [ ! -e "ZORVA Optionen" ] || fail "options file written before shutdown"
    kill -TERM "$pid"
    end=$((SECONDS + deadline))
    while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running $deadline s after SIGTERM"; }
    wait "$pid"
    code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    [ -f "ZORVA Optionen" ] || fail "no options file: the game's shutdown did not run"
    echo "ok ($mode): up after $SECONDS s, exit 0 after SIGTERM"
    exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A start without a usable display: the game must end by itself, at once,
# with a failure code and its reason on standard error, and leave no
# recording behind.
refuses_to_start() {
    local expect=$1
    shift
    (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" XDG_DATA_HOME="$work/data" \
        timeout -k 5 "${ZORVA_TEST_DEADLINE:-60}" "$exe" >"$work/stdout" 2>"$work/stderr")
    local code=$?
    [ "$code" -ne 124 ] && [ "$code" -ne 137 ] || fail "still running after ${ZORVA_TEST_DEADLINE:-60} s"
    [ "$code" -ne 0 ] || fail "exit code 0 without a display"
    grep -q "$expect" "$work/stderr" || fail "no reason '$expect' on standard error"
    [ ! -e "$work/recordings" ] ||
        fail "a game that could not start left recordings/ behind: $(ls -A "$work/recordings")"
    echo "ok ($mode): exit code $code, standard error: $(cat "$work/stderr")"
    exit 0
}

case "$mode" in
    no-display)
        # SDL would fall back to its offscreen driver and show nothing.
        refuses_to_start "no usable display"
        ;;
    unknown-driver)
        refuses_to_start "no usable display: SDL could not start its video (SDL: " \
            SDL_VIDEODRIVER=no-such-driver
        ;;
    xvfb)
        for tool in Xvfb xauth xwininfo xprop; do
            command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
        done
        bash "$(dirname "$0")/own_display.sh" 1280x1024x24 bash "$0" inner "$exe" xvfb "$work"
        ;;
    dummy)
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy bash "$0" inner "$exe" dummy "$work"
        ;;
    disk-audio)
        SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw" \
            bash "$0" inner "$exe" disk-audio "$work"
        ;;
    *)
        echo "unknown mode $mode" >&2
        exit 2
        ;;
esac
