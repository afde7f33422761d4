"""The title picture (BMP1), the help picture (BMP2) and the window icon (APP)."""
import math
import random

import font
import palette as P
import title
from canvas import Canvas

TITLE_LEFT, TITLE_TOP = 70, 140


def _title_colour_game(t):
    if t < 0:
        return 1                                   # (34, 0, 0) outline
    return P.shade('red', 0.02 + t * 0.78)


def _splatter(c, rng, colour_of, count, box, avoid):
    x0, y0, x1, y1 = box
    for _ in range(count):
        x, y = rng.randrange(x0, x1), rng.randrange(y0, y1)
        if avoid(x, y):
            continue
        r = rng.choice((0.6, 0.8, 1.0, 1.3, 1.8))
        c.disc(x, y, r, colour_of(rng.random()))
        for _ in range(rng.randrange(0, 4)):
            a = rng.uniform(0, 2 * math.pi)
            d = rng.uniform(2, 7)
            c.set(int(x + d * math.cos(a)), int(y + d * math.sin(a)), colour_of(rng.random() * 0.6))


def title_picture():
    c = Canvas(640, 480, P.BLACK)
    rng = random.Random(1234)
    tones = title.render(TITLE_LEFT, TITLE_TOP, 1.0)
    # blood spray behind the letters, kept off the menu rows
    _splatter(c, rng, lambda t: P.shade('red', 0.05 + 0.3 * t), 140, (40, 100, 600, 380),
              lambda x, y: (x, y) in tones)
    for (x, y), t in tones.items():
        c.set(x, y, _title_colour_game(t))
    return c


# ---- help picture ------------------------------------------------------

def help_palette():
    """The help picture's own colour table."""
    pal = [(0, 0, 0), (1, 1, 1), (11, 15, 37), (35, 1, 1)]  # 1..3 background
    for i in range(60):                               # 4..63 spare dark tints
        t = i / 59
        pal.append((int(4 + 30 * t), int(5 + 1 * t), int(24 - 12 * t)))
    for i in range(64):                               # 64..127 title reds
        t = i / 63
        pal.append((int(44 + 211 * t ** 0.9), int(2 + 50 * t ** 2), int(2 + 34 * t ** 2)))
    for i in range(32):                               # 128..159 text cream
        t = i / 31
        pal.append((int(150 + 103 * t), int(132 + 112 * t), int(108 + 118 * t)))
    for i in range(32):                               # 160..191 headings
        t = i / 31
        pal.append((int(150 + 103 * t), int(70 + 150 * t), int(4 + 60 * t)))
    for i in range(32):                               # 192..223 keys
        t = i / 31
        pal.append((int(10 + 130 * t), int(110 + 143 * t), int(30 + 110 * t)))
    for i in range(16):                               # 224..239 greys
        v = int(42 + i * 9.5)
        pal.append((v, v - 2, v + 6))
    for i in range(15):                               # 240..254 cyans
        t = i / 14
        pal.append((int(20 + 140 * t), int(120 + 130 * t), int(140 + 113 * t)))
    pal.append((255, 255, 255))
    seen = set()
    for i, col in enumerate(pal):                      # keep every entry distinct
        r, g, b = col
        while (r, g, b) in seen:
            g += 1
        pal[i] = (r, g, b)
        seen.add(pal[i])
    assert len(pal) == 256 and len(set(pal)) == 256
    return pal


BG0, TITLE0, CREAM0, HEAD0, KEY0, GREY0, CYAN0 = 1, 64, 128, 160, 192, 224, 240
BG_BLACK, BG_NAVY, BG_RED = 1, 2, 3


def text_width(s, scale):
    return len(s) * 6 * scale


def draw_text(c, x, y, s, scale, ramp0, ramp_len=32, shadow=0, centred=False):
    """5 x 7 text, each font pixel a scale x scale block, shaded light (top) to darker, with a drop shadow."""
    if centred:
        x = x - text_width(s, scale) // 2
    off = 1 if scale == 1 else 2
    for layer in ('shadow', 'ink'):
        if layer == 'shadow' and shadow is None:
            continue
        for i, ch in enumerate(s):
            gx = x + i * 6 * scale
            for r, row in enumerate(font.rows(ch)):
                for col, bit in enumerate(row):
                    if bit != '#':
                        continue
                    for sy in range(scale):
                        yy = r * scale + sy
                        t = 1.0 - 0.55 * yy / (7 * scale)
                        colour = ramp0 + min(ramp_len - 1, int(t * (ramp_len - 1)))
                        for sx in range(scale):
                            px, py = gx + col * scale + sx, y + yy
                            if layer == 'shadow':
                                c.set(px + off, py + off, shadow)
                            else:
                                c.set(px, py, colour)


