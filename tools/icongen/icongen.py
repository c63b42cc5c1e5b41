"""Draws the game's desktop icon: a magnifying glass over a dusk-blue tile, the picture a player looks for
in the desktop's menu. Usage: icongen.py <out.png> [size]. The same size always gives the same bytes."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402


def icon_pixel(size):
    s = float(size)
    corner = s * 0.18
    lens_x, lens_y, lens_r = s * 0.42, s * 0.42, s * 0.22
    rim = s * 0.05

    def pixel(x, y):
        px, py = x + 0.5, y + 0.5
        # The tile: a rounded square, dark blue at the top fading to violet below.
        dx = max(corner - px, 0.0, px - (s - corner))
        dy = max(corner - py, 0.0, py - (s - corner))
        if math.hypot(dx, dy) > corner:
            return (0, 0, 0, 0)
        t = py / s
        colour = (int(40 + 50 * t), int(50 + 20 * t), int(110 + 40 * t), 255)
        d = math.hypot(px - lens_x, py - lens_y)
        # The handle: a thick stroke from the rim towards the lower right corner.
        hx, hy = px - lens_x, py - lens_y
        along = (hx + hy) / math.sqrt(2.0)
        across = abs(hx - hy) / math.sqrt(2.0)
        if lens_r + rim * 0.5 < along < s * 0.62 and across < s * 0.06:
            return (120, 72, 40, 255)
        if abs(d - lens_r) < rim:
            return (235, 200, 90, 255)
        if d < lens_r:
            # The glass: lighter, with a highlight towards the upper left.
            glow = max(0.0, 1.0 - math.hypot(px - lens_x + lens_r * 0.4, py - lens_y + lens_r * 0.4) / lens_r)
            return tuple(min(255, int(c * 0.5 + 120 + 90 * glow)) for c in colour[:3]) + (255,)
        return colour

    return pixel


def main():
    out = sys.argv[1]
    size = int(sys.argv[2]) if len(sys.argv) > 2 else 128
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    write_png(out, size, size, icon_pixel(size))


if __name__ == "__main__":
    main()
