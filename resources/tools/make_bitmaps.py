#!/usr/bin/env python3
"""Generates the bitmaps that must be exact pixels, into resources/pictures/.

LOGO.png     the splash logo: 240 x 180, 16 colours, white ground, blank
             bottom row (the splash paints that row over old rows).
ZEB20..27    the publishing menu's star, 82 x 58 each, on silver
             (192, 192, 192), which the menu treats as transparent; drawn
             without smoothing so that no edge pixel is almost silver.
BULLET.png   the list item bullet: 10 x 10, a black triangle on white.

Standard library only; run from anywhere:  python3 resources/tools/make_bitmaps.py
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "pictures"))


class Canvas:
    def __init__(self, w, h, bg):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def polygon(self, pts, c):
        """Even-odd scanline fill, sampled at pixel centres."""
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.set(x, y, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def line(self, x0, y0, x1, y1, width, c):
        dx, dy = x1 - x0, y1 - y0
        n = math.hypot(dx, dy) or 1.0
        ox, oy = -dy / n * width / 2, dx / n * width / 2
        self.polygon([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], c)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def save_rgb(canvas, name):
    raw = b"".join(b"\0" + bytes(v for c in row for v in c) for row in canvas.px)
    write_png(name, struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 2, 0, 0, 0), raw)


def save_palette(canvas, name, palette):
    """Palette PNG with 4 bits per pixel: at most 16 colours."""
    index = {c: i for i, c in enumerate(palette)}
    assert len(palette) <= 16
    rows = []
    for row in canvas.px:
        nib = [index[c] for c in row] + [0]
        rows.append(b"\0" + bytes((nib[i] << 4) | nib[i + 1] for i in range(0, canvas.w, 2)))
    plte = chunk(b"PLTE", bytes(v for c in palette for v in c))
    write_png(name, struct.pack(">IIBBBBB", canvas.w, canvas.h, 4, 3, 0, 0, 0), b"".join(rows), plte)


def write_png(name, ihdr, raw, extra=b""):
    path = os.path.join(OUT, name)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    print(path)


# A 5 x 7 block font for the letters the logo needs.
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    " ": ["00000"] * 7,
}


def text(canvas, s, x, y, scale, c, gap=1):
    for ch in s:
        for r, bits in enumerate(FONT[ch]):
            for k, b in enumerate(bits):
                if b == "1":
                    canvas.rect(x + k * scale, y + r * scale, x + (k + 1) * scale, y + (r + 1) * scale, c)
        x += (5 + gap) * scale


def text_width(s, scale, gap=1):
    return len(s) * (5 + gap) * scale - gap * scale


WHITE, BLACK = (255, 255, 255), (0, 0, 0)
NAVY, BLUE, TEAL = (0, 0, 128), (0, 0, 255), (0, 128, 128)
RED, MAROON, YELLOW = (255, 0, 0), (128, 0, 0), (255, 255, 0)
OLIVE, GREEN, LIME = (128, 128, 0), (0, 128, 0), (0, 255, 0)
SILVER, GREY, AQUA, PURPLE = (192, 192, 192), (128, 128, 128), (0, 255, 255), (128, 0, 128)
LOGO_PALETTE = [WHITE, BLACK, NAVY, BLUE, TEAL, RED, MAROON, YELLOW,
                OLIVE, GREEN, LIME, SILVER, GREY, AQUA, PURPLE, (255, 0, 255)]


def logo():
    c = Canvas(240, 180, WHITE)
    # A rising sun behind an open book with a pen: writing that starts a day.
    for i in range(9):
        a = math.pi * (i + 0.5) / 9
        c.line(120 + 30 * math.cos(a), 62 - 30 * math.sin(a),
               120 + 52 * math.cos(a), 62 - 52 * math.sin(a), 4, YELLOW)
    c.disc(120, 62, 24, YELLOW)
    c.rect(60, 62, 180, 64, WHITE)
    # The book: two pages that meet in the middle.
    c.polygon([(62, 58), (118, 64), (118, 96), (62, 88)], NAVY)
    c.polygon([(178, 58), (122, 64), (122, 96), (178, 88)], NAVY)
    c.polygon([(65, 60), (118, 66), (118, 92), (65, 85)], WHITE)
    c.polygon([(175, 60), (122, 66), (122, 92), (175, 85)], WHITE)
    c.rect(118, 62, 122, 97, NAVY)
    for k in range(4):
        y = 68 + k * 5
        c.line(71, y, 110, y + 4, 1.4, GREY)
        c.line(169, y, 130, y + 4, 1.4, GREY)
    # The pen, standing on the right-hand page.
    c.polygon([(150, 80), (158, 34), (166, 36), (156, 82)], RED)
    c.polygon([(150, 80), (156, 82), (151, 90)], OLIVE)
    c.polygon([(158, 34), (166, 36), (167, 30), (160, 28)], MAROON)
    # The maker's name and what it makes.
    name, sub = "TALORIN", "LEARNING SOFTWARE"
    x = (240 - text_width(name, 5)) // 2
    text(c, name, x + 2, 108, 5, AQUA)
    text(c, name, x, 106, 5, NAVY)
    x = (240 - text_width(sub, 2)) // 2
    text(c, sub, x, 152, 2, TEAL)
    c.rect(30, 146, 210, 148, RED)
    # The bottom row must stay blank.
    assert all(p == WHITE for p in c.px[179])
    save_palette(c, "LOGO.png", LOGO_PALETTE)


def star_points(cx, cy, r_out, r_in, turn):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + turn + i * math.pi / 5
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def stars():
    # Eight frames: the star turns a little and runs through the colours,
    # with sparkles that twinkle around it.
    colours = [(255, 220, 0), (255, 150, 0), (255, 40, 40), (255, 0, 200),
               (150, 60, 255), (0, 120, 255), (0, 200, 220), (40, 200, 40)]
    for f in range(8):
        c = Canvas(82, 58, SILVER)
        turn = f * (2 * math.pi / 5) / 8
        outline = (90, 60, 0) if f < 2 else (40, 20, 60)
        c.polygon(star_points(41, 30, 27, 11.5, turn), outline)
        c.polygon(star_points(41, 30, 24, 9.5, turn), colours[f])
        c.polygon(star_points(41, 30, 10, 4, turn), (255, 255, 255))
        for k in range(4):
            a = f * 0.6 + k * math.pi / 2
            r = 5 if (f + k) % 2 == 0 else 3
            sx, sy = 41 + 34 * math.cos(a), 29 + 24 * math.sin(a)
            c.polygon([(sx, sy - r), (sx + r / 3, sy), (sx, sy + r), (sx - r / 3, sy)], (255, 255, 255))
            c.polygon([(sx - r, sy), (sx, sy - r / 3), (sx + r, sy), (sx, sy + r / 3)], (255, 255, 255))
        save_rgb(c, "ZEB2%d.png" % f)


def bullet():
    c = Canvas(10, 10, WHITE)
    c.polygon([(2, 1), (9, 5), (2, 9)], BLACK)
    save_rgb(c, "BULLET.png")


logo()
stars()
bullet()
