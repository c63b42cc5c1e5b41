#!/usr/bin/env python3
"""Writes the demo location's mini-games into "data/Data/Maps/Demo/MiniGames": the window's frame, the swap
puzzle's picture in its three looks (in place, out of place, under the mouse), the safe's dials in their
three positions, and the two description files. Their sprites are listed in the location's resource
script between two marker lines, which a new run replaces. The attic's strongbox, whose click opens the
safe, gets its two pictures, its object description and its place in the object list and the room's
layout (added once).

Run from the project root: tools/minigamegen/minigamegen.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
ROOT = os.path.join(DEMO, "MiniGames")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_PICTURES = "Data/Maps/Demo/MiniGames/Pictures"

WINDOW = 400          # the window's frame is square
SWAP = 270            # the swap picture, cut into 3 x 3 pieces of 90
DIAL = 80             # one dial picture
BEGIN = "; -- mini-games (tools/minigamegen) --"
END = "; -- end of mini-games --"


STRONGBOX_W, STRONGBOX_H = 72, 64
STRONGBOX_LINE = '    <Object>Data/Maps/Demo/Objects/strongbox.xml</Object>\n'
STRONGBOX_PLACE = ('                <object><name>demo_strongbox</name><position><x>860</x><y>480</y></position>'
                   '<rotation>0</rotation><hide>0</hide><type>0</type></object>\n')
STRONGBOX_OBJECT = """<Object>
    <name>demo_strongbox</name>
    <name_desc>Strongbox</name_desc>
    <type>strongbox</type>
    <states>
        <state>
            <sprite>Data/Maps/Demo/Pictures/strongbox.png</sprite>
            <mode>Click</mode>
        </state>
        <state>
            <sprite>Data/Maps/Demo/Pictures/strongbox_open.png</sprite>
        </state>
    </states>
    <sprite>Data/Maps/Demo/Pictures/strongbox.png</sprite>
    <layer>1</layer>
    <decor>1</decor>
    <hide_alpha>255</hide_alpha>
</Object>
"""


def strongbox(opened):
    """A small iron safe with a dial; opened, its door stands aside and the inside is dark."""
    def pixel(x, y):
        if not (4 <= x < 68 and 4 <= y < 60):
            return (0, 0, 0, 0)
        if opened and 12 <= x < 60 and 12 <= y < 52:
            return (25, 25, 30, 255)
        edge = x < 8 or x >= 64 or y < 8 or y >= 56
        if not opened and math.hypot(x - 36, y - 32) <= 9:
            return (200, 200, 210, 255)
        return (60, 62, 70, 255) if edge else (95, 98, 110, 255)
    return pixel


def window(x, y):
    border = 14
    if x < border or y < border or x >= WINDOW - border or y >= WINDOW - border:
        shade = 70 + (x + y) % 24
        return (shade + 40, shade + 10, shade - 20, 255)
    return (40, 46, 60, 235)


def swap_picture(look):
    """The puzzle's picture: a diagonal colour field, a ring and stripes that run across the pieces, so each
    piece can be told by its neighbours. look 0: in place, 1: out of place (darker, framed), 2: under the
    mouse (lighter)."""
    def pixel(x, y):
        r = 60 + x * 180 // SWAP
        g = 60 + y * 180 // SWAP
        b = 200 - (x + y) * 150 // (2 * SWAP)
        d = math.hypot(x - SWAP / 2, y - SWAP / 2)
        if 80 <= d <= 96:
            r, g, b = 250, 240, 200
        if (x + 2 * y) % 60 < 6:
            r, g, b = r // 2, g // 2, b // 2
        cx, cy = x % 90, y % 90
        edge = cx < 3 or cy < 3 or cx >= 87 or cy >= 87
        if look == 1:
            r, g, b = r * 3 // 4, g * 3 // 4, b * 3 // 4
            if edge:
                r, g, b = 30, 30, 30
        elif look == 2:
            r, g, b = min(255, r + 50), min(255, g + 50), min(255, b + 50)
            if edge:
                r, g, b = 255, 220, 60
        return (r, g, b, 255)
    return pixel


def dial(position):
    """A dial with its pointer at position * 120 degrees from the top."""
    angle = math.radians(position * 120)
    def pixel(x, y):
        cx = cy = DIAL / 2 - 0.5
        d = math.hypot(x - cx, y - cy)
        if d > 38:
            return (0, 0, 0, 0)
        # The pointer: near the line from the centre toward the angle.
        ux, uy = math.sin(angle), -math.cos(angle)
        along = (x - cx) * ux + (y - cy) * uy
        across = abs((x - cx) * uy - (y - cy) * ux)
        if 0 <= along <= 30 and across <= 3.5:
            return (230, 60, 40, 255)
        if d > 34:
            return (60, 60, 70, 255)
        # Three marks around the rim.
        for mark in range(3):
            a = math.radians(mark * 120)
            mx, my = cx + 30 * math.sin(a), cy - 30 * math.cos(a)
            if math.hypot(x - mx, y - my) <= 3:
                return (240, 240, 240, 255)
        return (150, 150, 165, 255)
    return pixel


SWAP_DESC = """<?xml version="1.0" ?>
<Puzzle>
    <field_data>
        <width>270</width>
        <height>270</height>
        <segments>9</segments>
        <position><x>377</x><y>215</y></position>
    </field_data>
    <inactive_image>spt_mg_swap_home</inactive_image>
    <active_image>spt_mg_swap_away</active_image>
    <over_image>spt_mg_swap_over</over_image>
    <user_sound1>button_click</user_sound1>
