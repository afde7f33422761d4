"""The sprite sheet (BMP3): 628 x 109, cells 16 x 16 on a 17-pixel grid, 37 per row.

Cell contents follow the sprite catalogue; the banner and the crater are drawn
last at their fixed rectangles.  Every cell pixel that is not part of a sprite
keeps index 12, which the sheet's colour table makes (1, 1, 1).
"""
import math
import random

import font
import palette as P
from canvas import Canvas

WIDTH, HEIGHT = 628, 109
PITCH, SIZE, COLUMNS = 17, 16, 37
BG = P.SHEET_BACKGROUND

BANNER = (80, 86, 568, 106)      # corners inclusive
CRATER = (571, 52, 626, 107)
OUTLINE_PICTURE = (0, 86, 64, 108)

S = P.shade

# Colours of the figure and its parts.
FIG = {
    'H': S('hair', 0.12), 'h': S('hair', 0.38), 'k': S('hair', 0.62),
    's': S('skin', 0.62), 'S': S('skin', 0.32), 'e': 3, 'm': S('red', 0.25),
    'b': S('blue', 0.5), 'B': S('blue', 0.22), 'l': S('blue', 0.72),
    't': S('blue', 0.3), 'T': S('blue', 0.08),
    'r': S('red', 0.55), 'R': S('red', 0.15), 'p': S('red', 0.92),
    'w': S('pink', 0.5), 'y': S('yellow', 0.6),
}

HEAD = [
    "......HhhH......",
    ".....hkhkhhH....",
    ".....Sesesh.....",
    ".....ssssss.....",
    "......Ssms......",
]

POSES = [
    # arms up, legs apart
    HEAD[:1] + [
        "..s..hkhkhhH.s..",
        "..s..Sesesh..s..",
        "...b.ssssss.b...",
        "...b..Ssms..b...",
        "....bblbbbBB....",
        ".....lbbbbB.....",
        ".....lbbbbB.....",
        ".....lbbbbB.....",
        ".....bbbbbB.....",
        ".....BBBBBB.....",
        ".....tttttT.....",
        "....ttT..ttT....",
        "....tT....tT....",
        "...tT......tT...",
        "..SS........SS..",
    ],
    # arms out, legs together
    HEAD + [
        "..sbbblbbbBBbs..",
        ".....lbbbbB.....",
        ".....lbbbbB.....",
        ".....lbbbbB.....",
        ".....bbbbbB.....",
        ".....BBBBBB.....",
        ".....tttttT.....",
        ".....ttTttT.....",
        ".....ttTttT.....",
        ".....ttTttT.....",
        "....SSS.SSS.....",
    ],
    # arms down, running stride
    HEAD + [
        "....bblbbbBB....",
        "....blbbbbBB....",
        "....blbbbbBB....",
        "....blbbbbBB....",
        "....bbbbbbBB....",
        "....sBBBBBBs....",
        ".....tttttT.....",
        "....ttT.ttT.....",
        "...ttT...ttT....",
        "..tT......tT....",
        ".SS........SS...",
    ],
    # one arm up, one down, legs crossing
    [
        "......HhhH....s.",
        ".....hkhkhhH.s..",
        ".....Sesesh.b...",
        ".....ssssssb....",
        "......SsmsB.....",
        "....bblbbbB.....",
        "...b.lbbbbB.....",
        "..b..lbbbbB.....",
        ".s...bbbbbB.....",
        ".....bbbbbB.....",
        ".....BBBBBB.....",
        ".....tttttT.....",
        ".....ttTttT.....",
        "......tTtT......",
        ".....tT..tT.....",
        "....SS....SS....",
    ],
]

HEADLESS = [
    [
        "........p.......",
        "..s...r.r.r..s..",
        "..s....rpr...s..",
        "...b...rRr..b...",
        "...b..RrprR.b...",
    ] + POSES[0][5:],
    [
        ".....p.....r....",
        "......r..p......",
        ".......rr.......",
        "......rprR......",
        "......RrrR......",
    ] + POSES[1][5:],
]

