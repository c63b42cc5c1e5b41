#!/usr/bin/env python3
"""Writes the pictures of the adventure layer's toolbar (data/Data/Gui/Hiding/Pictures): flat panels and
button faces with a border, made here from nothing but zlib."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "Data", "Gui", "Hiding", "Pictures")


def framed(fill, border, width, height, edge=2):
    def pixel(x, y):
        on_edge = x < edge or y < edge or x >= width - edge or y >= height - edge
        return border if on_edge else fill
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "toolbar_back.png"), 640, 96, framed((40, 30, 24, 220), (170, 140, 90, 255), 640, 96, 3))
    write_png(os.path.join(OUT, "menu_back.png"), 96, 192, framed((40, 30, 24, 220), (170, 140, 90, 255), 96, 192, 3))
    # Button faces side by side: normal, hover, pressed, hover-pressed, disabled.
    faces = [(90, 70, 50, 255), (130, 100, 60, 255), (190, 150, 80, 255), (210, 170, 90, 255), (70, 70, 70, 255)]

    def buttons(x, y):
        face = faces[x // 40]
        lx = x % 40
        if lx < 2 or y < 2 or lx >= 38 or y >= 38:
            return (230, 210, 160, 255)
        return face
    write_png(os.path.join(OUT, "buttons.png"), 200, 40, buttons)
    write_png(os.path.join(OUT, "slot.png"), 56, 56, framed((255, 240, 200, 60), (255, 240, 200, 160), 56, 56))


if __name__ == "__main__":
    main()
