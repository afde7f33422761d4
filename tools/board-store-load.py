#!/usr/bin/env python3
"""The board's reads and a POST's own cost over a large store, run by hand.

For each database asked for (SQLite, PostgreSQL or both), it lets a real
zorva-board make a fresh store (the board's own migrations), stops it,
fills the store with ROUNDS rounds by direct SQL (four rounds a run, a
one-byte recording each; kills and points spread as a day of play would
spread them, each round under a name of its own so that every one is
listed, ranked and counted as the board would have), starts the board
on it again and measures with CLIENTS clients at once:

- the p50, p99 and worst time of each GET route, REQUESTS requests each
  (the top of the board, an offset page, a page after a random deep entry,
  a random run, its recording, the board page);
- a POST's own overhead: for each of POSTS distinct real games (the kept
  whole game under another name), the time of the POST's answer less the
  time `zorva-headless --prove` took for the same recording just before.

The PostgreSQL server is started by the tool in a private folder (initdb
and pg_ctl, socket only, as the tests do). At most 600 s of measuring.

    python3 tools/board-store-load.py [--stores sqlite,postgresql]
        [--rounds N] [--requests N] [--clients N] [--posts N] [--build DIR]
"""
import argparse
import http.client
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from board_tools import FIXTURE, TOP, Board, renamed

PG_BINS = ["/usr/lib/postgresql/15/bin", "/usr/lib/postgresql/16/bin",
           "/usr/lib/postgresql/14/bin"]

# Runs and their rounds, in the board's own tables. Kills 0 to 100, points
# about 50 a kill with a spread, so that ties are many, as on a real board.
SERIES_SQLITE = ("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s "
                 "WHERE i < {n})")
FILL_RUNS = ("INSERT INTO runs (id, hash, game, build, submitted_at, recording, proof) "
             "SELECT i, 'load-h' || i, 'load-g' || i, 'load', '2027-01-01T00:00:00Z', {blob}, "
             "'{{}}' FROM {series}")
FILL_ENTRIES = (
    "INSERT INTO entries (run_id, round, name, kills, points, entered) "
    "SELECT run, round, 'L' || i, k, p, "
    "1 - ROW_NUMBER() OVER (PARTITION BY k, p ORDER BY i) FROM ("
    " SELECT i, (i - 1) / 4 + 1 AS run, (i - 1) % 4 AS round,"
    " (i * 7919) % 101 AS k, ((i * 7919) % 101) * 50 + (i * 104729) % 400 AS p FROM {series}"
    ") AS x")
# Each round has a name of its own, so every round is its name's best and
# listed: the deepest board a million rounds make.
FILL_COUNTS = [
    "INSERT INTO best (name, entry, kills, points, entered) "
    "SELECT name, id, kills, points, entered FROM entries",
    "INSERT INTO score_counts (kills, points, n, stored) "
    "SELECT kills, points, COUNT(*), COUNT(*) FROM entries GROUP BY kills, points",
    "INSERT INTO kill_counts (kills, n) SELECT kills, COUNT(*) FROM entries GROUP BY kills",
]


