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
case "$mode" in
    xvfb)
        for tool in xvfb-run xauth xwininfo xprop; do
            command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
        done
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
            bash "$0" inner "$exe" xvfb "$work"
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
