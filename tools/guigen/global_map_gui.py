#!/usr/bin/env python3
"""Writes the pictures of the location map (data/Data/Gui/GlobalMap/Pictures): a parchment map of the demo
house's grounds, the looks of a spot (a house in a ring: open, pointed at, locked, not finished), the mark
of a finished spot, the faces of the map's menu button and the hand cursor shown over a spot (its sprite
added to "Data/main.res"). Made here from nothing but zlib; colours are
kept in flat bands so that the files stay small. Also the play screen's small dialog that a click on a
locked or finished spot opens with the spot's caption and text (added to "Data/Gui/Hiding/main.xml")."""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
import glyphs  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "data", "Data", "Gui", "GlobalMap", "Pictures")

MAP_W, MAP_H = 1024, 768
SPOT = 128
# Where the demo's spot stands on the map (top-left of its 128 x 128 picture); the layout data repeats it.
SPOT_X, SPOT_Y = 448, 300


def lumpy(x, y):
    """A smooth value in [-1, 1] from a few slow waves: the hills and shores of the map."""
    return (math.sin(x * 0.011 + 1.3) * math.cos(y * 0.013 + 0.4) +
            0.5 * math.sin((x + y) * 0.021 + 2.1) + 0.3 * math.cos((x - 2 * y) * 0.017)) / 1.8


def river_distance(x, y):
    """Distance to the river that winds down the left of the map."""
    centre = 170 + 60 * math.sin(y * 0.012) + 25 * math.sin(y * 0.031 + 1.0)
    return abs(x - centre)


def path_distance(x, y):
    """Distance to the path from the bottom edge to the house."""
    cx = SPOT_X + SPOT // 2
    if y < SPOT_Y + SPOT - 10:
        return 1e9
    centre = cx + 90 * math.sin((y - SPOT_Y - SPOT) * 0.012)
    return abs(x - centre)


