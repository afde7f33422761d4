#!/bin/bash
# The recordings folder around the real zorva (SDL's dummy video and audio,
# no display needed). Each case starts the game in a folder of its own,
# waits until it has started, ends it with a signal and checks what it left.
#   recordings_folder.sh CASE PATH_TO_ZORVA
# Cases:
#   kept        recordings/ is made after the start; 105 old recordings, a
#               foreign file and a link are there: the 99 newest old ones
#               and this session's stay, the link and the file are left
#               alone; SIGHUP ends the game like F12 (options saved, and the
#               recording holds the save).
#   file        a file named recordings;
#   link        a link named recordings, to nowhere (the folder is missing
#               and cannot be made);
#   read-only   a folder the game may not write (run as nobody when root):
#               the game plays on, saves its options and writes one line to
#               standard error; SIGTERM ends it.
set -u
case_=$1
exe=$(realpath "$2")
deadline=${ZORVA_TEST_DEADLINE:-60}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL ($case_): $*" >&2; [ -f "$work/stderr" ] && sed 's/^/  zorva: /' "$work/stderr" >&2; exit 1; }
game=$work/game
mkdir -p "$game"
run_as=()

old_name() {  # the n-th minute of 2025-01-01
    printf 'zorva-20250101-%02d%02d00.rec' $(($1 / 60)) $(($1 % 60))
}

case "$case_" in
    kept)
        mkdir "$game/recordings"
        for n in $(seq 0 104); do
            printf 'recording 1\nframe %d\n' "$n" >"$game/recordings/$(old_name "$n")"
        done
        echo mine >"$game/recordings/notes.txt"
        echo precious >"$work/outside"
        ln -s "$work/outside" "$game/recordings/zorva-20000101-000000.rec"
        ;;
    file) echo "not a folder" >"$game/recordings" ;;
    link) ln -s "$work/nowhere" "$game/recordings" ;;
    read-only)
        mkdir "$game/recordings"
        chmod 555 "$game/recordings"
        if [ "$(id -u)" -eq 0 ]; then
            # Root writes anywhere: the game runs as nobody.
            command -v setpriv >/dev/null || { echo "skipped: no setpriv to leave root"; exit 77; }
            chmod 755 "$work"
            chown nobody "$game"
            run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
        fi
        ;;
    *) echo "unknown case $case_" >&2; exit 2 ;;
esac

cd "$game" || exit 1
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work/data HOME=$work \
    "${run_as[@]}" "$exe" >"$work/stdout" 2>"$work/stderr" &
pid=$!
trap 'kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT

# Started: this session's recording is in the folder, or the line says it
# is not recorded (both come only after a successful start).
started() {
    if [ "$case_" = kept ]; then
        [ "$(ls recordings | grep -c '^zorva-2[0-9]*-[0-9]*\.rec$')" -ge 1 ] &&
            ls recordings | grep -v '^zorva-2025' | grep -q '^zorva-.*\.rec$'
    else
        grep -q "not recorded" "$work/stderr"
    fi
}
end=$((SECONDS + deadline))
until started; do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "exited early with $?"; }
    [ "$SECONDS" -lt "$end" ] || fail "not started within $deadline s"
    sleep 0.1
done
sleep 1  # some frames
[ ! -e "ZORVA Optionen" ] || fail "options saved before the end"
signal=TERM
[ "$case_" = kept ] && signal=HUP
kill -"$signal" "$pid"
end=$((SECONDS + deadline))
while kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "still running $deadline s after SIG$signal"
wait "$pid"
code=$?
[ "$code" -eq 0 ] || fail "exit code $code after SIG$signal"
[ "$(od -An -tx1 "ZORVA Optionen" 2>/dev/null | tr -d ' \n')" = 01000000 ] ||
    fail "the options were not saved"

if [ "$case_" = kept ]; then
    [ ! -s "$work/stderr" ] || fail "standard error is not empty"
    mine=$(ls recordings | grep '^zorva-.*\.rec$' | grep -v '^zorva-20[02][05]0101-')
    [ "$(echo "$mine" | wc -l)" -eq 1 ] || fail "not one recording of this session: $mine"
    grep -q '^wrote 01000000 ZORVA Optionen$' "recordings/$mine" ||
        fail "the recording does not hold the options saved at the end"
    for n in $(seq 0 104); do
        name=$(old_name "$n")
        if [ "$n" -ge 6 ]; then
            [ -f "recordings/$name" ] || fail "$name was removed, one of the 99 newest"
        else
            [ ! -e "recordings/$name" ] || fail "$name was kept, past the 100 newest"
        fi
    done
    [ "$(cat recordings/notes.txt)" = mine ] || fail "a foreign file was touched"
    [ -L recordings/zorva-20000101-000000.rec ] || fail "the link was removed"
    [ "$(cat "$work/outside")" = precious ] || fail "the link's file was touched"
    echo "ok (kept): 99 old recordings and this session's kept, 6 removed; SIGHUP saved the files"
    exit 0
fi

lines=$(wc -l <"$work/stderr")
[ "$lines" -eq 1 ] || fail "$lines lines on standard error, not one"
grep -q "^zorva: this session is not recorded (cannot write recordings/)$" "$work/stderr" ||
    fail "not the line expected"
case "$case_" in
    file) [ "$(cat recordings)" = "not a folder" ] || fail "the file was changed" ;;
    link) [ -L recordings ] && [ ! -e "$work/nowhere" ] || fail "the link or its target changed" ;;
    read-only) [ -z "$(ls -A recordings)" ] || fail "something was written into the folder" ;;
esac
echo "ok ($case_): played on, options saved, one line: $(cat "$work/stderr")"
