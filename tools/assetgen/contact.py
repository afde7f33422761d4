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
