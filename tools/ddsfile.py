"""The DDS writer the demo-data generators share: one level of DXT1 blocks (opaque pictures), so that the
same picture always gives the same bytes. Each 4 x 4 block takes the two 5-6-5 colours that enclose its
pixels (the lower one rounded down, the upper one up) and every pixel the nearest of the four colours
between them."""
import struct

# A 5-bit or 6-bit channel widened to 8 bits as the decoders do it: the top bits repeated below.
_WIDE5 = [(v << 3) | (v >> 2) for v in range(32)]
_WIDE6 = [(v << 2) | (v >> 4) for v in range(64)]


def _down(wide, value):
    """The largest code whose widened value is at most `value`."""
    code = 0
    while code + 1 < len(wide) and wide[code + 1] <= value:
        code += 1
    return code


def _up(wide, value):
    """The smallest code whose widened value is at least `value`."""
    code = len(wide) - 1
    while code > 0 and wide[code - 1] >= value:
        code -= 1
    return code


_DOWN5 = [_down(_WIDE5, v) for v in range(256)]
_UP5 = [_up(_WIDE5, v) for v in range(256)]
_DOWN6 = [_down(_WIDE6, v) for v in range(256)]
_UP6 = [_up(_WIDE6, v) for v in range(256)]


def _block(pixels):
    """The 8 bytes of one block of 16 (r, g, b) pixels, row by row."""
    lo = [min(p[i] for p in pixels) for i in range(3)]
    hi = [max(p[i] for p in pixels) for i in range(3)]
    top = (_UP5[hi[0]], _UP6[hi[1]], _UP5[hi[2]])
    bottom = (_DOWN5[lo[0]], _DOWN6[lo[1]], _DOWN5[lo[2]])
    c0 = top[0] << 11 | top[1] << 5 | top[2]
    c1 = bottom[0] << 11 | bottom[1] << 5 | bottom[2]
    if c0 == c1:
        # One colour: the first entry for every pixel (equal ends would mean the mode with a clear colour).
        return struct.pack("<HHI", c0, c1, 0)
    a = (_WIDE5[top[0]], _WIDE6[top[1]], _WIDE5[top[2]])
    b = (_WIDE5[bottom[0]], _WIDE6[bottom[1]], _WIDE5[bottom[2]])
    palette = [a, b, tuple((2 * x + y) // 3 for x, y in zip(a, b)), tuple((x + 2 * y) // 3 for x, y in zip(a, b))]
    indices = 0
    for i, (r, g, b) in enumerate(pixels):
        best, nearest = 0, None
        for k, (pr, pg, pb) in enumerate(palette):
            d = (r - pr) * (r - pr) + (g - pg) * (g - pg) + (b - pb) * (b - pb)
            if nearest is None or d < nearest:
                best, nearest = k, d
        indices |= best << (2 * i)
    return struct.pack("<HHI", c0, c1, indices)


def write_dds_dxt1(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) or (r, g, b, a), the alpha ignored; width and height multiples of 4; the
    folder must exist."""
    blocks = bytearray()
    for by in range(0, height, 4):
        for bx in range(0, width, 4):
            blocks += _block([tuple(pixel(bx + x, by + y)[:3]) for y in range(4) for x in range(4)])
    header = struct.pack("<4s7I44x", b"DDS ", 124, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000, height, width,
                         len(blocks), 0, 0)
    header += struct.pack("<2I4s5I", 32, 0x4, b"DXT1", 0, 0, 0, 0, 0)
    header += struct.pack("<5I", 0x1000, 0, 0, 0, 0)
    assert len(header) == 128
    with open(path, "wb") as f:
        f.write(header + bytes(blocks))