def map_pixel(x, y):
    border = min(x, y, MAP_W - 1 - x, MAP_H - 1 - y)
    if border < 6:
        return (92, 60, 32, 255)
    if border < 10:
        return (196, 160, 104, 255)
    if river_distance(x, y) < 14:
        return (88, 132, 170, 255) if river_distance(x, y) < 10 else (70, 104, 140, 255)
    if path_distance(x, y) < 6:
        # A dashed path: every other stretch of 16 rows.
        return (140, 100, 60, 255) if (y // 16) % 2 == 0 else (206, 178, 126, 255)
    # Parchment in four flat bands by height, with darker woods on the high ground.
    level = lumpy(x, y)
    if level > 0.55:
        # Woods: tree dots on a darker ground.
        if (x % 24 - 12) ** 2 + (y % 24 - 12) ** 2 < 30:
            return (74, 104, 58, 255)
        return (150, 150, 96, 255)
    bands = [(214, 190, 140, 255), (222, 200, 150, 255), (230, 210, 162, 255), (224, 204, 152, 255)]
    return bands[min(3, int((level + 1.0) * 2))]


def compass(pixel):
    """Adds a compass rose in the top right corner."""
    cx, cy, r = 900, 110, 56

    def draw(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if abs(d - r) < 2:
            return (92, 60, 32, 255)
        # The four points: a diamond along each axis.
        if abs(dx) + abs(dy) * 6 < r or abs(dy) + abs(dx) * 6 < r:
            return (120, 40, 30, 255) if dy < 0 and abs(dx) * 6 < r else (92, 60, 32, 255)
        return pixel(x, y)
    return draw


def spot_look(ring, roof, wall, window):
    """A house in a ring, 128 x 128, transparent around it."""
    def pixel(x, y):
        dx, dy = x - 63.5, y - 63.5
        d = math.hypot(dx, dy)
        if d > 62:
            return (0, 0, 0, 0)
        if d > 56:
            return ring
        # Roof: a triangle from (30, 62) to (98, 62) up to (64, 28).
        if 28 <= y < 62 and abs(x - 64) <= (y - 28):
            return roof
        if 62 <= y < 98 and 38 <= x < 90:
            if 46 <= x < 60 and 70 <= y < 84:
                return window
            if 70 <= x < 82 and 74 <= y < 98:
                return (70, 46, 28, 255)
            return wall
        return (240, 226, 190, 150)
    return pixel


def finish_mark(x, y):
    """A green tick in a white disc, 32 x 32."""
    d = math.hypot(x - 15.5, y - 15.5)
    if d > 15:
        return (0, 0, 0, 0)
    on_tick = (abs((y - 20) - (x - 10)) < 3 and 8 <= x <= 14) or (abs((y - 20) + (x - 14) * 1.2) < 3 and
                                                                     14 <= x <= 24)
    if on_tick:
        return (40, 140, 60, 255)
    return (250, 250, 240, 255) if d < 13 else (40, 140, 60, 255)


MENU_TEXT = glyphs.Font().coverage("Menu")


def menu_buttons(x, y):
    """Five faces of 100 x 44 side by side (normal, hover, pressed, hover-pressed, disabled), each with the
    three bars of a menu and its name."""
    faces = [(110, 76, 44, 255), (150, 104, 58, 255), (190, 140, 76, 255), (206, 156, 86, 255),
             (90, 90, 90, 255)]
    face = faces[x // 100]
    lx = x % 100
    if lx < 3 or y < 3 or lx >= 97 or y >= 41:
        return (236, 214, 160, 255)
    if 14 <= lx < 38 and (y in range(12, 16) or y in range(20, 24) or y in range(28, 32)):
        return (246, 234, 200, 255)
    cover = MENU_TEXT.get((lx - 46, y - 12), 0)
    if cover:
        return glyphs.blend(face, (246, 234, 200), cover)
    return face


DATA_GUI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data", "Gui")
BUTTON_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")
HELP_DIALOG = """<?xml version="1.0" encoding="utf-8"?>
<gui name="help_dialog">
    <Resources>Data/Gui/Hiding/hiding.res</Resources>
    <pos x="0" y="0"/>
    <ctrls>
        <ctrl><name>panel</name><type>BackGround</type><pos x="0" y="0"/><sprites><spt>spt_dialog_back</spt></sprites><width>400</width><height>300</height></ctrl>
        <ctrl><name>rich_text</name><type>Text</type><pos x="0" y="40"/><width>400</width><height>20</height><font_name>fnt_main</font_name><align>2</align></ctrl>
        <ctrl><name>rich_text_level</name><type>Text</type><pos x="20" y="110"/><width>360</width><height>20</height><font_name>fnt_main</font_name><align>2</align></ctrl>
        <ctrl><name>button_ok</name><id>1</id><type>Button</type><pos x="180" y="232"/>{buttons}<width>40</width><height>40</height></ctrl>
    </ctrls>
</gui>
"""
HELP_CTRL = ('<ctrl><name>help_dialog</name><class_name>CXDialog</class_name><type>Dialog</type>'
             '<pos x="312" y="234"/><width>400</width><height>300</height><visible>0</visible><ok_id>1</ok_id>'
             '<ext_path>Data/Gui/GlobalMap/help_dialog.xml</ext_path></ctrl>')


# The hand cursor that the map shows over a spot: a pointing hand of 32 x 32, its hot spot at the fingertip.
HAND = 32
HAND_HOT = (12, 1)
HAND_RES = ['Texture tex_cursor_hand { filename = "Data/Sprites/Cursors/cursor_hand.png" }',
            "Sprite spt_cursor_hand {{ texture = tex_cursor_hand rect = 0,0,{0},{0} hotspot = {1},{2} }}".format(
                HAND, *HAND_HOT)]


def in_hand(x, y):
    """Whether the point lies in the hand: the raised finger, three folded fingers, the palm and the thumb."""
    if 10 <= x <= 14 and 2 <= y <= 14:
        return True
    if abs(x - 12) <= 2 and y >= 0 and (x - 12) ** 2 + (y - 2) ** 2 <= 5:
        return True
    for left in (15, 19, 23):
        if left <= x <= left + 3 and 10 <= y <= 16:
            return True
    if 9 <= x <= 26 and 14 <= y <= 26 and not (x >= 25 and y >= 25):
        return True
    if 4 <= x <= 9 and 16 <= y <= 22 and x + 24 >= y + 8:
        return True
    return 11 <= x <= 24 and 26 <= y <= 29


def hand_cursor(x, y):
    """The hand white with a dark outline; clear around it."""
    if not in_hand(x, y):
        return (0, 0, 0, 0)
    edge = any(not in_hand(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    # The creases between the folded fingers.
    edge = edge or (x in (14, 18, 22) and 10 <= y <= 14)
    return (30, 24, 20, 255) if edge else (252, 248, 236, 255)


def add_hand_cursor():
    """Writes the hand's picture and adds its sprite to the game-wide resources once."""
    cursors = os.path.join(DATA_GUI, "..", "Sprites", "Cursors")
    os.makedirs(cursors, exist_ok=True)
    write_png(os.path.join(cursors, "cursor_hand.png"), HAND, HAND, hand_cursor)
    path = os.path.join(DATA_GUI, "..", "main.res")
    with open(path) as f:
        text = f.read()
    text = "".join(line for line in text.splitlines(True) if "_cursor_hand " not in line)
    with open(path, "w") as f:
        f.write(text.rstrip("\n") + "\n" + "\n".join(HAND_RES) + "\n")


def write_help_dialog():
    """The map's help: a caption, a line of text and OK, on the play screen's layer."""
    with open(os.path.join(DATA_GUI, "GlobalMap", "help_dialog.xml"), "w") as f:
        f.write(HELP_DIALOG.format(buttons=BUTTON_SPRITES))
    hiding = os.path.join(DATA_GUI, "Hiding", "main.xml")
    with open(hiding) as f:
        text = f.read()
    if not re.search(r"<name>help_dialog</name>", text):
        at = text.index("    </ctrls>")
        text = text[:at] + "        " + HELP_CTRL + "\n" + text[at:]
        with open(hiding, "w") as f:
            f.write(text)


def main():
    write_help_dialog()
    add_hand_cursor()
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "map_back.png"), MAP_W, MAP_H, compass(map_pixel))
    looks = [
        spot_look((150, 40, 30, 255), (170, 60, 40, 255), (236, 220, 180, 255), (250, 220, 120, 255)),
        spot_look((250, 200, 60, 255), (200, 80, 50, 255), (250, 238, 200, 255), (255, 240, 150, 255)),
        spot_look((110, 110, 110, 255), (120, 120, 120, 255), (170, 170, 170, 255), (90, 90, 90, 255)),
        spot_look((150, 40, 30, 255), (170, 60, 40, 255), (236, 220, 180, 255), (90, 80, 70, 255)),
    ]
    write_png(os.path.join(OUT, "spots.png"), SPOT * 4, SPOT, lambda x, y: looks[x // SPOT](x % SPOT, y))
    write_png(os.path.join(OUT, "finish.png"), 32, 32, finish_mark)
    write_png(os.path.join(OUT, "menu_button.png"), 500, 44, menu_buttons)


if __name__ == "__main__":
    main()
