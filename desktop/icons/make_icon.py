#!/usr/bin/env python3
"""Draws the VELMORA application icon (a teal V over an amber bar on the dark
brand square) and writes icon.ico (32-bit BMP images, 16 to 256 pixels) and
icon-<size>.png for the Linux desktop entry. Pure Python, no image libraries."""
import math, struct, zlib

BG = (0x17, 0x20, 0x26)
V = (0x35, 0xC4, 0xA0)
BAR = (0xF2, 0xB8, 0x4B)
SIZES = [16, 24, 32, 48, 64, 128, 256]


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def shade(x, y):
    """Colour at a point of the 256-unit design square, or None outside."""
    r, lo, hi = 48, 8, 248
    cx, cy = min(max(x, lo + r), hi - r), min(max(y, lo + r), hi - r)
    if x < lo or x > hi or y < lo or y > hi or math.hypot(x - cx, y - cy) > r:
        return None
    if seg_dist(x, y, 62, 214, 194, 214) <= 7:
        return BAR
    if min(seg_dist(x, y, 62, 62, 128, 190), seg_dist(x, y, 194, 62, 128, 190)) <= 15:
        return V
    return BG


def render(size, ss=4):
    pixels = []
    for py in range(size):
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    c = shade((px + (sx + 0.5) / ss) * 256 / size, (py + (sy + 0.5) / ss) * 256 / size)
                    if c:
                        acc[0] += c[0]; acc[1] += c[1]; acc[2] += c[2]; acc[3] += 1
            n = ss * ss
            if acc[3]:
                pixels.append((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], 255 * acc[3] // n))
            else:
                pixels.append((0, 0, 0, 0))
    return pixels


def bmp_entry(size, pixels):
    xor = bytearray()
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixels[y * size + x]
            xor += bytes((b, g, r, a))
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(stride)
        for x in range(size):
            if pixels[y * size + x][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack('<IiiHHIIiiII', 40, size, 2 * size, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    return header + bytes(xor) + bytes(mask)


def png(size, pixels):
    raw = b''.join(b'\0' + bytes(v for p in pixels[y * size:(y + 1) * size] for v in p) for y in range(size))
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    images = {s: render(s) for s in SIZES}
    entries = [bmp_entry(s, images[s]) for s in SIZES]
    out = struct.pack('<HHH', 0, 1, len(SIZES))
    offset = 6 + 16 * len(SIZES)
    for s, e in zip(SIZES, entries):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(e), offset)
        offset += len(e)
    with open('icon.ico', 'wb') as f:
        f.write(out + b''.join(entries))
    for s in (32, 128, 256):
        with open('icon-%d.png' % s, 'wb') as f:
            f.write(png(s, images[s]))


if __name__ == '__main__':
    main()