LEGLESS = [
    POSES[0][:11] + [
        ".....RrRrR......",
        "......r.rR......",
        "......r..r......",
        ".........p......",
        "................",
    ],
    [
        "......HhhH......",
        "..s..hkhkhhH.s..",
        "..s..Sesesh..s..",
        "...b.ssssss.b...",
        "...b..Ssms..b...",
        "....bblbbbBB....",
        ".....lbbbbB.....",
        ".....lbbbbB.....",
        ".....lbbbbB.....",
        ".....bbbbbB.....",
        ".....BBBBBB.....",
        ".....rRrRrR.....",
        ".....R.rr.r.....",
        "........r.......",
        ".......p........",
        "................",
    ],
]

HEAD_PART = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "......HhhH......",
    ".....hkhkhhH....",
    ".....Sesesh.....",
    ".....ssssss.....",
    "......Ssms......",
    "......rRrr......",
    ".......rR.......",
]

BLOODY_HEAD = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "......hrRr......",
    ".....rprrRr.....",
    ".....RrsrrR.....",
    ".....rRrprr.....",
    ".....Rrrrrr.....",
    "......RrRr......",
    ".......rR.......",
]

ARM = [           # 8 x 8, stump at the left
    "........",
    "........",
    "........",
    "rRbbbbSs",
    "prbbBBss",
    "RRBBBBS.",
    "........",
    "........",
]
BENT_ARM = [
    "......ss",
    ".....sSs",
    "....bB..",
    "rRbbbB..",
    "prbbB...",
    "RRBB....",
    "........",
    "........",
]
LEG = [           # 8 x 8, stump at the left
    "........",
    "........",
    "rRtttt..",
    "prttttTS",
    "rRtttTTS",
    "RRTTTTSS",
    "........",
    "........",
]
BENT_LEG = [
    "........",
    "....tTSS",
    "....tTS.",
    "rRttTT..",
    "prtttT..",
    "RRTTT...",
    "........",
    "........",
]


def _rot90(rows, turns):
    for _ in range(turns % 4):
        n = len(rows)
        rows = [''.join(rows[n - 1 - j][i] for j in range(n)) for i in range(n)]
    return rows


