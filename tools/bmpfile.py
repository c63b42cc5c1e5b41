"""The BMP writer the demo-data generators share: 8 bits a pixel through a palette of up to 256 colours,
rows from the bottom up as the format keeps them, so that the same picture always gives the same bytes."""
import struct


def write_bmp8(path, width, height, palette, index):
    """palette: up to 256 (r, g, b); index(x, y) -> the pixel's entry in it. The folder must exist."""
    assert 0 < len(palette) <= 256
    stride = (width + 3) & ~3
    rows = bytearray()
    for y in range(height - 1, -1, -1):
        row = bytes(index(x, y) for x in range(width))
        rows += row + bytes(stride - width)
    colours = b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(rows), 2835, 2835, len(palette), 0)
    with open(path, "wb") as f:
        f.write(header + info + colours + bytes(rows))
