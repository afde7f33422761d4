"""The game's name drawn as bevelled, dripping letters from distance fields.

render() returns a map of pixel -> tone: a float 0..1 inside the letters
(dark .. light) or -1 on the outline; the caller maps tones to its own colours.
"""
import math
import random

W = 13.0                 # stroke half-width, letter units
LW, LH = 84.0, 130.0     # letter box
GAP = 17.0


def _bar(px, py, ax, ay, bx, by, ext):
    """Signed distance to a straight stroke of half-width W with square ends extended by ext."""
    dx, dy = bx - ax, by - ay
    ln = math.hypot(dx, dy)
    ux, uy = dx / ln, dy / ln
    rx, ry = px - (ax + bx) / 2, py - (ay + by) / 2
    u = abs(rx * ux + ry * uy) - (ln / 2 + ext) + 2.0
    v = abs(-rx * uy + ry * ux) - W + 2.0
    return math.hypot(max(u, 0.0), max(v, 0.0)) + min(max(u, v), 0.0) - 2.0


def _box(px, py, x0, y0, x1, y1):
    qx = abs(px - (x0 + x1) / 2) - (x1 - x0) / 2
    qy = abs(py - (y0 + y1) / 2) - (y1 - y0) / 2
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0)


def _ring(px, py, cx, cy, hx, hy, r):
    qx = abs(px - cx) - hx + r
    qy = abs(py - cy) - hy + r
    out = math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return abs(out) - W


def _arc_right(px, py, cx, cy, r):
    if px >= cx:
        return abs(math.hypot(px - cx, py - cy) - r) - W
    return _box(px, py, cx - 1, cy - r - W, cx, cy - r + W) if py < cy else \
        _box(px, py, cx - 1, cy + r - W, cx, cy + r + W)


def _letter_prims(ch, x0):
    t, b = W, LH - W
    l, r = x0 + W, x0 + LW - W
    c = x0 + LW / 2
    if ch == 'Z':
        return [('s', l, t, r, t, W), ('s', r - 4, t, l + 4, b, 30), ('s', l, b, r, b, W)]
    if ch == 'O':
        return [('o', c, LH / 2, LW / 2 - W, LH / 2 - W, 30.0)]
    if ch == 'R':
        br = 26.0
        bx = r - br
        mid = t + 2 * br
        return [('s', l, t, l, b, W), ('s', l, t, bx, t, W), ('s', l, mid, bx, mid, W),
                ('a', bx, t + br, br), ('s', bx - 2, mid + 4, r + 2, b, W)]
    if ch == 'V':
        return [('s', l - 2, t, c, b, 30), ('s', r + 2, t, c, b, 30)]
    if ch == 'A':
        return [('s', c, t, l - 2, b, 30), ('s', c, t, r + 2, b, 30),
                ('s', l + 10, LH * 0.66, r - 10, LH * 0.66, 0)]
    raise ValueError(ch)


def _drips(ch, x0, rng):
    """(x, y_start, length, width) in letter units for a letter's drips."""
    b = LH - 2
    c = x0 + LW / 2
    table = {
        'Z': [(x0 + 20, b, 62, 5.5), (x0 + 58, b, 30, 4.5), (x0 + 70, 2 * W - 2, 22, 4.0)],
        'O': [(c - 6, b, 48, 5.0), (x0 + 14, LH * 0.72, 20, 4.0)],
        'R': [(x0 + W, b, 70, 6.0), (x0 + 40, 27 * 2 + 2 * W - 2, 26, 4.0), (x0 + LW - 14, b, 38, 4.5)],
        'V': [(c, b + 1, 80, 6.5), (x0 + 8, 40, 18, 3.5)],
        'A': [(x0 + 12, b, 44, 5.0), (x0 + LW - 14, b, 66, 5.5), (c + 4, LH * 0.66 + W - 2, 22, 4.0)],
    }
    out = []
    for x, y, ln, wd in table[ch]:
        out.append((x + rng.uniform(-2, 2), y, ln * rng.uniform(0.85, 1.15), wd))
    return out


def _prim_dist(p, px, py):
    k = p[0]
    if k == 's':
        return _bar(px, py, p[1], p[2], p[3], p[4], p[5])
    if k == 'o':
        return _ring(px, py, p[1], p[2], p[3], p[4], p[5])
    return _arc_right(px, py, p[1], p[2], p[3])


