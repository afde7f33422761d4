"""Review image of the sprite sheet: every cell 4x with its number, then the whole sheet 4x."""
import font
import imgio
import palette as P
import sheet

SCALE = 4
CHECK = ((44, 44, 54), (60, 60, 72))     # shows the see-through background
LABEL = (255, 255, 255)
PAPER = (16, 16, 20)


class RGB:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)


def _text(img, x, y, s, scale, colour):
    for i, ch in enumerate(s):
        for r, row in enumerate(font.rows(ch)):
            for col, bit in enumerate(row):
                if bit == '#':
                    for sy in range(scale):
                        for sx in range(scale):
                            img.set(x + (i * 6 + col) * scale + sx, y + r * scale + sy, colour)


def _colour(index, x, y, pal):
    if index == P.SHEET_BACKGROUND:
        return CHECK[((x // 2) + (y // 2)) & 1]
    return pal[index]


def write(path, bmp3_bytes=None):
    if bmp3_bytes is None:
        px = sheet.build().px
        pal = P.sheet_palette()
        w, h = sheet.WIDTH, sheet.HEIGHT
    else:
        w, h, px, pal = imgio.read_bmp8(bmp3_bytes)
    bw, bh = 16 * SCALE + 8, 16 * SCALE + 22
    top = 6 * bh + 30
    img = RGB(37 * bw + 8, top + h * SCALE + 40, PAPER)
    for n in range(6 * 37):
        col, row = n % 37, n // 37
        ox, oy = 8 + col * bw, 6 + row * bh
        _text(img, ox, oy, str(n), 2, LABEL)
        sx0, sy0 = col * 17, row * 17
        for y in range(16):
            for x in range(16):
                c = _colour(px[(sy0 + y) * w + sx0 + x], x, y, pal)
                for dy in range(SCALE):
                    for dx in range(SCALE):
                        img.set(ox + x * SCALE + dx, oy + 16 + y * SCALE + dy, c)
    _text(img, 8, top - 22, "WHOLE SHEET 4X: BANNER (80,86)-(568,106), CRATER (571,52)-(626,107)", 2, LABEL)
    for y in range(h):
        for x in range(w):
            c = _colour(px[y * w + x], x, y, pal)
            for dy in range(SCALE):
                for dx in range(SCALE):
                    img.set(8 + x * SCALE + dx, top + y * SCALE + dy, c)
    imgio.write_file(path, imgio.png_bytes(img.w, img.h, bytes(img.px)))


def text_preview(path, bmp1_bytes, bmp3_bytes):
    """The title picture with the game's texts drawn from the sheet's glyphs as the game draws them
    (colour key black, centred on x 320), enlarged 2x, for judging the font at 10 to 20 pixels spacing."""
    tw, th, tpx, game = imgio.read_bmp8(bmp1_bytes)
    sw, sh, spx, spal = imgio.read_bmp8(bmp3_bytes)
    screen = bytearray(tpx)
    black = P.nearest(game, (0, 0, 0))
    conv = [P.nearest(game, c) for c in spal]

    def sprite(x, y, n):
        ox, oy = (n % 37) * 17, (n // 37) * 17
        for j in range(16):
            for i in range(16):
                v = conv[spx[(oy + j) * sw + ox + i]]
                if v != black and 0 <= x + i < 640 and 0 <= y + j < 480:
                    screen[(y + j) * 640 + x + i] = v

    def text(y, s, width):
        x = 320 - (len(s) * width) // 2
        for k, ch in enumerate(s):
            if ch in font.FONT_CHARSET and ch != ' ':
                sprite(x + k * width, y, font.FONT_CHARSET.index(ch))

    for y in range(0, 130):
        for x in range(640):
            screen[y * 640 + x] = black
    text(0, "PUNKTE:  120 GETROFFEN:  3 VON 14 SCHUSSVERBRAUCH:  7", 10)
    text(30, "HIGHSCORE", 20)
    text(60, "P: NAME:         ABSCHUESSE:  PUNKTE:", 12)
    text(80, "1  ZORVA-TEAM, JA?!              42     1234", 12)
    text(100, "WIE HEISST DU?  <ABCXYZ 0123456789>", 12)
    for y, s in ((400, "> START <"), (415, "  HIGHSCORE  "), (430, "  HILFE-CREDITS  "), (450, "  ENDE  ")):
        text(y, s, 11)
    sprite(330, 402, 87)
    sprite(624, 464, 148)
    for k in range(5):
        sprite(100 + 3 * k, 300, 75)
    sprite(93, 293, 81)
    rgb = imgio.indexed_to_rgb(screen, game)
    big = bytearray()
    for y in range(480):
        row = rgb[y * 1920:(y + 1) * 1920]
        wide = bytearray()
        for x in range(640):
            wide += row[x * 3:x * 3 + 3] * 2
        big += wide + wide
    imgio.write_file(path, imgio.png_bytes(1280, 960, bytes(big)))
