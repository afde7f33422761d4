#!/usr/bin/env python3
"""Writes the page's installer icons from the game's own icon.

    python3 tools/web-icons.py OUT_DIR

Reads assets/APP.bmp (32 x 32, 8 bits) and writes OUT_DIR/icon-192.png and
OUT_DIR/icon-512.png, each pixel grown to a square block, so the picture
stays as sharp as the game draws it. tools/build-web.sh runs it into
dist/web/; web/manifest.webmanifest names the files.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), 'assetgen'))
import imgio  # noqa: E402

SIZES = (192, 512)


def scaled(width, height, rgb, size):
    """The picture grown to size x size, nearest pixel."""
    out = bytearray(size * size * 3)
    for y in range(size):
        row = (y * height // size) * width
        for x in range(size):
            at = (row + x * width // size) * 3
            out[(y * size + x) * 3:(y * size + x) * 3 + 3] = rgb[at:at + 3]
    return bytes(out)


def main():
    if len(sys.argv) != 2:
        sys.exit('usage: web-icons.py OUT_DIR')
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    with open(os.path.join(top, 'assets', 'APP.bmp'), 'rb') as f:
        width, height, pixels, palette = imgio.read_bmp8(f.read())
    rgb = imgio.indexed_to_rgb(pixels, palette)
    for size in SIZES:
        imgio.write_file(os.path.join(sys.argv[1], 'icon-%d.png' % size),
                         imgio.png_bytes(size, size, scaled(width, height, rgb, size)))


if __name__ == '__main__':
    main()
