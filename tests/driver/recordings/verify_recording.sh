#!/usr/bin/env bash
# One recording, verified by a given build's headless driver:
#   verify_recording.sh RECORDING DRIVER_COMMAND...
# DRIVER_COMMAND is the driver as it is started: the native executable,
# "node zorva-headless.js", or "tools/wine-run.sh PREFIX zorva-headless.exe".
# 1. --verify of the recording exits 0, says "verify":true, and prints the
#    very highscore list the recording's last saved table holds (decoded
#    here from its hex, not taken from the driver).
# 2. A copy whose saved table gives the first row one point more, and whose
#    lines end in CR LF (as an editor or a checkout on Windows may leave
#    them), is refused: exit 1, "verify":false, the detail names that row
#    both ways, and the replay still reached the recorded list.
# The driver's standard output may end its lines in CR LF (Windows).
set -euo pipefail
recording=$(realpath "$1")
shift
[ $# -ge 1 ] || { echo "usage: $0 RECORDING DRIVER_COMMAND..." >&2; exit 2; }
# The driver runs in a folder of its own: paths become absolute.
driver=()
for word in "$@"; do
  case "$word" in */*) word=$(realpath -m "$word") ;; esac
  driver+=("$word")
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The last saved highscore table of the recording, as hex.
table=$(tr -d '\r' <"$recording" | awk '$1 == "wrote" && $3 == "ZORVA" && $4 == "Highscore" { t = $2 } END { print t }')
[ ${#table} -eq 560 ] || { echo "FAIL: the recording holds no saved 280-byte highscore table" >&2; exit 1; }

int32_at() {  # hex table, byte offset: the little-endian signed 32-bit value
  local h=$1 at=$(($2 * 2))
  local v=$((16#${h:at+6:2}${h:at+4:2}${h:at+2:2}${h:at:2}))
  [ $v -ge 2147483648 ] && v=$((v - 4294967296))
  echo $v
}
name_at() {  # hex table, row: the name up to its first zero byte
  local h=$1 i byte name=""
  for ((i = 0; i < 20; i++)); do
    byte=${h:($2 * 20 + i) * 2:2}
    [ "$byte" = 00 ] && break
    name+=$(printf '%b' "\\x$byte")
  done
  echo "$name"
}
# The names must be plain printable ASCII without quote or backslash, so
# that the JSON text built below is the one the driver prints.
for ((i = 0; i < 200; i++)); do
  [ $((i % 20)) -eq 0 ] && ended=0
  byte=$((16#${table:i * 2:2}))
  [ $byte -eq 0 ] && ended=1
  [ $ended -eq 1 ] && continue
  if [ $byte -lt 32 ] || [ $byte -gt 126 ] || [ $byte -eq 34 ] || [ $byte -eq 92 ]; then
    echo "FAIL: name byte $i of the table ($byte) is not one this check spells" >&2
    exit 1
  fi
done
# The driver's highscore line for a table: ten rows of name, kills, points.
list_of() {
  local h=$1 row line='{"highscore":['
  for ((row = 0; row < 10; row++)); do
    [ $row -gt 0 ] && line+=','
    line+="{\"name\":\"$(name_at "$h" $row)\",\"kills\":$(int32_at "$h" $((200 + 4 * row))),\"points\":$(int32_at "$h" $((240 + 4 * row)))}"
  done
  echo "$line]}"
}
expected=$(list_of "$table")
first_name=$(name_at "$table" 0)
first_kills=$(int32_at "$table" 200)
first_points=$(int32_at "$table" 240)
echo "recorded first row: $first_name, $first_kills kills, $first_points points"
[ "$first_points" -gt 0 ] && [ "$first_kills" -gt 0 ] || fail "the recorded round has no hit"

verify() {  # name of the copy in $work: runs --verify, leaves out.txt, err.txt, rc
  (cd "$work" && set +e
   "${driver[@]}" --verify "$1" >out.raw 2>err.raw
   echo $? >rc)
  tr -d '\r' <"$work/out.raw" >"$work/out.txt"
  tr -d '\r' <"$work/err.raw" >"$work/err.txt"
  rc=$(cat "$work/rc")
}

# 1. The recording as it was made.
cp "$recording" "$work/game.rec"
verify game.rec
if [ "$rc" -ne 0 ]; then
  fail "--verify exited $rc"; sed 's/^/  /' "$work/err.txt" "$work/out.txt" | tail -5 >&2
fi
grep -q '^{"verify":true,' "$work/out.txt" || fail "no \"verify\":true line: $(grep '"verify"' "$work/out.txt" || true)"
got=$(grep '^{"highscore":' "$work/out.txt" || true)
if [ "$got" = "$expected" ]; then
  echo "verified: the replay reached the recorded list"
else
  fail "the replayed list differs from the recorded one"
  echo "  recorded: $expected" >&2
  echo "  replayed: $got" >&2
fi

# 2. The same recording with the first row's points raised by one in its
# last saved table, and CR LF line ends: the replay reads it as it reads
# the recording, cannot reach that table, and must say so.
altered=$(printf '%08x' $((first_points + 1)))
altered=${altered:6:2}${altered:4:2}${altered:2:2}${altered:0:2}
changed=${table:0:480}$altered${table:488}
tr -d '\r' <"$recording" | awk -v old="$table" -v new="$changed" '
  $1 == "wrote" && $2 == old && !done { sub(old, new); done = 1 } { printf "%s\r\n", $0 }' >"$work/altered.rec"
grep -q "^wrote $changed ZORVA Highscore"$'\r'"$" "$work/altered.rec" || fail "the altered copy was not made"
verify altered.rec
want="ZORVA Highscore row 1: recorded $first_name $first_kills kills $((first_points + 1)) points, replayed $first_name $first_kills kills $first_points points"
if [ "$rc" -eq 1 ] && grep -q '^{"verify":false,' "$work/out.txt" && grep -qF "\"detail\":\"$want\"" "$work/out.txt" &&
   [ "$(grep '^{"highscore":' "$work/out.txt" || true)" = "$expected" ]; then
  echo "refused the altered copy (CR LF line ends): $want"
else
  fail "the altered copy was not refused as it should be (exit $rc)"
  sed 's/^/  /' "$work/err.txt" | tail -3 >&2
  grep '"verify"' "$work/out.txt" >&2 || true
fi
exit $status
