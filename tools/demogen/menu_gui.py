#!/usr/bin/env python3
"""Writes the pictures of the main menu (data/Data/Gui/Authorize/Pictures): a night landscape for the
backdrop, a framed panel for the dialogs, button faces (normal, hover, pressed, hover-pressed, disabled) in
two sizes, a tick box, empty and ticked, and the arrows that scroll a list. Each face is a picture of its own: the widgets draw their
sprites from the top-left corner of the texture. Captions are drawn over the faces by the layout's texts.

Standard library only. Run from anywhere: python3 tools/demogen/menu_gui.py"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data", "Gui", "Authorize",
                   "Pictures")

WIDTH, HEIGHT = 1024, 768


def hill(x, base, amp, period, phase):
    return base + amp * math.sin(x / period + phase)


def backdrop(x, y):
    # Sky in bands of eight rows (so the file stays small), a moon, and two rows of hills.
    band = y // 8
    t = band / (HEIGHT // 8)
    r, g, b = int(18 + 50 * t), int(20 + 30 * t), int(60 + 60 * t)
    dx, dy = x - 820, y - 150
    if dx * dx + dy * dy < 60 * 60:
        r, g, b = 235, 230, 200
    if y > hill(x, 560, 40, 120.0, 0.5):
        r, g, b = 30, 40, 52
    if y > hill(x, 640, 30, 80.0, 2.0):
        r, g, b = 16, 22, 30
    return (r, g, b, 255)


def framed(fill, border, width, height, edge=3):
    def pixel(x, y):
        on_edge = x < edge or y < edge or x >= width - edge or y >= height - edge
        return border if on_edge else fill
    return pixel


FACES = [(90, 70, 50, 255), (140, 105, 60, 255), (190, 150, 80, 255), (210, 170, 90, 255), (70, 70, 70, 255)]
BORDER = (230, 210, 160, 255)


FACE_NAMES = ["normal", "hover", "pressed", "hover_pressed", "disabled"]


def face(fill, width, height):
    # A button face with a light border.
    def pixel(x, y):
        if x < 2 or y < 2 or x >= width - 2 or y >= height - 2:
            return BORDER
        return fill
    return pixel


def tick(ticked):
    # A box of 24 x 24, with a filled square when ticked.
    def pixel(x, y):
        if x < 2 or y < 2 or x >= 22 or y >= 22:
            return BORDER
        if ticked and 6 <= x < 18 and 6 <= y < 18:
            return (240, 200, 90, 255)
        return (40, 32, 26, 255)
    return pixel


def scroll_arrow(up, fill):
    # A button of 24 x 24 that scrolls a list: the tick box's frame round a light triangle pointing up or
    # down, so that it reads as an arrow and never as a box to tick.
    def pixel(x, y):
        if x < 2 or y < 2 or x >= 22 or y >= 22:
            return BORDER
        row = (y - 6) if up else (17 - y)
        if 0 <= row < 12 and abs(x - 11.5) <= row * 0.75 + 0.5:
            return (240, 220, 160, 255)
        return fill
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "menu_back.png"), WIDTH, HEIGHT, backdrop)
    write_png(os.path.join(OUT, "panel.png"), 400, 240, framed((40, 30, 24, 255), BORDER, 400, 240))
    for name, fill in zip(FACE_NAMES, FACES):
        write_png(os.path.join(OUT, "big_%s.png" % name), 220, 44, face(fill, 220, 44))
        write_png(os.path.join(OUT, "small_%s.png" % name), 110, 36, face(fill, 110, 36))
    write_png(os.path.join(OUT, "tick_off.png"), 24, 24, tick(False))
    write_png(os.path.join(OUT, "tick_on.png"), 24, 24, tick(True))
    write_png(os.path.join(OUT, "row.png"), 8, 8, lambda x, y: (255, 230, 160, 70))
    for way, up in (("up", True), ("down", False)):
        write_png(os.path.join(OUT, "scroll_%s.png" % way), 24, 24, scroll_arrow(up, (40, 32, 26, 255)))
        write_png(os.path.join(OUT, "scroll_%s_hover.png" % way), 24, 24, scroll_arrow(up, FACES[1]))


if __name__ == "__main__":
    main()