CONTROLS = [
    ("LINKE MAUSTASTE", "SCHIESSEN"),
    ("RECHTE MAUSTASTE", "NACHLADEN"),
    ("F1", "FADENKREUZ WECHSELN"),
    ("F2", "TON AN / AUS"),
    ("F8", "INTRO NOCHMAL ZEIGEN"),
    ("F11", "FLINTE DURCHLADEN"),
    ("ESC", "RUNDE VERLASSEN"),
    ("F12", "SPIEL BEENDEN"),
]


def help_picture():
    pal = help_palette()
    c = Canvas(640, 480, 0)
    rng = random.Random(99)
    # background: navy at the top through black to a dark red at the bottom, as an ordered
    # dither of three colours that stay three distinct colours in the game palette
    bayer = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]
    for y in range(480):
        t = y / 479
        for x in range(640):
            th = (bayer[y & 3][x & 3] + 0.5) / 16.0
            if t < 0.5:
                col = BG_NAVY if th < 0.55 * (1 - t / 0.5) else BG_BLACK
            else:
                col = BG_RED if th < 0.75 * (t - 0.5) / 0.5 else BG_BLACK
            c.px[y * 640 + x] = col
    # the title, half size
    tones = title.render(320 - 122, 14, 0.5, seed=7)
    for (x, y), t in tones.items():
        c.set(x, y, TITLE0 if t < 0 else TITLE0 + 4 + int(t * 59))
    # frame lines
    for x in range(40, 600):
        c.set(x, 106, GREY0 + 6)
        c.set(x, 318, GREY0 + 6)
    draw_text(c, 320, 118, "STEUERUNG", 2, HEAD0, centred=True)
    y = 144
    for key, what in CONTROLS:
        draw_text(c, 48, y, key, 2, KEY0)
        kx = 48 + text_width(key, 2) + 6
        for dx in range(kx, 318, 6):
            c.set(dx, y + 11, GREY0 + 8)
            c.set(dx + 1, y + 11, GREY0 + 8)
        draw_text(c, 326, y, what, 2, CREAM0)
        y += 19
    draw_text(c, 320, 302, "TREFFER: KOPF 60, K\u00d6RPER 50, BEINE 20 PUNKTE", 1, CREAM0, centred=True)
    draw_text(c, 320, 330, "CREDITS", 2, HEAD0, centred=True)
    draw_text(c, 320, 358, "PROGRAMMIERUNG, GRAFIK UND TON", 1, CREAM0, centred=True)
    draw_text(c, 320, 372, "DAS ZORVA-TEAM", 3, TITLE0 + 8, ramp_len=56, centred=True)
    draw_text(c, 320, 406, "IDEE UND TESTS: AUCH DAS ZORVA-TEAM", 1, CREAM0, centred=True)
    draw_text(c, 320, 420, "VIEL SPASS BEIM SCHIESSEN!", 1, GREY0 + 6, ramp_len=10, centred=True)
    draw_text(c, 320, 452, "MAUSKLICK: ZUR\u00dcCK ZUM MEN\u00dc", 1, CYAN0, ramp_len=15, centred=True)
    # a few blood spots in the corners
    for cx, cy in ((30, 30), (606, 40), (24, 460), (615, 455)):
        for _ in range(14):
            r = rng.uniform(0.6, 3.2)
            c.disc(cx + rng.uniform(-14, 14), cy + rng.uniform(-14, 14), r, TITLE0 + rng.randrange(6, 30))
    return c, pal


# ---- icon ------------------------------------------------------------------

def icon():
    c = Canvas(32, 32, P.BLACK)
    tones = title.render(5, 2, 0.17, text='Z', skew=0.1, seed=3)
    for (x, y), t in tones.items():
        c.set(x, y, _title_colour_game(t))
    g = P.shade('green', 0.8)
    gd = P.shade('green', 0.35)
    for a in range(0, 360, 4):
        x = int(round(21 + 8 * math.cos(math.radians(a))))
        y = int(round(21 + 8 * math.sin(math.radians(a))))
        c.set(x, y, g)
    for k in range(11, 32):
        if abs(k - 21) > 2:
            c.set(k, 21, g)
            c.set(21, k, g)
            c.set(k, 22, gd)
            c.set(22, k, gd)
    return c
