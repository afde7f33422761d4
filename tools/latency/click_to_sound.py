#!/usr/bin/env python3
"""Click-to-sound latency and CPU use of the real zorva on a virtual display.

Starts Xvfb (640 x 480, so window and game coordinates agree) and zorva with
SDL's disk audio driver writing into a FIFO. A reader thread timestamps
every period the audio callback hands over. Clicks go through XTest; the
latency of a click is the time from the click to the first period with a
non-zero sample. SDL's disk driver writes through stdio, so a small
preloaded library (flush_writes.c beside this file, compiled with cc at the
start) flushes every period as it is written. Also reports the process's
CPU ticks over 10 s while the window has the focus and while it does not.

    tools/latency/click_to_sound.py PATH/TO/zorva [--clicks N] [--display :N]
                                    [--peer PATH/TO/present_only] [--moving]
                                    [--pad a|rt|b]

With --pad, PATH/TO/zorva is build/bench/zorva_pad_presses (the game with
SDL's virtual controller, tools/latency/pad_presses.cpp), and the presses
are the controller's A button, right trigger or B button instead of
clicks: the program presses when told on its standard input and answers
with the CLOCK_MONOTONIC time of the press, which time.monotonic_ns()
reads too.

With --moving, the round is measured a second time while the pointer moves
every 8 ms, so that every frame changes. With --peer, the peer program
(present_only.cpp beside this file: SDL only presenting a 640 x 480 frame
60 times a second) runs alone on the same display afterwards and its ticks
over 10 s are reported beside the game's.

Figures, not a test: the machine's load changes them.
"""
import argparse
import ctypes
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time

PERIOD_BYTES = 256 * 4  # the game asks for 256-frame periods of 16-bit stereo


class Audio:
    """Reads the FIFO the disk driver writes, one period at a time."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.loud = []  # monotonic ns of each period with a non-zero sample
        self.last_loud = 0
        self.periods = 0
        threading.Thread(target=self.run, daemon=True).start()

    def run(self):
        with open(self.path, "rb", buffering=0) as fifo:
            while True:
                data = fifo.read(PERIOD_BYTES)
                now = time.monotonic_ns()
                if not data:
                    return
                with self.lock:
                    self.periods += 1
                    if data.count(0) != len(data):
                        self.loud.append(now)
                        self.last_loud = now

    def first_loud_after(self, t0, timeout_s):
        end = time.monotonic() + timeout_s
        while time.monotonic() < end:
            with self.lock:
                for t in self.loud:
                    if t >= t0:
                        return t
            time.sleep(0.0005)
        return None

    def quiet_for(self, seconds):
        with self.lock:
            return time.monotonic_ns() - self.last_loud > seconds * 1e9


class X:
    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise SystemExit("cannot open display " + display)
        # A refused request (focus on a window not yet shown) is reported,
        # not fatal: Xlib's default handler would end the process.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self.errors = 0

        def on_error(_dpy, _event):
            self.errors += 1
            return 0

        self.on_error = handler_type(on_error)
        self.x11.XSetErrorHandler(self.on_error)
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
        self.x11.XSync(self.dpy, 0)

    def click(self, button=1):
        """Presses and releases; returns the time the press was sent."""
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 1, 0)
        t0 = time.monotonic_ns()
        self.x11.XSync(self.dpy, 0)
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 0, 0)
        self.x11.XSync(self.dpy, 0)
        return t0

    def focus(self, window):
        self.x11.XSetInputFocus(self.dpy, window, 1, 0)  # RevertToPointerRoot
        self.x11.XSync(self.dpy, 0)


def ticks(pid):
    """utime + stime of the whole process, in clock ticks."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def ticks_over(pid, seconds):
    before = ticks(pid)
    time.sleep(seconds)
    return ticks(pid) - before


def ticks_while_moving(pid, x, seconds):
    """Ticks while the pointer moves every 8 ms: every frame changes."""
    before = ticks(pid)
    end = time.monotonic() + seconds
    step = 0
    while time.monotonic() < end:
        x.move(200 + step % 240, 150 + step % 60)
        step += 1
        time.sleep(0.008)
    return ticks(pid) - before


def game_window(display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "ZORVA"], capture_output=True,
                         text=True, env=dict(os.environ, DISPLAY=display)).stdout.split()
    return int(out[0]) if out else 0


