"""What the board's load tools share: the kept game under another name,
and a zorva-board started on a free loopback socket."""
import os
import re
import subprocess
import threading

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
    return re.sub(r"wrote 58544553544552", "wrote " + name.encode().hex(), text, count=1)


class Board:
    """A zorva-board on a free loopback socket, with `options` beside its
    database; its temporary files in `folder`."""

    def __init__(self, build, database, folder, options=()):
        self.process = subprocess.Popen(
            [os.path.join(build, "zorva-board"), "--listen", "127.0.0.1:0",
             "--database", database] + list(options),
            stderr=subprocess.PIPE, text=True, env=dict(os.environ, TMPDIR=folder))
        self.pid = self.process.pid
        said = ""
        for line in self.process.stderr:
            said += line
            match = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
            if match:
                self.port = int(match.group(1))
                # The rest it says (the access log) is not read: keep the
                # pipe from filling, which would stop the board.
                threading.Thread(target=self.process.stderr.read, daemon=True).start()
                return
        self.process.kill()
        raise RuntimeError("the board did not start: " + said)

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)
