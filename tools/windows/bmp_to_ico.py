#!/usr/bin/env python3
"""Wraps the game's icon picture (assets/APP.bmp, an uncompressed
bitmap file) as a one-image .ico file for the executable's resources:
  bmp_to_ico.py APP.bmp zorva.ico"""
import struct
import sys


def main(source, target):
    data = open(source, 'rb').read()
    if data[:2] != b'BM' or len(data) < 54:
        sys.exit('%s: not a bitmap file' % source)
    dib = data[14:]
    header_size, width, height, planes, bits, compression = struct.unpack_from('<IiiHHI', dib)
    colors_used = struct.unpack_from('<I', dib, 32)[0]
    if header_size != 40 or compression != 0 or height <= 0 or width <= 0 or width > 256 or height > 256:
        sys.exit('%s: needs an uncompressed bottom-up bitmap up to 256 x 256' % source)
    colors = colors_used or (1 << bits if bits <= 8 else 0)
    pixel_offset = struct.unpack_from('<I', data, 10)[0] - 14
    row = (width * bits + 31) // 32 * 4
    pixels = dib[pixel_offset:pixel_offset + row * height]
    if len(pixels) != row * height:
        sys.exit('%s: pixel rows cut off' % source)
    # An icon image is the bitmap at twice its height: the colour rows, then
    # a one-bit mask whose zero bits leave every pixel opaque.
    mask_row = (width + 31) // 32 * 4
    info = bytearray(dib[:40])
    struct.pack_into('<i', info, 8, height * 2)
    struct.pack_into('<I', info, 20, 0)
    image = bytes(info) + dib[40:40 + 4 * colors] + pixels + bytes(mask_row * height)
    entry = struct.pack('<BBBBHHII', width % 256, height % 256, colors if colors < 256 else 0, 0,
                        1, bits, len(image), 6 + 16)
    with open(target, 'wb') as out:
        out.write(struct.pack('<HHH', 0, 1, 1) + entry + image)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
