#!/usr/bin/env python3
"""Writes the pictures of the loading screen (data/Data/Sprites/Loading): a backdrop, the bar's canvas, the
frame drawn over the bar, the bar's line and the small marker that rides on the bar's end. The canvas is an
opaque dark trough and the line a bright fill, so the part of the bar that is loaded stands out from the
part that is not. The frame is transparent inside so that it does not hide the bar.

Standard library only. Run from anywhere: python3 tools/demogen/loading_gui.py"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data", "Sprites", "Loading")

WIDTH, HEIGHT = 1024, 768
# The canvas and the line inside it; the game parameters place them ("loading_position", "delta_status").
CANVAS_W, CANVAS_H = 420, 44
LINE_X, LINE_Y = 10, 12
LINE_W, LINE_H = 400, 20
MARKER_W, MARKER_H = 8, 20

TROUGH = (28, 30, 40, 255)
RIM = (200, 180, 120, 255)
FILL = (240, 190, 40, 255)
MARKER = (250, 250, 250, 255)


def backdrop(x, y):
    # A dusk gradient in bands of sixteen rows, so the file stays small.
    t = (y // 16) / (HEIGHT // 16)
    return (int(40 + 30 * t), int(24 + 20 * t), int(70 - 30 * t), 255)


def canvas(x, y):
    return TROUGH


def canvas_over(x, y):
    # A two-pixel rim around the canvas and around the line's slot; clear everywhere else.
    if x < 2 or y < 2 or x >= CANVAS_W - 2 or y >= CANVAS_H - 2:
        return RIM
    inside_x = LINE_X - 2 <= x < LINE_X + LINE_W + 2
    inside_y = LINE_Y - 2 <= y < LINE_Y + LINE_H + 2
    in_slot = LINE_X <= x < LINE_X + LINE_W and LINE_Y <= y < LINE_Y + LINE_H
    if inside_x and inside_y and not in_slot:
        return RIM
    return (0, 0, 0, 0)


def line(x, y):
    # A slight highlight along the top rows; the rest one colour.
    return (255, 225, 120, 255) if y < 4 else FILL


def marker(x, y):
    return MARKER


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "loading_back.png"), WIDTH, HEIGHT, backdrop)
    write_png(os.path.join(OUT, "loading_canvas.png"), CANVAS_W, CANVAS_H, canvas)
    write_png(os.path.join(OUT, "loading_canvas_over.png"), CANVAS_W, CANVAS_H, canvas_over)
    write_png(os.path.join(OUT, "loading_line.png"), LINE_W, LINE_H, line)
    write_png(os.path.join(OUT, "loading_cursor.png"), MARKER_W, MARKER_H, marker)


if __name__ == "__main__":
    main()
