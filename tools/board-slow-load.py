#!/usr/bin/env python3
"""How much slow and idle connections delay an ordinary GET of zorva-board.

Starts a board with a fresh SQLite file in a temporary folder (its own
limits as given, the defaults otherwise), measures GET /api/board for a
few seconds alone, then opens SLOW connections and keeps them open for
SECONDS while measuring again: half of them idle (they send nothing), half
trickling a request's headers (one byte every 2 s). The board cuts them
off (idle ones after --read-timeout, tricklers after --header-seconds);
each one cut is opened again at once, so SLOW stay open all along.

One board takes at most --connections-per-address from one address (32
by default), so the slow connections come from many loopback addresses:
on Linux all of 127.0.0.0/8 reaches the loopback interface, and each
socket is bound to its own source 127.0.1.N (ADDRESSES of them) before it
connects. The GETs come from 127.0.0.1, one at a time on a new connection
each, from another process than the slow connections'.

    python3 tools/board-slow-load.py [--slow N] [--seconds S] [--build DIR]
"""
import argparse
import math
import multiprocessing
import os
import re
import resource
import selectors
import shutil
import socket
import sys
import tempfile
import time


from board_tools import TOP, Board


def raise_file_limit(wanted):
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    if soft < wanted:
        limit = wanted if hard == resource.RLIM_INFINITY else min(wanted, hard)
        resource.setrlimit(resource.RLIMIT_NOFILE, (limit, hard))


def slow_clients(port_number, count, addresses, seconds, ready, counts):
    """Keeps `count` slow connections open for `seconds`."""
    raise_file_limit(count + 256)
    selector = selectors.DefaultSelector()
    trickle = b"GET /api/board HTTP/1.1\r\nHost: x\r\nX-Slow: " + b"a" * 4000
    state = {}  # socket -> [index, bytes sent, next send time]

    def open_one(index):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind(("127.0.1.%d" % (1 + index % addresses), 0))
        try:
            s.connect(("127.0.0.1", port_number))
        except OSError:
            s.close()
            return False
        s.setblocking(False)
        selector.register(s, selectors.EVENT_READ)
        state[s] = [index, 0, time.monotonic()]
        return True

    for i in range(count):
        open_one(i)
    ready.set()
    reopened = 0
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for key, _ in selector.select(timeout=0.1):
            s = key.fileobj
            try:
                data = s.recv(4096)
            except OSError:
                data = b""
            if not data:  # cut off by the board: open another
                index = state.pop(s)[0]
                selector.unregister(s)
                s.close()
                reopened += open_one(index)
        now = time.monotonic()
        for s, st in list(state.items()):
            if st[0] % 2 == 1 and st[2] <= now and st[1] < len(trickle):
                try:
                    s.send(trickle[st[1]:st[1] + 1])
                    st[1] += 1
                except OSError:
                    pass
                st[2] = now + 2.0
    counts["open"] = len(state)
    counts["reopened"] = reopened
    for s in list(state):
        s.close()


def measure(port_number, seconds):
    """GET /api/board one after another for `seconds`; the times in ms."""
    times = []
    failed = 0
    request = b"GET /api/board HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        start = time.monotonic()
        try:
            with socket.create_connection(("127.0.0.1", port_number), timeout=5) as s:
                s.sendall(request)
                answer = b""
                while True:
                    data = s.recv(65536)
                    if not data:
                        break
                    answer += data
            if not answer.startswith(b"HTTP/1.1 200"):
                failed += 1
                continue
        except OSError:
            failed += 1
            continue
        times.append(1000 * (time.monotonic() - start))
        time.sleep(0.01)
    return times, failed


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(math.ceil(p / 100 * len(values))) - 1)]


def summary(times, failed):
    if not times:
        return "no answer (%d failed)" % failed
    return "%d GETs, %d failed: p50 %.2f ms, p90 %.2f ms, p99 %.2f ms, max %.2f ms" % (
        len(times), failed, percentile(times, 50), percentile(times, 90),
        percentile(times, 99), max(times))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--slow", type=int, default=1000)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    parser.add_argument("--per-address", type=int, default=25,
                        help="slow connections from one source address")
    args = parser.parse_args()
    seconds = min(args.seconds, 600)
    slow = min(args.slow, 20000)
    addresses = max(1, math.ceil(slow / args.per_address))
    if addresses > 254:
        print("board-slow-load: at most 254 source addresses", file=sys.stderr)
        return 2

    folder = tempfile.mkdtemp(prefix="zorva-board-slow-")
    try:
        # Every GET measured comes from 127.0.0.1: the rate of reads per
        # network would answer most of them 429 at the default.
        board = Board(args.build, "sqlite:" + os.path.join(folder, "board.sqlite"), folder,
                      ["--max-reads-per-minute", "1000000"])
    except RuntimeError as e:
        print("board-slow-load: " + str(e), file=sys.stderr)
        return 1
    port_number = board.port

    alone = measure(port_number, 5)
    manager = multiprocessing.Manager()
    counts = manager.dict()
    ready = multiprocessing.Event()
    driver = multiprocessing.Process(
        target=slow_clients, args=(port_number, slow, addresses, seconds, ready, counts))
    driver.start()
    ready.wait(120)
    loaded = measure(port_number, seconds)
    driver.join()

    with open("/proc/%d/status" % board.pid) as f:
        peak = re.search(r"VmHWM:\s+(\d+) kB", f.read()).group(1)
    board.stop()
    shutil.rmtree(folder, ignore_errors=True)
    print("alone:          " + summary(*alone))
    print("%d slow (%d addresses, %.0f s, %d still open at the end, %d opened again): %s" %
          (slow, addresses, seconds, counts.get("open", 0), counts.get("reopened", 0),
           summary(*loaded)))
    print("board peak memory: %s kB" % peak)
    return 0 if loaded[0] and not loaded[1] else 1


if __name__ == "__main__":
    sys.exit(main())