def flush_shim(work):
    """Compiles flush_writes.c into work; returns the library's path."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "flush_writes.c")
    library = os.path.join(work, "flush_writes.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, source, "-ldl"], check=True)
    return library


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("zorva")
    ap.add_argument("--clicks", type=int, default=20)
    ap.add_argument("--display", default=":71")
    ap.add_argument("--peer")
    ap.add_argument("--moving", action="store_true",
                    help="also measure the round with the pointer moving all the time")
    ap.add_argument("--pad", choices=["a", "rt", "b"],
                    help="press this control of the virtual controller instead of clicking")
    args = ap.parse_args()

    work = tempfile.mkdtemp(prefix="zorva-latency-")
    fifo = os.path.join(work, "audio.fifo")
    os.mkfifo(fifo)
    shim = flush_shim(work)
    xvfb = subprocess.Popen(["Xvfb", args.display, "-screen", "0", "640x480x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        time.sleep(1.5)
        audio = Audio(fifo)
        env = dict(os.environ, DISPLAY=args.display, SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=fifo, SDL_DISKAUDIODELAY="5",
                   LD_PRELOAD=shim)
        pipe = subprocess.PIPE if args.pad else subprocess.DEVNULL
        game = subprocess.Popen([os.path.abspath(args.zorva), "--no-record"], cwd=work, env=env,
                                stdin=pipe, stdout=pipe, stderr=subprocess.DEVNULL, text=True)

        def press():
            """A click, or the controller's press; the time it was made."""
            if not args.pad:
                return x.click()
            game.stdin.write(args.pad + "\n")
            game.stdin.flush()
            while True:
                line = game.stdout.readline()
                if not line:
                    raise SystemExit("the controller's program ended")
                if line.startswith("pressed "):
                    return int(line.split()[1])
        x = X(args.display)
        window = 0
        for _ in range(100):
            window = game_window(args.display)
            if window:
                break
            time.sleep(0.1)
        if not window:
            raise SystemExit("no game window")
        time.sleep(2)  # shown by then
        x.focus(window)
        # The intro runs about 12 s, then the menu; START is the band below 400.
        time.sleep(16)
        x.move(320, 405)
        time.sleep(0.3)
        x.click()
        time.sleep(3.5)  # the lead-in before the round
        active = ticks_over(game.pid, 10)
        moving = ticks_while_moving(game.pid, x, 10) if args.moving else None

        latencies = []
        misses = 0
        x.move(320, 200)
        for _ in range(args.clicks):
            deadline = time.monotonic() + 5
            while not audio.quiet_for(0.3) and time.monotonic() < deadline:
                time.sleep(0.05)
            t0 = press()
            t1 = audio.first_loud_after(t0, 2.0)
            if t1 is None:
                misses += 1
            else:
                latencies.append((t1 - t0) / 1e6)
            time.sleep(0.2)

        x.focus(0)  # nobody has the focus: the game is inactive
        time.sleep(3)
        inactive = ticks_over(game.pid, 10)

        game.terminate()
        game.wait(10)
        game = None
        if args.peer:
            peer = subprocess.Popen([os.path.abspath(args.peer)], cwd=work,
                                    env=dict(os.environ, DISPLAY=args.display),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(2)
            peer_ticks = ticks_over(peer.pid, 10)
            peer.terminate()
            peer.wait(10)

        print(f"clock ticks per second: {os.sysconf('SC_CLK_TCK')}")
        if args.peer:
            print(f"peer (SDL presenting only, 60 Hz): {peer_ticks} ticks over 10 s")
        print(f"active (round, focus): {active} ticks over 10 s")
        if moving is not None:
            print(f"active, pointer moving every 8 ms: {moving} ticks over 10 s")
        print(f"inactive (focus taken away): {inactive} ticks over 10 s")
        if latencies:
            latencies.sort()
            what = f"controller {args.pad}" if args.pad else "click"
            print(f"{what} to first non-silent period: n={len(latencies)} misses={misses} "
                  f"median={statistics.median(latencies):.2f} ms min={latencies[0]:.2f} ms "
                  f"max={latencies[-1]:.2f} ms")
        else:
            print(f"no click was heard ({misses} clicks)")
    finally:
        if game:
            game.terminate()
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
