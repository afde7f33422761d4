#!/usr/bin/env python3
"""Load test of zorva-board on 127.0.0.1, bounded in time.

Starts a board with a fresh SQLite file in a temporary folder, then lets
CLIENTS threads submit distinct real recordings (the kept whole game with
its player's name changed, so each is another game that proves) for
SECONDS, and prints: proven games per second and per core, the p50 and p99
time to an answer, the board's peak memory, and the processor time of the
board itself against that of its replays (what the HTTP layer adds). Then,
in the same run, CLIENTS threads run `zorva-headless --prove` on such
recordings directly for SECONDS: the bare replays' rate, against which the
board's is given.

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

from board_tools import FIXTURE, TOP, Board, renamed


def bare_replays(args, fixture, names, seconds):
    """Proofs a second of `zorva-headless --prove` alone, CLIENTS at once."""
    headless = os.path.join(args.build, "zorva-headless")
    folder = tempfile.mkdtemp(prefix="zorva-board-bare-")
    lock = threading.Lock()
    done = [0]
    deadline = time.monotonic() + seconds

    def worker(number):
        path = os.path.join(folder, "%d.rec" % number)
        while time.monotonic() < deadline:
            with lock:
                body = renamed(fixture, next(names))
            with open(path, "w") as f:
                f.write(body)
            if subprocess.run([headless, "--prove", path], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                with lock:
                    done[0] += 1

    started = time.monotonic()
    threads = [threading.Thread(target=worker, args=(i,)) for i in range(args.clients)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    wall = time.monotonic() - started
    shutil.rmtree(folder, ignore_errors=True)
    return done[0] / wall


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
    try:
        board = Board(args.build, "sqlite:" + os.path.join(folder, "board.sqlite"), folder,
                      ["--max-submissions-per-minute", "1000000", "--replay-budget", "86400"])
    except RuntimeError as e:
        print("board-load: " + str(e), file=sys.stderr)
        return 1
    url = "http://127.0.0.1:%d/api/runs" % board.port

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
    board.stop()
    shutil.rmtree(folder, ignore_errors=True)

    bare = bare_replays(args, fixture, names, seconds)
    proven = statuses.get(201, 0)
    cores = len(os.sched_getaffinity(0))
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
    print("bare replays: %.2f a second; the board proved %.2f of their rate" %
          (bare, proven / wall / bare if bare else 0))
    return 0 if proven > 0 and set(statuses) == {201} else 1


if __name__ == "__main__":
    sys.exit(main())
