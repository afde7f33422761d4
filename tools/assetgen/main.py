"""Makes every picture and sound of the game into a folder, or a contact sheet for review.

    main.py OUTDIR                       write all assets into OUTDIR
    main.py --contact-sheet FILE.png     the sprite sheet 4x with its cell numbers
    main.py --png PICTURE.bmp FILE.png [SCALE]
                                         a picture as PNG, each pixel SCALE x SCALE
                                         (for review, and the desktop icons in packaging/)
    main.py --text-preview FILE.png BMP1.bmp BMP3.bmp
                                         the game's texts in the sprite font over the title, 2x
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import contact          # noqa: E402
import imgio            # noqa: E402
import palette as P     # noqa: E402
import pictures         # noqa: E402
import sheet            # noqa: E402
import sounds           # noqa: E402
import voices           # noqa: E402

# name, rate, data bytes, maker
WAVES = [
    ('SHOTGUN', 11025, 6890, sounds.shotgun),
    ('LADEN', 11025, 3123, sounds.pump_reload),
    ('LEER', 11025, 1254, sounds.dry_click),
    ('CRY', 11025, 18860, sounds.scream),
    ('AUSWAHL', 22050, 11150, sounds.blip),
    ('RATSCH', 11025, 1714, sounds.ratchet),
    ('ASTA', 22050, 41759, voices.farewell),
    ('WELCOME1', 22050, 20854, voices.welcome),
    ('SONG', 8000, 54880, sounds.jingle),
    ('PISTOL', 11025, 5242, sounds.pistol),
]


def make_all(out):
    os.makedirs(out, exist_ok=True)
    # check the outside tools first, so a missing one stops us before anything is written
    voices.require('espeak-ng')
    files = {}
    title = pictures.title_picture()
    files['BMP1.bmp'] = imgio.bmp8_bytes(640, 480, title.px, P.GAME_PALETTE)
    help_c, help_pal = pictures.help_picture()
    files['BMP2.bmp'] = imgio.bmp8_bytes(640, 480, help_c.px, help_pal)
    sh = sheet.build()
    files['BMP3.bmp'] = imgio.bmp8_bytes(sheet.WIDTH, sheet.HEIGHT, sh.px, P.sheet_palette())
    ic = pictures.icon()
    files['APP.bmp'] = imgio.bmp8_bytes(32, 32, ic.px, P.GAME_PALETTE)
    for k, (name, rate, size, maker) in enumerate(WAVES):
        xs = maker(rate, size)
        files[name + '.wav'] = imgio.wav8_bytes(rate, sounds.to_u8(xs, size, seed=900 + k, rate=rate))
    for fname, data in files.items():
        imgio.write_file(os.path.join(out, fname), data)
        print(f'  {fname:14s} {len(data):7d} bytes')


def main(argv):
    if len(argv) >= 2 and argv[0] == '--contact-sheet':
        data = open(argv[2], 'rb').read() if len(argv) > 2 else None
        contact.write(argv[1], data)
        return 0
    if len(argv) == 4 and argv[0] == '--text-preview':
        contact.text_preview(argv[1], open(argv[2], 'rb').read(), open(argv[3], 'rb').read())
        return 0
    if len(argv) in (3, 4) and argv[0] == '--png':
        w, h, px, pal = imgio.read_bmp8(open(argv[1], 'rb').read())
        k = int(argv[3]) if len(argv) == 4 else 1
        big = [px[(y // k) * w + x // k] for y in range(h * k) for x in range(w * k)]
        imgio.write_file(argv[2], imgio.png_bytes(w * k, h * k, imgio.indexed_to_rgb(big, pal)))
        return 0
    if len(argv) != 1 or argv[0].startswith('-'):
        print(__doc__, file=sys.stderr)
        return 2
    try:
        make_all(argv[0])
    except voices.ToolMissing as e:
        print('make-assets: ' + str(e), file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
