"""Text drawn into generated pictures with the game's own bitmap font (data/Data/Fonts/sans16), so that a
label baked into a picture looks like the text the game draws, and is as wide as the game measures it:
a glyph advances by its pre-spacing, its width and its post-spacing."""
import os
import re
import struct
import zlib

FONTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data", "Fonts")


def read_png(path):
    """(width, height, rows of (r, g, b, a)) of an 8-bit RGBA PNG that is not interlaced."""
    with open(path, "rb") as f:
        data = f.read()
    at, idat = 8, b""
    width = height = 0
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                raise ValueError("{}: only 8-bit RGBA pictures are read".format(path))
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * 4:x * 4 + 4]) for x in range(width)])
        previous = line
    return width, height, rows


class Font:
    """A "[QELFONT]" font: its glyph picture and, per character, the glyph's place and spacing."""

    def __init__(self, name="sans16"):
        self.glyphs = {}
        with open(os.path.join(FONTS, name + ".fnt")) as f:
            for line in f:
                m = re.match(r"Char=([0-9A-Fa-f]+),(-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+),(-?\d+)", line)
                if m:
                    x, y, w, h, pre, post = (int(v) for v in m.groups()[1:])
                    self.glyphs[chr(int(m.group(1), 16))] = (x, y, w, h, pre, post)
        _, _, self.rows = read_png(os.path.join(FONTS, name + ".png"))
        self.height = max(g[3] for g in self.glyphs.values())

    def width(self, text):
        return sum(g[4] + g[2] + g[5] for g in (self.glyphs.get(c) for c in text) if g)

    def coverage(self, text):
        """A map (x, y) -> alpha 0-255 of the text drawn from (0, 0)."""
        cover = {}
        pen = 0
        for c in text:
            g = self.glyphs.get(c)
            if not g:
                continue
            x, y, w, h, pre, post = g
            pen += pre
            for gy in range(h):
                for gx in range(w):
                    alpha = self.rows[y + gy][x + gx][3]
                    if alpha:
                        cover[(pen + gx, gy)] = max(cover.get((pen + gx, gy), 0), alpha)
            pen += w + post
        return cover


def blend(under, colour, alpha):
    """colour (r, g, b) over the pixel under at coverage alpha (0-255)."""
    t = alpha / 255.0
    return (int(under[0] * (1 - t) + colour[0] * t + 0.5), int(under[1] * (1 - t) + colour[1] * t + 0.5),
            int(under[2] * (1 - t) + colour[2] * t + 0.5), max(under[3], alpha))
