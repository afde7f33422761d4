#!/usr/bin/env python3
"""Load test of zorva-board on 127.0.0.1, bounded in time.

Starts a board with a fresh SQLite file in a temporary folder, then lets
CLIENTS threads submit distinct real recordings (the kept whole game with
its player's name changed, so each is another game that proves) for
SECONDS, and prints: proven games per second and per core, the p50 and p99
time to an answer, the board's peak memory, and the processor time of the
board itself against that of its replays (what the HTTP layer adds).

    python3 tools/board-load.py [--clients N] [--seconds S] [--build DIR]
"""
import argparse
import itertools
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FIXTURE = os.path.join(TOP, "tests", "driver", "recordings", "sdl_whole_game.rec")


def renamed(recording, name):
    """The kept game with the 7-letter name typed and saved as `name`."""
    lines = recording.split("\n")
    chars = [i for i, line in enumerate(lines) if line.startswith("char ")]
    assert len(chars) == 7, "the kept game types a 7-letter name"
    for index, letter in zip(chars, name):
        lines[index] = "char %d" % ord(letter)
        lines[index - 1] = "key %d" % ord(letter)
    text = "\n".join(lines)
    hexname = name.encode().hex()
    return re.sub(r"wrote 58544553544552", "wrote " + hexname, text, count=1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--clients", type=int, default=8)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    args = parser.parse_args()
    seconds = min(args.seconds, 600)

    with open(FIXTURE) as f:
        fixture = f.read()
    folder = tempfile.mkdtemp(prefix="zorva-board-load-")
    board = subprocess.Popen(
        [os.path.join(args.build, "zorva-board"), "--listen", "127.0.0.1:0",
         "--database", "sqlite:" + os.path.join(folder, "board.sqlite"),
         "--max-submissions-per-minute", "1000000", "--replay-budget", "86400"],
        stderr=subprocess.PIPE, text=True, env=dict(os.environ, TMPDIR=folder))
    line = board.stderr.readline()
    match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
    if not match:
        print("board-load: the board did not start: " + line, file=sys.stderr)
        return 1
    url = "http://127.0.0.1:%s/api/runs" % match.group(1)

    letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    names = ("".join(p) for p in itertools.product(letters, repeat=7))
    lock = threading.Lock()
    times, statuses = [], {}
    deadline = time.monotonic() + seconds

    def client():
        while time.monotonic() < deadline:
            with lock:
                body = renamed(fixture, next(names)).encode()
            request = urllib.request.Request(url, data=body,
                                             headers={"Content-Type": "text/plain"})
            start = time.monotonic()
            try:
                with urllib.request.urlopen(request, timeout=120) as answer:
                    status = answer.status
                    answer.read()
            except urllib.error.HTTPError as e:
                status = e.code
            except OSError:
                status = 0
            took = time.monotonic() - start
            with lock:
                times.append(took)
                statuses[status] = statuses.get(status, 0) + 1

    started = time.monotonic()
    threads = [threading.Thread(target=client) for _ in range(args.clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    wall = time.monotonic() - started

    with open("/proc/%d/status" % board.pid) as f:
        peak = re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1)
    with open("/proc/%d/stat" % board.pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    tick = os.sysconf("SC_CLK_TCK")
    own = (int(fields[11]) + int(fields[12])) / tick       # utime + stime
    replays = (int(fields[13]) + int(fields[14])) / tick   # cutime + cstime
    board.terminate()
    board.wait()
    shutil.rmtree(folder, ignore_errors=True)

    proven = statuses.get(201, 0)
    cores = os.cpu_count() or 1
    times.sort()
    p99 = times[min(len(times) - 1, int(len(times) * 0.99))] if times else 0
    print("clients %d, %.1f s, %d cores: answers %s" % (args.clients, wall, cores, statuses))
    print("proven games: %.2f a second, %.2f a second per core" %
          (proven / wall, proven / wall / cores))
    print("time to an answer: p50 %.3f s, p99 %.3f s" %
          (statistics.median(times) if times else 0, p99))
    print("board peak memory: %s kB (its replays run in their own processes)" % peak)
    print("processor time: board %.2f s, replays %.2f s (%.1f%% added by the board)" %
          (own, replays, 100 * own / replays if replays else 0))
    return 0 if proven > 0 and set(statuses) == {201} else 1


if __name__ == "__main__":
    sys.exit(main())