def _smin(a, b, k):
    h = min(1.0, max(0.0, 0.5 + 0.5 * (b - a) / k))
    return b * (1 - h) + a * h - k * h * (1 - h)


class _Noise:
    def __init__(self, seed, cell):
        self.rng = random.Random(seed)
        self.cell = cell
        self.v = {}

    def _at(self, i, j):
        if (i, j) not in self.v:
            self.v[(i, j)] = self.rng.random()
        return self.v[(i, j)]

    def __call__(self, x, y):
        fx, fy = x / self.cell, y / self.cell
        i, j = int(math.floor(fx)), int(math.floor(fy))
        u, v = fx - i, fy - j
        u, v = u * u * (3 - 2 * u), v * v * (3 - 2 * v)
        a = self._at(i, j) * (1 - u) + self._at(i + 1, j) * u
        b = self._at(i, j + 1) * (1 - u) + self._at(i + 1, j + 1) * u
        return a * (1 - v) + b * v


def render(left, top, scale, text='ZORVA', skew=0.12, seed=7, drips=True):
    """Tones of the title whose letter boxes start at (left, top) and are scaled by scale."""
    rng = random.Random(seed)
    letters = []
    for i, ch in enumerate(text):
        x0 = i * (LW + GAP)
        prims = _letter_prims(ch, x0)
        dr = _drips(ch, x0, rng) if drips else []
        letters.append((x0, prims, dr))
    total_w = len(text) * LW + (len(text) - 1) * GAP
    mid = LH / 2

    def dist(ux, uy):
        d = 1e9
        for x0, prims, dr in letters:
            if ux < x0 - 30 or ux > x0 + LW + 30:
                continue
            dl = 1e9
            for p in prims:
                dl = min(dl, _prim_dist(p, ux, uy))
            d = min(d, max(dl, _box(ux, uy, x0, 0.0, x0 + LW, LH)))
            for (dx, dy, ln, wd) in dr:
                if abs(ux - dx) > wd + 6 or uy < dy - 12 or uy > dy + ln + wd + 4:
                    continue
                t = min(1.0, max(0.0, (uy - dy) / ln))
                rad = wd * (1 - 0.45 * t)
                dd = math.hypot(ux - dx, uy - min(max(uy, dy), dy + ln)) - rad
                blob = math.hypot(ux - dx, uy - (dy + ln)) - (wd * 0.55 + 1.6)
                d = _smin(d, min(dd, blob), 4.0)
        return d

    noise = _Noise(seed + 1, 9.0)
    grain = random.Random(seed + 2)
    inv = 1.0 / scale
    # screen extent
    x_lo = int(left - 40 * scale)
    x_hi = int(left + (total_w + 40) * scale)
    y_lo = int(top - 10 * scale)
    y_hi = int(top + (LH + 110) * scale)
    field = {}
    for y in range(y_lo, y_hi + 1):
        uy = (y + 0.5 - top) * inv
        for x in range(x_lo, x_hi + 1):
            ux = (x + 0.5 - left) * inv + (uy - mid) * skew
            field[(x, y)] = dist(ux, uy) * scale
    tones = {}
    lx, ly = -0.6, -0.8
    bevel = 7.0 * scale + 1.0
    for (x, y), d in field.items():
        if d >= 0:
            continue
        if d > -1.3:
            tones[(x, y)] = -1.0
            continue
        gx = field.get((x + 1, y), d) - field.get((x - 1, y), d)
        gy = field.get((x, y + 1), d) - field.get((x, y - 1), d)
        gl = math.hypot(gx, gy) or 1.0
        gx, gy = gx / gl, gy / gl
        depth = -d
        slope = max(0.0, 1.0 - depth / bevel)
        lam = (gx * lx + gy * ly) * -1.0          # edges facing the light get brighter
        vert = 1.0 - (y - top) / (LH * scale)      # lighter towards the top
        t = 0.26 + 0.12 * vert + 0.5 * lam * slope
        if lam * slope > 0.55:
            t += 0.12                               # wet gloss on the lit edges
        t += 0.16 * (noise(x * inv, y * inv) - 0.5)
        t += grain.uniform(-0.04, 0.04)
        if depth < 2.5 * scale + 1 and lam < 0:
            t -= 0.08
        tones[(x, y)] = min(1.0, max(0.0, t))
    return tones
