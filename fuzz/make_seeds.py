"""Writes the small seed corpora of the fuzz targets into fuzz/corpus/.

    python3 fuzz/make_seeds.py

Every seed is a valid input of its kind, small enough for quick runs; the
fuzzer breaks them itself.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def bmp(width, height, bits, table, rows, colors_used=0):
    """A .bmp file; rows are lists of pixel values, top row first."""
    stride = ((width * bits + 31) // 32) * 4
    body = b''
    ordered = rows if height < 0 else list(reversed(rows))
    for row in ordered:
        line = bytearray(stride)
        for x, v in enumerate(row):
            if bits == 8:
                line[x] = v
            elif bits == 4:
                line[x // 2] |= (v & 15) << (0 if x % 2 else 4)
            elif bits == 1:
                line[x // 8] |= (v & 1) << (7 - x % 8)
            elif bits == 24:
                line[3 * x:3 * x + 3] = bytes(((v >> 0) & 255, (v >> 8) & 255, (v >> 16) & 255))
        body += bytes(line)
    quads = b''.join(bytes((b, g, r, 0)) for r, g, b in table)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, 0, len(body), 2835, 2835,
                       colors_used, 0)
    offset = 14 + 40 + len(quads)
    return b'BM' + struct.pack('<IHHI', offset + len(body), 0, 0, offset) + info + quads + body


def wave(rate, channels, bits, samples, extra=b''):
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * channels * bits // 8,
                      channels * bits // 8, bits)
    data = bytes(samples)
    chunks = b'fmt ' + struct.pack('<I', len(fmt)) + fmt + extra
    chunks += b'data' + struct.pack('<I', len(data)) + data + (b'\0' if len(data) % 2 else b'')
    return b'RIFF' + struct.pack('<I', 4 + len(chunks)) + b'WAVE' + chunks


def highscore(rows):
    names = b''.join(name.encode('latin-1')[:19].ljust(20, b'\0') for name, _, _ in rows)
    kills = b''.join(struct.pack('<i', k) for _, k, _ in rows)
    points = b''.join(struct.pack('<i', p) for _, _, p in rows)
    return names + kills + points


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def main():
    grey = [(i * 17, i * 17, i * 17) for i in range(16)]
    cube = [((i >> 5) * 36, ((i >> 2) & 7) * 36, (i & 3) * 85) for i in range(256)]
    write('picture', '8bit-4x3', bmp(4, 3, 8, cube, [[0, 1, 2, 3], [200, 201, 202, 203], [255, 12, 6, 1]]))
    write('picture', '8bit-topdown-2x2', bmp(2, -2, 8, grey, [[1, 2], [3, 4]], colors_used=16))
    write('picture', '4bit-5x2', bmp(5, 2, 4, grey, [[0, 3, 7, 11, 15], [15, 11, 7, 3, 0]]))
    write('picture', '1bit-9x2', bmp(9, 2, 1, [(0, 0, 0), (255, 255, 255)], [[1, 0] * 4 + [1], [0, 1] * 4 + [0]]))
    write('picture', '24bit-3x2', bmp(3, 2, 24, [], [[0xFF0000, 0x00FF00, 0x0000FF], [0, 0x808080, 0xFFFFFF]]))
    with open(os.path.join(ROOT, 'assets', 'APP.bmp'), 'rb') as f:
        write('picture', 'icon-32x32', f.read())

    ramp = [128 + int(100 * ((i % 16) - 8) / 8) for i in range(64)]
    write('wave', 'mono8-11025', wave(11025, 1, 8, ramp))
    write('wave', 'mono8-22050-odd', wave(22050, 1, 8, ramp[:33]))
    write('wave', 'stereo16-8000', wave(8000, 2, 16, ramp * 2))
    write('wave', 'list-before-data', wave(11025, 1, 8, ramp, extra=b'LIST\x04\0\0\0INFO'))
    with open(os.path.join(ROOT, 'assets', 'LEER.wav'), 'rb') as f:
        write('wave', 'leer', f.read())

    table = [('ANNA', 40, 2100), ('BERND', 33, 1800), ('CLARA', 20, 990)] + [('', -32000, -32000)] * 7
    write('highscore', 'three-rows', highscore(table))
    write('highscore', 'short', highscore(table)[:100])
    write('highscore', 'long-name', b'Z' * 20 + highscore(table)[20:])
    write('highscore', 'full', highscore([('SPIELER %d' % i, 50 - i, 3000 - 100 * i) for i in range(10)]))

    write('options', 'style-5', struct.pack('<i', 5))
    write('options', 'one-byte', b'\x03')
    write('options', 'minus-one', struct.pack('<i', -1))
    write('options', 'long', struct.pack('<i', 8) + b'\xAA\xBB')


if __name__ == '__main__':
    main()
