"""Writers for the file formats the game reads: 8-bit BMP, 8-bit PCM WAV, and PNG for review."""
import struct
import zlib


def bmp8_bytes(width, height, pixels, palette):
    """An uncompressed 8-bit Windows bitmap file.

    pixels: bytes/bytearray of width*height palette indices, top row first.
    palette: 256 (r, g, b) tuples.
    """
    assert len(palette) == 256
    assert len(pixels) == width * height
    stride = (width + 3) & ~3
    image_size = stride * height
    offset = 14 + 40 + 256 * 4
    out = bytearray()
    out += struct.pack('<2sIHHI', b'BM', offset + image_size, 0, 0, offset)
    out += struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, image_size,
                       2835, 2835, 0, 0)
    for r, g, b in palette:
        out += bytes((b, g, r, 0))
    pad = bytes(stride - width)
    for y in range(height - 1, -1, -1):
        out += pixels[y * width:(y + 1) * width]
        out += pad
    return bytes(out)


def read_bmp8(data):
    """(width, height, pixels top-down, palette) of an 8-bit bottom-up BMP."""
    offset = struct.unpack_from('<I', data, 10)[0]
    size, width, height, _, bpp = struct.unpack_from('<IiiHH', data, 14)
    assert bpp == 8 and size == 40 and height > 0
    palette = []
    for i in range(256):
        b, g, r, _ = data[54 + 4 * i:58 + 4 * i]
        palette.append((r, g, b))
    stride = (width + 3) & ~3
    pixels = bytearray(width * height)
    for y in range(height):
        row = offset + (height - 1 - y) * stride
        pixels[y * width:(y + 1) * width] = data[row:row + width]
    return width, height, pixels, palette


def wav8_bytes(rate, samples):
    """RIFF/WAVE, 8-bit unsigned mono PCM, 16-byte fmt chunk, pad byte after odd data."""
    data = bytes(samples)
    pad = b'\x00' if len(data) & 1 else b''
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', len(data)) + data + pad
    return b'RIFF' + struct.pack('<I', len(body)) + body


def png_bytes(width, height, rgb):
    """A plain 8-bit RGB PNG (for review images only)."""
    raw = bytearray()
    stride = width * 3
    for y in range(height):
        raw.append(0)
        raw += rgb[y * stride:(y + 1) * stride]

    def chunk(tag, payload):
        c = struct.pack('>I', len(payload)) + tag + payload
        return c + struct.pack('>I', zlib.crc32(tag + payload) & 0xffffffff)

    out = b'\x89PNG\r\n\x1a\n'
    out += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    out += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    out += chunk(b'IEND', b'')
    return out


def indexed_to_rgb(pixels, palette):
    lut = [bytes(c) for c in palette]
    return b''.join(lut[p] for p in pixels)


def write_file(path, data):
    with open(path, 'wb') as f:
        f.write(data)