class Postgres:
    """A PostgreSQL server in a private folder, on a socket only."""

    def __init__(self, folder):
        self.bin = next((b for b in PG_BINS if os.path.exists(b + "/pg_ctl")), None)
        if not self.bin:
            raise RuntimeError("no initdb and pg_ctl (Debian's postgresql-15)")
        self.folder = os.path.join(folder, "pg")
        os.mkdir(self.folder, 0o700)
        self.run_as = []
        if os.geteuid() == 0:
            self.run_as = ["runuser", "-u", "postgres", "--"]
            shutil.chown(self.folder, "postgres")
            os.chmod(folder, 0o755)
        self.port = 20000 + os.getpid() % 20000
        subprocess.run(self.run_as + [self.bin + "/initdb", "-A", "trust", "-U", "postgres",
                                      "-D", self.folder + "/data"],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run(self.run_as + [self.bin + "/pg_ctl", "-w", "-D", self.folder + "/data",
                                      "-l", self.folder + "/server.log", "-o",
                                      "-k %s -p %d -c listen_addresses=''" %
                                      (self.folder, self.port), "start"],
                       check=True, stdout=subprocess.DEVNULL)
        self.uri = "postgresql://postgres@%s:%d/postgres" % (
            self.folder.replace("/", "%2F"), self.port)

    def sql(self, statements):
        subprocess.run(["psql", "-q", "-o", "/dev/null", "-v", "ON_ERROR_STOP=1", self.uri,
                        "-c", statements],
                       check=True)

    def stop(self):
        subprocess.run(self.run_as + [self.bin + "/pg_ctl", "-w", "-m", "fast", "-D",
                                      self.folder + "/data", "stop"],
                       stdout=subprocess.DEVNULL)


def fill_sqlite(path, rounds):
    import sqlite3
    db = sqlite3.connect(path, isolation_level=None)
    db.execute("PRAGMA synchronous=OFF")
    db.execute("BEGIN")
    series = "s"
    runs = (rounds + 3) // 4
    db.execute(SERIES_SQLITE.format(n=runs) + " " +
               FILL_RUNS.format(blob="X'00'", series=series))
    db.execute(SERIES_SQLITE.format(n=rounds) + " " + FILL_ENTRIES.format(series=series))
    for statement in FILL_COUNTS:
        db.execute(statement)
    db.execute("COMMIT")
    db.close()


def fill_postgres(pg, rounds):
    runs = (rounds + 3) // 4
    pg.sql("BEGIN;" +
           FILL_RUNS.format(blob="'\\x00'::bytea",
                            series="generate_series(1::bigint, %d) i" % runs) + ";" +
           FILL_ENTRIES.format(series="generate_series(1::bigint, %d) i" % rounds) + ";" +
           ";".join(FILL_COUNTS) +
           ";SELECT setval('runs_id_seq', %d);SELECT setval('entries_id_seq', %d);COMMIT" %
           (runs, rounds))
    pg.sql("VACUUM ANALYZE")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def measure_gets(number, paths, requests, clients, deadline):
    """Each route's times in ms, `requests` each, from `clients` at once."""
    results = {}
    for name, make in paths:
        times = []
        statuses = {}
        lock = threading.Lock()
        left = [requests]

        def client():
            connection = http.client.HTTPConnection("127.0.0.1", number, timeout=30)
            while time.monotonic() < deadline:
                with lock:
                    if left[0] == 0:
                        break
                    left[0] -= 1
                path = make()
                start = time.perf_counter()
                connection.request("GET", path)
                answer = connection.getresponse()
                answer.read()
                elapsed = (time.perf_counter() - start) * 1000
                with lock:
                    times.append(elapsed)
                    statuses[answer.status] = statuses.get(answer.status, 0) + 1
            connection.close()

        threads = [threading.Thread(target=client) for _ in range(clients)]
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        results[name] = (times, statuses)
    return results


def measure_posts(build, number, posts, fixture, folder):
    """Each POST's answer time less its replay's (the mean of two replays of
    the same recording by zorva-headless --prove, one just before and one
    just after), in ms."""
    headless = os.path.join(build, "zorva-headless")
    overheads, spreads, statuses = [], [], {}
    for i in range(posts):
        name = "LOAD" + "".join(chr(65 + i // 26 ** k % 26) for k in (2, 1, 0))
        body = renamed(fixture, name).encode()
        path = os.path.join(folder, "game.rec")
        with open(path, "wb") as f:
            f.write(body)
        def prove():
            start = time.perf_counter()
            subprocess.run([headless, "--prove", path, "--max-frames", "300000"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            return time.perf_counter() - start

        before = prove()
        connection = http.client.HTTPConnection("127.0.0.1", number, timeout=60)
        start = time.perf_counter()
        connection.request("POST", "/api/runs", body, {"Content-Type": "text/plain"})
        answer = connection.getresponse()
        answer.read()
        post = time.perf_counter() - start
        connection.close()
        # The replay's time is taken just before and just after the POST;
        # how far the two lie apart is the noise of the figure.
        after = prove()
        replay = (before + after) / 2
        spreads.append(abs(before - after) * 1000)
        statuses[answer.status] = statuses.get(answer.status, 0) + 1
        overheads.append((post - replay) * 1000)
    return overheads, spreads, statuses


def run_store(kind, args, fixture, deadline):
    folder = tempfile.mkdtemp(prefix="zorva-store-load-")
    pg = None
    try:
        if kind == "sqlite":
            database = "sqlite:" + os.path.join(folder, "board.sqlite")
        else:
            pg = Postgres(folder)
            database = pg.uri
        options = ["--max-submissions-per-minute", "1000000", "--max-reads-per-minute", "1000000"]
        board = Board(args.build, database, folder, options)  # migrates the fresh store
        board.stop()
        start = time.monotonic()
        if kind == "sqlite":
            fill_sqlite(database[len("sqlite:"):], args.rounds)
        else:
            fill_postgres(pg, args.rounds)
        print("%s: %d rounds filled in %.1f s" % (kind, args.rounds, time.monotonic() - start))
        board = Board(args.build, database, folder, options)
        try:
            runs = (args.rounds + 3) // 4
            rng = random.Random(1)
            deep = lambda: rng.randint(args.rounds // 2, args.rounds)
            paths = [
                ("GET /api/board", lambda: "/api/board"),
                ("GET /api/board?offset=10000", lambda: "/api/board?offset=10000"),
                ("GET /api/board?after=DEEP", lambda: "/api/board?after=%d" % deep()),
                ("GET /api/runs/ID", lambda: "/api/runs/%d" % rng.randint(1, runs)),
                ("GET /api/runs/ID/recording",
                 lambda: "/api/runs/%d/recording" % rng.randint(1, runs)),
                ("GET /", lambda: "/"),
            ]
            for name, (times, statuses) in measure_gets(board.port, paths, args.requests,
                                                        args.clients, deadline).items():
                if not times:
                    continue
                print("  %-30s p50 %6.2f ms  p99 %6.2f ms  worst %6.2f ms  %s" %
                      (name, percentile(times, 0.5), percentile(times, 0.99), max(times),
                       statuses))
            # Reads go on while the POSTs are stored: they never wait for
            # the writer.
            reading = [True]
            during = []

            def reader():
                connection = http.client.HTTPConnection("127.0.0.1", board.port, timeout=30)
                while reading[0]:
                    start = time.perf_counter()
                    connection.request("GET", "/api/board?after=%d" % deep())
                    connection.getresponse().read()
                    during.append((time.perf_counter() - start) * 1000)
                connection.close()

            thread = threading.Thread(target=reader)
            thread.start()
            overheads, spreads, statuses = measure_posts(args.build, board.port, args.posts,
                                                         fixture, folder)
            reading[0] = False
            thread.join()
            print("  %-30s p50 %6.2f ms  p99 %6.2f ms  (answer less its replay)  %s" %
                  ("POST /api/runs overhead", statistics.median(overheads),
                   percentile(overheads, 0.99), statuses))
            print("  %-30s p50 %6.2f ms  p99 %6.2f ms  (the noise of the overhead)" %
                  ("  two replays apart", statistics.median(spreads),
                   percentile(spreads, 0.99)))
            print("  %-30s p50 %6.2f ms  p99 %6.2f ms  %d requests" %
                  ("GET after=DEEP during POSTs", percentile(during, 0.5),
                   percentile(during, 0.99), len(during)))
        finally:
            board.stop()
    finally:
        if pg:
            pg.stop()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--stores", default="sqlite,postgresql")
    parser.add_argument("--rounds", type=int, default=1000000)
    parser.add_argument("--requests", type=int, default=2000)
    parser.add_argument("--clients", type=int, default=4)
    parser.add_argument("--posts", type=int, default=20)
    parser.add_argument("--build", default=os.path.join(TOP, "build"))
    args = parser.parse_args()
    with open(FIXTURE) as f:
        fixture = f.read()
    deadline = time.monotonic() + 600
    for kind in args.stores.split(","):
        if kind not in ("sqlite", "postgresql"):
            print("board-store-load: --stores takes sqlite and postgresql", file=sys.stderr)
            return 2
        run_store(kind, args, fixture, deadline)
    return 0


if __name__ == "__main__":
    sys.exit(main())
