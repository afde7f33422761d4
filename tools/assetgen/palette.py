"""The game palette: 256 colours, the colour table of the title picture.

Layout (indices):
    0          black (0, 0, 0), the only pure black
    1..11      dark tints for outlines and shadows
    12         (12, 12, 12); in the sprite sheet this entry is (1, 1, 1), the cell background
    13..47     grey ramp, 20 .. 248
    48..63     skin
    64..79     hair browns
    80..95     cloth blues
    96..111    steel blues
    112..135   reds, dark to bright
    136..151   blood crimson
    152..159   pinks
    160..175   oranges
    176..191   yellows
    192..207   greens
    208..215   yellow-greens
    216..231   cyans
    232..247   magentas
    248..254   tans, creams and off-whites
    255        white (255, 255, 255), the only pure white

Every entry is distinct, so a picture drawn in these colours converts index
for index, and nothing but black itself lies as close to (1, 1, 1) as black.
"""


def _ramp(c0, c1, n):
    out = []
    for i in range(n):
        t = i / (n - 1)
        out.append(tuple(int(round(a + (b - a) * t)) for a, b in zip(c0, c1)))
    return out


def _ramp3(c0, c1, c2, n):
    """Two linear pieces through a middle colour."""
    first = n // 2
    return _ramp(c0, c1, first + 1)[:-1] + _ramp(c1, c2, n - first)


DARKS = [
    (34, 0, 0), (52, 4, 4), (22, 12, 6), (10, 14, 36), (6, 26, 8), (30, 20, 12),
    (44, 30, 20), (26, 26, 44), (38, 0, 26), (0, 28, 34), (58, 42, 0),
]

RANGES = {
    'grey': (12, 48),
    'skin': (48, 64),
    'hair': (64, 80),
    'blue': (80, 96),
    'steel': (96, 112),
    'red': (112, 136),
    'blood': (136, 152),
    'pink': (152, 160),
    'orange': (160, 176),
    'yellow': (176, 192),
    'green': (192, 208),
    'lime': (208, 216),
    'cyan': (216, 232),
    'magenta': (232, 248),
}

BLACK = 0
WHITE = 255
SHEET_BACKGROUND = 12


def build():
    pal = [(0, 0, 0)]
    pal += DARKS
    pal.append((12, 12, 12))
    pal += [(v, v, v) for v in (int(round(20 + i * 228 / 34)) for i in range(35))]
    pal += _ramp3((70, 34, 20), (196, 132, 92), (255, 222, 192), 16)     # skin
    pal += _ramp3((36, 18, 6), (120, 66, 24), (214, 160, 90), 16)        # hair
    pal += _ramp3((6, 12, 60), (30, 70, 190), (150, 190, 255), 16)      # cloth blue
    pal += _ramp((24, 32, 52), (180, 198, 226), 16)                      # steel
    pal += _ramp3((60, 0, 0), (170, 6, 4), (255, 40, 24), 24)           # reds
    pal += _ramp3((74, 4, 12), (150, 14, 26), (214, 52, 56), 16)        # crimson
    pal += _ramp((226, 96, 96), (255, 190, 180), 8)                     # pinks
    pal += _ramp3((84, 28, 0), (220, 100, 10), (255, 190, 90), 16)      # oranges
    pal += _ramp3((88, 76, 0), (230, 200, 20), (255, 252, 160), 16)     # yellows
    pal += _ramp3((0, 40, 0), (20, 170, 30), (150, 255, 140), 16)       # greens
    pal += _ramp((70, 90, 10), (196, 232, 70), 8)                       # yellow-greens
    pal += _ramp3((0, 40, 52), (0, 180, 200), (170, 255, 255), 16)      # cyans
    pal += _ramp3((50, 0, 52), (190, 20, 190), (255, 140, 255), 16)     # magentas
    pal += [(200, 168, 128), (150, 110, 72), (255, 232, 204), (232, 232, 255),
            (255, 255, 222), (206, 255, 255), (252, 252, 252)]
    pal.append((255, 255, 255))
    assert len(pal) == 256, len(pal)
    assert len(set(pal)) == 256, 'palette entries must be distinct'
    assert pal[12] == (12, 12, 12)
    return pal


GAME_PALETTE = build()


def ramp(name):
    lo, hi = RANGES[name]
    return list(range(lo, hi))


def shade(name, t):
    """Index of the colour at fraction t (0 dark .. 1 light) of a named ramp."""
    r = ramp(name)
    t = min(1.0, max(0.0, t))
    return r[min(len(r) - 1, int(t * len(r)))]


def nearest(palette, rgb):
    """Smallest squared RGB distance, lowest index on ties."""
    best, best_d = 0, None
    r, g, b = rgb
    for i, (pr, pg, pb) in enumerate(palette):
        d = (pr - r) ** 2 + (pg - g) ** 2 + (pb - b) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def sheet_palette():
    pal = list(GAME_PALETTE)
    pal[SHEET_BACKGROUND] = (1, 1, 1)
    return pal
