#!/usr/bin/env python3
"""The word search's marker line, added to the game-wide resources: a thin stroke that the search stretches from a
found word's first letter to each of its letters (and from the first letter chosen to the mouse while a
word is chosen), tinted with the search's line colour. Its picture is a mid-dark stroke with soft edges, so
the tinted line stands out on the light and on the marked letter squares alike; the sprite's hotspot is
the middle of its left end, so the line runs through the letters' centres.

Run from the repository root; it replaces what an earlier run of it wrote."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import read, write  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
PICTURE = os.path.join(DEMO, "MiniGames", "Pictures", "word_line.png")
DATA_PICTURE = "Data/Maps/Demo/MiniGames/Pictures/word_line.png"
BEGIN = "; -- word search line (tools/minigamegen/wordlinegen) --"
END = "; -- end of word search line --"
# Longer than any line across the letter field, so the stretched stroke never runs past its picture.
LENGTH = 512
THICKNESS = 8


def stroke(_x, y):
    edge = y in (0, THICKNESS - 1)
    return (140, 110, 80, 110 if edge else 230)


def update_resources():
    path = os.path.join("data", "Data", "main.res")
    text = read(path)
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + text[text.index(END) + len(END):].lstrip("\n")
    if not text.endswith("\n"):
        text += "\n"
    lines = [BEGIN,
             'Texture tex_word_line {{ filename = "{}" }}'.format(DATA_PICTURE),
             "Sprite spt_word_line {{ texture = tex_word_line rect = 0,0,{},{} hotspot = 0,{} }}".format(
                 LENGTH, THICKNESS, THICKNESS // 2),
             END]
    write(path, text + "\n".join(lines) + "\n")


def main():
    os.makedirs(os.path.dirname(PICTURE), exist_ok=True)
    write_png(PICTURE, LENGTH, THICKNESS, stroke)
    update_resources()


if __name__ == "__main__":
    main()
