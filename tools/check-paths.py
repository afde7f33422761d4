#!/usr/bin/env python3
"""Checks that every repository path the documents name exists.

Reads every tracked Markdown file whole, and the comments of tracked
source: C and C++ (// and /* */), JavaScript, CMake, shell and Python (#
comments and Python docstrings; not the body of a shell here-document). Prints each name that does not exist as
`file:line: path` and exits 1; exits 0 when all of them exist.

What counts as a path: a word (letters, digits and . _ - + / * < > { } $)
that either
  - starts with one of the repository's top-level folders and a slash
    (app/, sim/, ..., .ci/), resolved from the top directory, or
  - ends in a file name with a source extension (.cpp, .h, .py, .sh, .md,
    .txt, ...), resolved from the top directory, from the naming file's
    folder, or, when it has no folder or a partial one, as the tail of any
    tracked path (`key_map.cpp`, `sdl/key_map.cpp`). Without a folder only
    code and document names count (.cpp, .h, .py, .sh, .md, ...): bare
    .js, .txt or .wav names are build outputs and examples (zorva.js).
A folder (`hosts/sdl`, `tests/`) exists when a tracked file lies in it.
Not checked: URLs, absolute and home paths, words with a shell or CMake
variable (`$build/...`), headers named in angle brackets (`<SDL2/SDL.h>`:
the system's), and paths git ignores (build outputs such as build/, dist/,
recordings/). A glob (`assets/*.bmp`) must match a tracked file. A
placeholder (`tests/<folder>`, `{a,b}`, `NAME`, `...`) is checked up to
the folder before it; a file name in capitals (FILE.wav) is one too.
The paths in PENDING below are named ahead of the change that brings them.

  tools/check-paths.py [TOP]     checks the tree at TOP (default: this
                                 script's repository); about a second
"""
import fnmatch
import os
import re
import subprocess
import sys

# Paths named ahead of the change that brings them, each with the reason.
# Remove an entry once its change has landed.
PENDING = set()

SOURCE_EXTS = {
    "c", "cc", "cpp", "h", "hpp", "inc", "cmake", "sh", "py", "js", "mjs",
    "md", "txt", "html", "in", "rc", "manifest", "supp", "rec", "bmp", "wav",
}
# A name without a folder is a path only with one of these: bare names of
# other kinds are mostly outputs and examples (zorva.js, out.txt).
BARE_EXTS = {"c", "cc", "cpp", "h", "hpp", "inc", "cmake", "sh", "py", "mjs", "md"}

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

C_LIKE = {"c", "cc", "cpp", "h", "hpp", "inc", "js", "mjs"}

WORD = re.compile(r"[A-Za-z0-9_.+\-/*<>{}$~]+")


def tracked_files():
    out = subprocess.run(["git", "-C", TOP, "ls-files", "-z"], check=True,
                         capture_output=True).stdout.decode()
    return [f for f in out.split("\0") if f]


def kind_of(path):
    name = os.path.basename(path)
    if name.endswith(".md"):
        return "md"
    if name == "CMakeLists.txt" or name.endswith(".cmake"):
        return "hash"
    ext = name.rsplit(".", 1)[-1] if "." in name else ""
    if ext in C_LIKE:
        return "c"
    if ext in ("sh", "py") or name.endswith(".sh.in"):
        return "py" if ext == "py" else "hash"
    if "." not in name:
        try:
            with open(os.path.join(TOP, path), "rb") as f:
                first = f.readline()
        except OSError:
            return None
        if first.startswith(b"#!") and (b"sh" in first or b"python" in first):
            return "py" if b"python" in first else "hash"
    return None


def c_comments(text):
    """Yields (line, comment text) for // and /* */ comments, skipping strings."""
    i, n, line = 0, len(text), 1
    while i < n:
        ch = text[i]
        if ch == "\n":
            line += 1
            i += 1
        elif ch in "\"'`":
            # A raw string R"x(...)x" ends at its own delimiter.
            m = re.match(r'R"([^(\s]{0,16})\(', text[i - 1:i + 20]) if ch == '"' and i else None
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
            else:
                end = i + 1
                while end < n and text[end] != ch and (text[end] != "\n" or ch == "`"):
                    end += 2 if text[end] == "\\" else 1
                end += 1
            line += text.count("\n", i, end)
            i = end
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            yield line, text[i + 2:end]
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end
            for k, part in enumerate(text[i + 2:end].split("\n")):
                yield line + k, part
            line += text.count("\n", i, end)
            i = end + 2
        else:
            i += 1