</Puzzle>
"""

# Three dials; each wants the position its need_state names. The board position is counted from the
# window's corner.
SAFE_DESC = """<?xml version="1.0" ?>
<TWordsDesc>
    <Puzzle>
        <field_data><position><x>30</x><y>160</y></position></field_data>
    </Puzzle>
    <Sprites_Desc_States size="3">
{dials}
    </Sprites_Desc_States>
</TWordsDesc>
"""

DIAL_ENTRY = """        <Sprite>
            <States size="3"><action>spt_mg_dial_0</action><action>spt_mg_dial_1</action><action>spt_mg_dial_2</action></States>
            <position><x>{x}</x><y>0</y></position>
            <need_position><x>{x}</x><y>0</y></need_position>
            <first_state>0</first_state>
            <need_state>{need}</need_state>
            <user_sound1>button_click</user_sound1>
            <user_sound2>button_click</user_sound2>
        </Sprite>"""

SAFE_NEEDS = [1, 2, 1]


def resources():
    lines = [BEGIN]
    lines.append('Texture tex_mg_window {{ filename = "{}/window.png" }}'.format(DATA_PICTURES))
    lines.append("Sprite spt_mg_window {{ texture = tex_mg_window rect = 0,0,{0},{0} }}".format(WINDOW))
    for look in ("home", "away", "over"):
        lines.append('Texture tex_mg_swap_{0} {{ filename = "{1}/swap_{0}.png" }}'.format(look, DATA_PICTURES))
        lines.append("Sprite spt_mg_swap_{0} {{ texture = tex_mg_swap_{0} rect = 0,0,{1},{1} }}".format(look, SWAP))
    for n in range(3):
        lines.append('Texture tex_mg_dial_{0} {{ filename = "{1}/dial_{0}.png" }}'.format(n, DATA_PICTURES))
        lines.append("Sprite spt_mg_dial_{0} {{ texture = tex_mg_dial_{0} rect = 0,0,{1},{1} }}".format(n, DIAL))
    lines.append(END)
    return "\n".join(lines) + "\n"


def update_resource_script():
    path = os.path.join(DEMO, "location.res")
    with open(path) as f:
        text = f.read()
    if BEGIN in text:
        head = text[:text.index(BEGIN)]
        tail = text[text.index(END) + len(END):].lstrip("\n")
        text = head + tail
    if not text.endswith("\n"):
        text += "\n"
    with open(path, "w") as f:
        f.write(text + resources())


def add_line_once(path, line, before):
    """Puts the line in front of the first line that starts with `before`, unless the file holds it."""
    with open(path) as f:
        text = f.read()
    if line in text:
        return
    at = text.index(before)
    at = text.rindex("\n", 0, at) + 1
    with open(path, "w") as f:
        f.write(text[:at] + line + text[at:])


def add_strongbox():
    pictures = os.path.join(DEMO, "Pictures")
    write_png(os.path.join(pictures, "strongbox.png"), STRONGBOX_W, STRONGBOX_H, strongbox(False))
    write_png(os.path.join(pictures, "strongbox_open.png"), STRONGBOX_W, STRONGBOX_H, strongbox(True))
    with open(os.path.join(DEMO, "Objects", "strongbox.xml"), "w") as f:
        f.write(STRONGBOX_OBJECT)
    add_line_once(os.path.join(DEMO, "Objects.xml"), STRONGBOX_LINE, "</Objects>")
    scene = os.path.join(DEMO, "scene.xml")
    add_line_once(scene, STRONGBOX_PLACE, "            </objects>")
    # The room's one field lists its objects with their count.
    with open(scene) as f:
        text = f.read()
    count = text.count("<object>")
    text = re.sub(r'<objects size="\d+">', '<objects size="{}">'.format(count), text, count=1)
    with open(scene, "w") as f:
        f.write(text)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    add_strongbox()
    write_png(os.path.join(PICTURES, "window.png"), WINDOW, WINDOW, window)
    for look, name in enumerate(("home", "away", "over")):
        write_png(os.path.join(PICTURES, "swap_{}.png".format(name)), SWAP, SWAP, swap_picture(look))
    for n in range(3):
        write_png(os.path.join(PICTURES, "dial_{}.png".format(n)), DIAL, DIAL, dial(n))
    with open(os.path.join(ROOT, "swap.xml"), "w") as f:
        f.write(SWAP_DESC)
    dials = "\n".join(DIAL_ENTRY.format(x=130 * i, need=need) for i, need in enumerate(SAFE_NEEDS))
    with open(os.path.join(ROOT, "safe.xml"), "w") as f:
        f.write(SAFE_DESC.format(dials=dials))
    update_resource_script()


if __name__ == "__main__":
    main()
