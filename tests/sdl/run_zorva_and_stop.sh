#!/bin/bash
# Starts the real zorva, checks that it comes up and keeps running, then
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
    "$exe" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    # A failed check must not leave the game running.
    trap 'kill -KILL "$pid" 2>/dev/null' EXIT
    sleep 3
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "exited early with $?"; }

    if [ "$mode" = xvfb ]; then
        info=$(xwininfo -name "$title" 2>&1) || fail "no window named '$title': $info"
        echo "$info" | grep -q "Map State: IsViewable" || fail "window not shown: $info"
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
        size=$(stat -c %s "$work/audio.raw" 2>/dev/null || echo 0)
        [ "$size" -ge 88200 ] || fail "audio output holds $size bytes"
    fi

    [ ! -e "ZORVA Optionen" ] || fail "options file written before shutdown"
    kill -TERM "$pid"
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && { kill -KILL "$pid"; fail "still running 5 s after SIGTERM"; }
    wait "$pid"
    code=$?
    [ "$code" -eq 0 ] || fail "exit code $code"
    [ -f "ZORVA Optionen" ] || fail "no options file: the game's shutdown did not run"
    echo "ok ($mode): window up, running, exit 0 after SIGTERM"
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