def hash_comments(text, python):
    """Yields (line, comment text) for # comments (and Python docstrings).
    The body of a shell here-document is data, not comments."""
    in_doc = None
    heredoc = None
    for num, raw in enumerate(text.split("\n"), 1):
        if heredoc:
            if raw.strip() == heredoc:
                heredoc = None
            continue
        if not python:
            m = re.search(r"<<-?\s*(['\"]?)([A-Za-z_][A-Za-z0-9_]*)\1", raw)
            if m:
                heredoc = m.group(2)
        if in_doc:
            end = raw.find(in_doc)
            yield num, raw if end < 0 else raw[:end]
            if end >= 0:
                in_doc = None
            continue
        if num == 1 and raw.startswith("#!"):
            continue
        stripped = raw.lstrip()
        if python and stripped[:3] in ('"""', "'''"):
            quote = stripped[:3]
            rest = stripped[3:]
            end = rest.find(quote)
            yield num, rest if end < 0 else rest[:end]
            if end < 0:
                in_doc = quote
            continue
        quote = None
        for k, ch in enumerate(raw):
            if quote:
                if ch == "\\":
                    continue
                if ch == quote:
                    quote = None
            elif ch in "\"'":
                quote = ch
            elif ch == "#" and (k == 0 or raw[k - 1] in " \t;(") and not raw[k - 1:k] == "$":
                yield num, raw[k + 1:]
                break


def candidates(text):
    """Path-like words of a piece of text, with their surrounding trimmed."""
    for m in WORD.finditer(text):
        word = m.group(0)
        before = text[m.start() - 1] if m.start() else ""
        after = text[m.end()] if m.end() < len(text) else ""
        # A header in angle brackets is the system's; a URL is not ours.
        if word.startswith("<") and word.endswith(">"):
            continue
        if after == ":" and text[m.end():m.end() + 3] == "://":
            continue
        if before in ":$" or "$" in word or word.startswith(("/", "~", "//")):
            continue
        word = word.strip("<>").rstrip(".-")
        if word:
            yield word


def split_ext(name):
    base = name.rsplit("/", 1)[-1]
    return base.rsplit(".", 1)[-1] if "." in base.strip(".") else ""


class Tree:
    def __init__(self, files):
        self.files = set(files)
        self.dirs = set()
        self.tails = set()
        for f in files:
            parts = f.split("/")
            for k in range(1, len(parts)):
                self.dirs.add("/".join(parts[:k]))
            for k in range(len(parts)):
                self.tails.add("/".join(parts[k:]))
        self.top = {f.split("/", 1)[0] for f in files if "/" in f}

    def exists(self, path):
        path = path.rstrip("/")
        return path in self.files or path in self.dirs or path == ""

    def glob(self, pattern):
        return any(fnmatch.fnmatchcase(f, pattern) for f in self.files)


def check_word(tree, word, here):
    """None when the word is no path or names something that exists, else
    the path to report."""
    # Placeholders and alternatives: check the folder before them.
    cut = re.search(r"[<{]|\.\.\.|(?:^|/)[A-Z][A-Z0-9_]+(?:/|$)", word)
    # A glob: something tracked has to match it.
    is_glob = "*" in word and not cut
    first = word.split("/", 1)[0]
    rooted = "/" in word and first in tree.top
    ext = split_ext(word)
    if not rooted and not (ext in SOURCE_EXTS and re.match(r"[A-Za-z0-9_.\-]+$",
                                                           word.rsplit("/", 1)[-1])):
        return None
    if not rooted and "/" not in word and (ext not in BARE_EXTS or word.startswith(".")):
        return None  # an output or example, or a bare extension (".cpp files")
    stem = word.rsplit("/", 1)[-1].split(".", 1)[0]
    if re.fullmatch(r"[A-Z][A-Z0-9_]*", stem) and not tree.exists(word) \
            and not tree.glob("*/" + word) and stem != "README":
        return None  # a placeholder (FILE.wav, PICTURE.bmp)
    if cut:
        folder = word[:cut.start()].rsplit("/", 1)[0] if "/" in word[:cut.start()] else ""
        if not rooted or tree.exists(folder):
            return None
        return word
    if is_glob:
        if tree.glob(word) or (not rooted and tree.glob(os.path.join(here, word))):
            return None
        return word
    if tree.exists(word):
        return None
    local = os.path.normpath(os.path.join(here, word)) if here else word
    if tree.exists(local):
        return None
    if not rooted and word.rstrip("/") in tree.tails:
        return None
    return word


def ignored(paths):
    """The paths git ignores (build outputs)."""
    if not paths:
        return set()
    proc = subprocess.run(["git", "-C", TOP, "check-ignore", "--no-index", "--stdin", "-z"],
                          input="\0".join(paths).encode(), capture_output=True)
    return {p for p in proc.stdout.decode().split("\0") if p}


def main():
    global TOP
    if len(sys.argv) > 1:
        TOP = os.path.abspath(sys.argv[1])
    files = tracked_files()
    tree = Tree(files)
    hits = []
    for path in files:
        kind = kind_of(path)
        if kind is None:
            continue
        try:
            with open(os.path.join(TOP, path), encoding="utf-8", errors="replace") as f:
                text = f.read()
        except OSError:
            continue
        if kind == "md":
            pieces = enumerate(text.split("\n"), 1)
        elif kind == "c":
            pieces = c_comments(text)
        else:
            pieces = hash_comments(text, kind == "py")
        here = os.path.dirname(path)
        for line, piece in pieces:
            for word in candidates(piece):
                bad = check_word(tree, word, here)
                if bad and bad not in PENDING:
                    hits.append((path, line, bad))
    skip = ignored(sorted({h[2] for h in hits}))
    status = 0
    for path, line, bad in hits:
        if bad in skip:
            continue
        print(f"{path}:{line}: {bad}")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
