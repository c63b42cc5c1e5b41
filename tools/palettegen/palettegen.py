#!/usr/bin/env python3
"""Writes the demo's palette: the panel the play screen shows as "main_palette" once the player has found a
box of paints, with one brush and two paints (red and yellow). It draws the pictures into
"data/Data/Gui/Palette/Pictures", writes the palette's description "data/Data/Gui/Palette/palette.xml", lists
the sprites in the global resource script "data/Data/main.res" and adds the widget to the play screen's
layout "data/Data/Gui/Hiding/main.xml", both between marker lines; a new run replaces what an earlier run
added.

The positions below are what the end-to-end run of the painted flower reads back from the description.

Run from the project root: tools/palettegen/palettegen.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

ROOT = os.path.join("data", "Data", "Gui", "Palette")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Gui/Palette"
RES_BEGIN = "; -- palette (tools/palettegen) --"
RES_END = "; -- end of palette --"
LAYOUT_BEGIN = "        <!-- palette (tools/palettegen) -->"
LAYOUT_END = "        <!-- end of palette -->"
CLEAR = (0, 0, 0, 0)

# The big panel stands right of the boards, above the right menu; the small one in the top right corner,
# left of the Pause button (56 x 56 at 964, 8), which it must not cover.
PANEL_BIG = (680, 380)
PANEL_MINI = (836, 8)
BRUSH = 1
PAINTS = [(1, "red", (200, 40, 40)), (2, "yellow", (235, 200, 40))]

sprites = []  # (name, file, width, height)


def picture(name, width, height, pixel):
    write_png(os.path.join(PICTURES, name + ".png"), width, height, pixel)
    sprites.append(("spt_palette_" + name, name + ".png", width, height))
    return "spt_palette_" + name


def rounded(width, height, radius, colour, edge):
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d > radius:
            return CLEAR
        return edge + (255,) if d > radius - 3 or x < 3 or y < 3 or x >= width - 3 or y >= height - 3 else \
            colour + (255,)
    return pixel


def brush_picture(width, height, tuft):
    """A brush standing upright: the tuft (the top quarter) in the colour given, the handle below."""
    def pixel(x, y):
        if y < height // 4:
            return tuft + (255,) if abs(x + 0.5 - width / 2) <= width / 2 - 1 else CLEAR
        if abs(x + 0.5 - width / 2) <= width / 6:
            return (110, 70, 35, 255)
        return CLEAR
    return pixel


def tuft_only(width, height, colour):
    """The part of the brush that paints: the tuft alone."""
    def pixel(x, y):
        if y < height // 4 and abs(x + 0.5 - width / 2) <= width / 2 - 1:
            return colour + (255,)
        return CLEAR
    return pixel


def pot(size, colour):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > size / 2:
            return CLEAR
        return (60, 50, 40, 255) if d > size / 2 - 3 else colour + (255,)
    return pixel


def vector(tag, at):
    return "<{0}><x>{1}</x><y>{2}</y></{0}>".format(tag, at[0], at[1])


def element(kind, mini, big, at_mini, at_big, paint_mask="", paints=""):
    text = "<element><type>{}</type><mini_sprite>{}</mini_sprite><big_sprite>{}</big_sprite>".format(kind, mini, big)
    if paint_mask:
        text += "<big_sprite_paint_mask>{}</big_sprite_paint_mask>".format(paint_mask)
    text += vector("position_mini", at_mini) + vector("position_big", at_big)
    if paints:
        text += paints
    return text + "</element>"


def description():
    back_big = picture("back_big", 240, 150, rounded(240, 150, 16, (170, 130, 85), (90, 60, 30)))
    back_mini = picture("back_mini", 120, 44, rounded(120, 44, 10, (170, 130, 85), (90, 60, 30)))
    brush_big = picture("brush_big", 36, 112, brush_picture(36, 112, (225, 210, 170)))
    brush_mini = picture("brush_mini", 12, 36, brush_picture(12, 36, (225, 210, 170)))
    on_brush = []
    paints = []
    for k, (kind, name, colour) in enumerate(PAINTS):
        # The brush held after a dip: its tuft in the paint's colour.
        dipped = picture("brush_" + name, 36, 112, brush_picture(36, 112, colour))
        on_brush.append(element(kind, dipped, dipped, (0, 0), (0, 0)))
        big = picture(name + "_big", 50, 50, pot(50, colour))
        mini = picture(name + "_mini", 18, 18, pot(18, colour))
        paints.append(element(kind, mini, big, (PANEL_MINI[0] + 40 + 30 * k, PANEL_MINI[1] + 13),
                              (PANEL_BIG[0] + 90 + 70 * k, PANEL_BIG[1] + 50)))
    # Only the tuft paints: the handle passing over a petal leaves it alone.
    tuft = picture("brush_tuft", 36, 112, tuft_only(36, 112, (255, 255, 255)))
    brush = element(BRUSH, brush_mini, brush_big, (PANEL_MINI[0] + 12, PANEL_MINI[1] + 4),
                    (PANEL_BIG[0] + 24, PANEL_BIG[1] + 19), paint_mask=tuft,
                    paints='<paints size="{}">{}</paints>'.format(len(on_brush), "".join(on_brush)))
    return ('<?xml version="1.0" ?>\n<palette_desc>\n'
            "    <back_mini>{}</back_mini>\n    <back_big>{}</back_big>\n"
            "    {}\n    {}\n"
            '    <Brushes size="1">{}</Brushes>\n'
            '    <Paints size="{}">{}</Paints>\n'
            "</palette_desc>\n").format(back_mini, back_big, vector("position_mini", PANEL_MINI),
                                        vector("position_big", PANEL_BIG), brush, len(paints), "".join(paints))


LAYOUT_LINE = ('        <ctrl><name>main_palette</name><type>Palette</type><pos x="0" y="0"/>'
               '<palette_xml>{}/palette.xml</palette_xml></ctrl>').format(DATA_ROOT)


def replace_block(path, begin, end, lines, before):
    """The lines between the two markers, where an earlier run put them, else before the line given."""
    with open(path) as f:
        text = f.read()
    block = "\n".join([begin] + lines + [end])
    if begin in text:
        text = text[:text.index(begin)] + block + text[text.index(end) + len(end):]
    elif before is None:
        text = text + ("" if text.endswith("\n") else "\n") + block + "\n"
    else:
        at = text.index(before)
        text = text[:at] + block + "\n" + text[at:]
    with open(path, "w") as f:
        f.write(text)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    with open(os.path.join(ROOT, "palette.xml"), "w") as f:
        f.write(description())
    res = []
    for name, file, w, h in sprites:
        texture = "tex" + name[3:]
        res.append('Texture {} {{ filename = "{}/Pictures/{}" }}'.format(texture, DATA_ROOT, file))
        res.append("Sprite {} {{ texture = {} rect = 0,0,{},{} }}".format(name, texture, w, h))
    replace_block(os.path.join("data", "Data", "main.res"), RES_BEGIN, RES_END, res, None)
    replace_block(os.path.join("data", "Data", "Gui", "Hiding", "main.xml"), LAYOUT_BEGIN, LAYOUT_END,
                  [LAYOUT_LINE], "    </ctrls>")


if __name__ == "__main__":
    main()