class Sheet:
    def __init__(self):
        self.c = Canvas(WIDTH, HEIGHT, BG)

    def origin(self, n):
        return (n % COLUMNS) * PITCH, (n // COLUMNS) * PITCH

    def cell_map(self, n, rows, legend=FIG, dx=0, dy=0):
        x, y = self.origin(n)
        self.c.pixmap(x + dx, y + dy, rows, legend)

    def cell_set(self, n, px, py, colour):
        if 0 <= px < SIZE and 0 <= py < SIZE:
            x, y = self.origin(n)
            self.c.set(x + px, y + py, colour)

    # ---- grid ---------------------------------------------------------
    def grid(self):
        red, magenta, cyan = S('red', 0.5), S('magenta', 0.5), S('cyan', 0.45)
        for k in range(COLUMNS - 1):
            x = k * PITCH + SIZE
            for y in range(0, 6 * PITCH - 1):
                self.c.set(x, y, red)
        for r in range(6):
            y = r * PITCH + SIZE
            for x in range(WIDTH):
                self.c.set(x, y, magenta if (x % PITCH) == SIZE else cyan)

    # ---- font ---------------------------------------------------------
    def glyphs(self):
        ramp = [S('red', t) for t in (0.98, 0.93, 0.88, 0.84, 0.8, 0.76, 0.72, 0.68, 0.64, 0.6)]
        shadow = P.DARKS.index((52, 4, 4)) + 1
        for i, ch in enumerate(font.FONT_CHARSET):
            if ch == ' ':
                continue
            bits = font.bold_rows(ch)
            x0, y0 = self.origin(i)
            ox, oy = x0 + 1, y0 + 3
            for r, row in enumerate(bits):
                for col, on in enumerate(row):
                    if on:
                        self.c.set(ox + col + 1, oy + r + 1, shadow)
            for r, row in enumerate(bits):
                for col, on in enumerate(row):
                    if on:
                        self.c.set(ox + col, oy + r, ramp[r])

    # ---- small items ----------------------------------------------------
    def shell(self, n):
        Y, y, o = S('yellow', 0.9), S('yellow', 0.6), S('yellow', 0.3)
        G, g, d = S('grey', 0.8), S('grey', 0.58), S('grey', 0.36)
        rows = [".Yy.", "YYyo", "yyyo", "oooo"] + ["Ggd" + "d"] * 8 + ["ggdd"]
        legend = {'Y': Y, 'y': y, 'o': o, 'G': G, 'g': g, 'd': d}
        self.cell_map(n, rows, legend, 0, 1)

    def blood_dot(self, n):
        self.cell_map(n, ["pr", "rR"], FIG, 7, 14)

    def bullet_hole(self, n):
        dark, mid, light = S('grey', 0.06), S('grey', 0.24), S('grey', 0.42)
        for py in range(16):
            for px in range(16):
                d = math.hypot(px - 7, py - 7)
                if d <= 1.6:
                    self.cell_set(n, px, py, dark)
                elif d <= 2.6:
                    self.cell_set(n, px, py, mid)
                elif d <= 3.3 and (px + py) % 2 == 0:
                    self.cell_set(n, px, py, light)
        for px, py in ((3, 4), (11, 9), (10, 3), (4, 11)):
            self.cell_set(n, px, py, mid)

    def crosshair(self, n, shape, colour):
        bright, dim = S(colour, 0.82), S(colour, 0.42)
        pts = set()
        if shape == 0:          # ring with cross
            for a in range(0, 360, 3):
                pts.add((int(round(7 + 5.5 * math.cos(math.radians(a)))),
                         int(round(7 + 5.5 * math.sin(math.radians(a))))))
            for k in list(range(0, 5)) + list(range(10, 15)):
                pts.add((k, 7))
                pts.add((7, k))
        elif shape == 1:        # burst of eight dashes
            for a in range(0, 360, 45):
                ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
                for r in (3.0, 4.0, 5.0, 6.0):
                    pts.add((int(round(7 + r * ca)), int(round(7 + r * sa))))
        else:                   # plus sign
            for k in range(1, 14):
                if abs(k - 7) >= 2:
                    pts.add((k, 7))
                    pts.add((7, k))
        pts.add((7, 7))
        for px, py in pts:
            for ex, ey in ((1, 0), (0, 1)):
                if (px + ex, py + ey) not in pts:
                    self.cell_set(n, px + ex, py + ey, dim)
        for px, py in pts:
            self.cell_set(n, px, py, bright)

    def pointer(self, n, s):
        """A yellow arrow pointing to the top-left corner, seen turned about its long axis.

        s is the apparent width factor: 1 flat to the viewer, 0 edge on, negative the back side.
        """
        front = s >= 0
        a = abs(s)
        fill = [S('yellow', t) for t in ((0.95, 0.8, 0.62) if front else (0.55, 0.45, 0.35))]
        edge = S('orange', 0.28)
        inside = {}
        r2 = math.sqrt(2)
        for py in range(16):
            for px in range(16):
                u = (px + py + 1) / r2          # along the long axis, from the tip
                v = (px - py) / r2              # across it
                if u > 17.5:
                    continue
                if u <= 8.0:
                    half = 0.62 * u
                else:
                    half = 1.55
                half = max(half * a, 0.55 if u <= 15.5 else 0)
                if abs(v) <= half:
                    side = v / half if half else 0
                    shade_i = 0 if side < -0.33 else (1 if side < 0.33 else 2)
                    inside[(px, py)] = fill[shade_i]
        for (px, py) in inside:
            for ex, ey in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1)):
                q = (px + ex, py + ey)
                if q not in inside and 0 <= q[0] < 16 and 0 <= q[1] < 16:
                    self.cell_set(n, q[0], q[1], edge)
        for (px, py), c in inside.items():
            self.cell_set(n, px, py, c)

    SMALL_BLOBS = [
        ["..rp..", ".rrrR.", "..RR.."],
        [".r....", "rprR..", ".rRr.r", "..R..."],
        ["..rrp..", ".rrrrR.", "rrprrRR", ".rrrRR.", "..RRR.."],
        [".r.rp..", "..rrrR.", ".rprrrR", "rrrrRR.", ".RR.R..", "....R.."],
    ]

    def small_blob(self, n, k):
        rows = self.SMALL_BLOBS[k]
        self.cell_map(n, rows, FIG, 8 - (len(rows[0]) + 1) // 2, 16 - len(rows))

    def blob(self, n, radius, seed, cx=7.5, cy=None):
        rng = random.Random(seed)
        if cy is None:
            cy = 15.5 - radius - 0.5
        circles = [(cx, cy, radius)]
        for _ in range(int(3 + radius * 1.5)):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(0.3, 1.0) * radius
            circles.append((cx + d * math.cos(a), cy + d * math.sin(a), rng.uniform(0.35, 0.7) * radius))
        for _ in range(int(radius)):
            a = rng.uniform(0, 2 * math.pi)
            d = radius * rng.uniform(1.2, 1.7)
            circles.append((cx + d * math.cos(a), cy + d * math.sin(a), rng.uniform(0.5, 0.9)))
        for py in range(16):
            for px in range(16):
                x, y = px + 0.5, py + 0.5
                best = min(math.hypot(x - ccx, y - ccy) - cr for ccx, ccy, cr in circles)
                if best <= 0:
                    depth = -best
                    light = (cx - x) * -0.7 + (cy - y) * 0.7   # lit from the top left
                    t = 0.35 + 0.08 * light / max(radius, 1) + min(depth, 2) * 0.12
                    if depth < 0.7:
                        t = 0.12
                    colour = S('red', t)
                    self.cell_set(n, px, py, colour)
        hx, hy = int(cx - radius * 0.4), int(cy - radius * 0.4)
        if radius >= 2:
            self.cell_set(n, hx, hy, S('pink', 0.3))

    def torso(self, n, splayed, seed):
        rng = random.Random(seed)
        cx, cy = 7.5, 11.0
        for py in range(16):
            for px in range(16):
                x, y = px + 0.5 - cx, py + 0.5 - cy
                ang = math.atan2(y, x)
                if splayed:
                    r = 3.2 + 2.4 * max(0.0, math.cos(5 * ang + 0.7)) ** 3
                else:
                    r = 4.2 + 0.5 * math.sin(3 * ang)
                d = math.hypot(x * 0.9, y * 1.1)
                if d <= r:
                    t = 0.55 - 0.25 * (d / r) + 0.1 * (-x - y) / 6
                    t += rng.uniform(-0.08, 0.08)
                    colour = S('blood', t) if d < r - 1 else S('red', 0.12)
                    self.cell_set(n, px, py, colour)
        rag = S('blue', 0.35)
        for px, py in ((6, 9), (7, 9), (9, 11)) if not splayed else ((5, 10), (10, 12)):
            self.cell_set(n, px, py, rag)
        self.cell_set(n, 6, 10 if not splayed else 9, S('pink', 0.6))

    def limb(self, n, rows, turn):
        rows = _rot90(rows, turn)
        self.cell_map(n, rows, FIG, 4, 6)

    def sound_off(self, n):
        rows = [
            "###.###.........",
            "#.....#.........",
            "##..###.........",
            "#...#...........",
            "#...###.........",
            "........c.......",
            ".......cC...w...",
            "......cCC....w..",
            "..bbbcCCC..w..w.",
            "..bBBcCCC...w.w.",
            "..bBBcCCC...w.w.",
            "..bbbcCCC..w..w.",
            "......cCC....w..",
            ".......cC...w...",
            "........c.......",
            "................",
        ]
        legend = {'#': S('green', 0.75), 'b': S('grey', 0.72), 'B': S('grey', 0.45),
                  'c': S('grey', 0.8), 'C': S('grey', 0.55), 'w': S('steel', 0.6)}
        self.cell_map(n, rows, legend)
        red, dark = S('red', 0.97), S('red', 0.3)
        for k in range(11):
            self.cell_set(n, 3 + k, 5 + k, red)
            self.cell_set(n, 13 - k, 5 + k, red)
        for k in range(10):
            self.cell_set(n, 3 + k, 6 + k, dark)
            self.cell_set(n, 13 - k, 6 + k, dark)

    def drop(self, n, big):
        col = [S('orange', 0.15), S('red', 0.78), S('orange', 0.42), S('orange', 0.7)]
        rows = [
            ".......a........",
            ".......b........",
            "......aba.......",
            "......bbb.......",
            ".....abbba......",
            ".....bbcbb......",
            ".....bcdbb......",
            ".....abbba......",
            "......aaa.......",
        ] if not big else [
            ".......a........",
            ".......b........",
            "......aba.......",
            "......bbb.......",
            ".....abbba......",
            ".....bbbbb......",
            "....abbcbba.....",
            "....bbcdbbb.....",
            "....bbcbbbb.....",
            "....abbbbba.....",
            ".....abbba......",
            "......aaa.......",
        ]
        self.cell_map(n, rows, {'a': col[0], 'b': col[1], 'c': col[2], 'd': col[3]})

    def stroke(self, n):
        g, gd = S('green', 0.6), S('green', 0.3)
        for k in range(3, 13):
            self.cell_set(n, k, 8, g)
            self.cell_set(n, k, 9, gd)

    # ---- wide pictures ------------------------------------------------
    def banner(self):
        l, t, r, b = BANNER
        rng = random.Random(4711)
        w, h = r - l + 1, b - t + 1
        for y in range(t, b + 1):
            for x in range(l, r + 1):
                self.c.set(x, y, P.WHITE)
        top = [0.0] * w
        bot = [0.0] * w
        a = 1.5
        z = 1.5
        for i in range(w):
            a = min(3.5, max(0.0, a + rng.uniform(-0.9, 0.9)))
            z = min(3.5, max(0.0, z + rng.uniform(-0.9, 0.9)))
            top[i] = a
            bot[i] = h - 1 - z
        streak = S('grey', 0.05)
        for i in range(w):
            tip = w - 1 - i                    # distance from the pointed right end
            mid = (h - 1) / 2
            if tip < 44:
                half = (mid + 0.5) * tip / 44
                y0, y1 = max(top[i], mid - half), min(bot[i], mid + half)
            else:
                y0, y1 = top[i], bot[i]
            for j in range(h):
                if y0 <= j <= y1:
                    c = P.BLACK
                    if rng.random() < 0.05 and 2 < j < h - 3:
                        c = streak
                    self.c.set(l + i, t + j, c)
        # spatters of paint off the stripe's edges
        for _ in range(70):
            i = rng.randrange(0, w - 50)
            j = rng.choice((0, 1, h - 2, h - 1))
            self.c.set(l + i, t + j, P.BLACK)

    def crater(self):
        l, t, r, b = CRATER
        rng = random.Random(1999)
        for y in range(t, b + 1):
            for x in range(l, r + 1):
                self.c.set(x, y, BG)
        cx, cy = (l + r + 1) / 2, (t + b + 1) / 2
        ph = [rng.uniform(0, 2 * math.pi) for _ in range(8)]

        def inner(a):
            return 10.0 + 1.6 * math.sin(3 * a + ph[0]) + 0.9 * math.sin(7 * a + ph[1])

        def outer(a):
            return (20.5 + 2.4 * math.sin(2 * a + ph[2]) + 1.5 * math.sin(5 * a + ph[3])
                    + 0.9 * math.sin(11 * a + ph[4]))

        for y in range(t, b + 1):
            for x in range(l, r + 1):
                dx, dy = x + 0.5 - cx, y + 0.5 - cy
                d = math.hypot(dx, dy)
                ang = math.atan2(dy, dx)
                ri = inner(ang) + rng.uniform(-0.8, 0.8)
                ro = outer(ang) + rng.uniform(-1.6, 1.0)
                if not (ri <= d <= ro):
                    continue
                u = (d - ri) / (ro - ri)              # 0 at the hole, 1 at the outside
                light = -(dx * 0.6 + dy * 0.8) / (d + 1e-9)
                if u < 0.22:
                    tv = 0.62 - 0.3 * light           # the torn lip, lit from inside the hole
                else:
                    tv = 0.5 + 0.22 * light - 0.35 * (u - 0.22)
                tv += 0.08 * math.sin(23 * ang + ph[5]) + 0.06 * math.sin(37 * ang + ph[6])
                tv += rng.uniform(-0.1, 0.1)
                self.c.set(x, y, S('grey', 0.1 + min(0.85, max(0.0, tv)) * 0.85))
        # cracks running out of the ring and soot specks on it
        for _ in range(10):
            ang = rng.uniform(0, 2 * math.pi)
            rr = outer(ang) - 2
            for s in range(rng.randrange(6, 14)):
                ang += rng.uniform(-0.1, 0.1)
                rr += 0.5
                x, y = int(cx + rr * math.cos(ang)), int(cy + rr * math.sin(ang))
                if l <= x <= r and t <= y <= b:
                    self.c.set(x, y, S('grey', 0.22))
        for _ in range(70):
            ang = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(inner(ang) + 1.5, outer(ang) - 1.5)
            self.c.set(int(cx + d * math.cos(ang)), int(cy + d * math.sin(ang)), S('grey', 0.1))

    def outline_picture(self):
        l, t, r, b = OUTLINE_PICTURE
        cyan = S('cyan', 0.6)
        grey = S('grey', 0.55)
        for x in range(l, r + 1):
            self.c.set(x, t, cyan)
            self.c.set(x, b, cyan)
        for y in range(t, b + 1):
            self.c.set(l, y, cyan)
            self.c.set(r, y, cyan)
        for y in range(t + 1, b):
            for x in range(l + 1, r):
                self.c.set(x, y, BG)
        # a grey outline of a figure lying on its side
        body = [(8, 5), (14, 5), (14, 15), (8, 15)]
        for i in range(len(body)):
            x0, y0 = body[i]
            x1, y1 = body[(i + 1) % len(body)]
            self.c.line(l + x0 + 10, t + y0, l + x1 + 10, t + y1, grey)
        self.c.line(l + 24, t + 7, l + 44, t + 7, grey)
        self.c.line(l + 24, t + 13, l + 44, t + 13, grey)
        self.c.line(l + 44, t + 7, l + 52, t + 3, grey)
        self.c.line(l + 44, t + 13, l + 52, t + 17, grey)
        for a in range(0, 360, 20):
            self.c.set(int(l + 12 + 4 * math.cos(math.radians(a))),
                       int(t + 10 + 4 * math.sin(math.radians(a))), grey)

    # ---- the whole sheet ----------------------------------------------
    def build(self):
        self.grid()
        self.glyphs()
        for n in (74, 97, 100, 103, 106, 109, 113, 116, 117):
            self.stroke(n)
        self.shell(75)
        self.blood_dot(76)
        self.bullet_hole(77)
        for k, colour in enumerate(('green', 'red', 'yellow')):
            for shape in range(3):
                self.crosshair(78 + 3 * k + shape, shape, colour)
        for k, s in enumerate((1.0, 0.62, 0.3, 0.0, -0.3, -0.62)):
            self.pointer(87 + k, s)
        for k in range(4):
            self.cell_map(93 + k, POSES[k])
        self.cell_map(98, HEADLESS[0])
        self.cell_map(99, HEADLESS[1])
        self.cell_map(101, HEAD_PART)
        self.cell_map(102, BLOODY_HEAD)
        self.small_blob(104, 0)
        self.small_blob(105, 1)
        self.small_blob(107, 2)
        self.small_blob(108, 3)
        self.blob(110, 4.0, 5)
        self.blob(111, 4.2, 6)
        self.blob(112, 4.6, 7)
        self.cell_map(114, LEGLESS[0])
        self.cell_map(115, LEGLESS[1])
        for k in range(4):
            self.limb(118 + k, ARM, k)
            self.limb(122 + k, LEG, k)
        for k in range(4):
            self.torso(126 + k, k % 2 == 1, 40 + k)
        self.sound_off(148)
        self.drop(154, True)
        self.drop(155, False)
        self.limb(163, BENT_ARM, 0)
        self.limb(164, BENT_ARM, 1)
        self.limb(165, BENT_LEG, 0)
        self.limb(166, BENT_LEG, 1)
        self.outline_picture()
        self.banner()
        self.crater()
        return self.c


def build():
    return Sheet().build()
