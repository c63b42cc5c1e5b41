#!/usr/bin/env python3
"""The location map as a newcomer reads it: every spot named by a label under it, the spots in rows in the
order the demo is played (the study and the lamp room, the hidden-object rooms, the rooms of the house,
the puzzle rooms and the attic, the match-3 levels, the last puzzles, the porch, the two desks), none over
another, over the menu button or over the line that describes the spot pointed at.

The generators of the rooms each put their spot on the map (data/Data/Scripts/Game/Maps.xml); this one
runs after them and moves every spot to its place in ORDER, all of the small size but the study's: where a
newcomer starts, the study is the one big spot, in the map's top left corner where reading begins, a book
under a magnifying glass in a wide gold ring; the attic, the house's last room, is a small spot among the
others (its title card says that it ends the house), and
writes the labels into the map's layout (data/Data/Gui/GlobalMap/global_map.xml, between marker comments)
with their plates and font (global_map.res). The maps of the later locations (LATER_MAPS) place their spots
themselves; their labels join the same layout, and the map shows the labels of the spots of the room it
shows only. The house's spots also make the room that free play shows (the location sequence's). A spot ORDER
does not list takes a free place (FREE). Run from anywhere: python3 tools/guigen/map_spots_gui.py; with --free
it lists the free places the map's spots leave and writes nothing."""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
import glyphs  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
MAPS = os.path.join(DATA, "Scripts", "Game", "Maps.xml")
# The maps of the locations after the house (tools/cottagegen), whose spots stand where their generator puts
# them.
LATER_MAPS = [os.path.join(DATA, "Maps", "Cottage", "map.xml")]
GUI = os.path.join(DATA, "Gui", "GlobalMap")
SEQUENCE = os.path.join(DATA, "Maps", "Global_Map_Locations.xml")
# The location whose map the house's spots are on.
HOUSE = "Demo"
BEGIN, END = "<!-- spot labels (tools/guigen/map_spots_gui.py) -->", "<!-- end of spot labels -->"
RES_BEGIN, RES_END = "; -- spot labels (tools/guigen/map_spots_gui.py) --", "; -- end of spot labels --"

# Seven columns 146 wide; the rows' tops.
PITCH = 146
SMALL, BIG = 64, 128
ROWS = (64, 168, 332, 470, 574, 676)
LABEL_W, LABEL_H = 142, 22
# The map's title (its level name, 400 wide at (312, 24)) stands on a plate of its own, light on dark as the
# labels: white on the sand does not read.
TITLE_PLATE = (312, 20, 400, 28)

# The spots by sub-location number, row by row; None leaves a place empty.
ORDER = [
    [14, 48, 21, 22, 23, 24, 25],          # the study, the lamp room, the hidden-object rooms
    [26, 27, 28, 65, 64, 1, 45],           # the last of them, the boathouse, the gallery, the hall, the workshop
    [44, 31, 66, 0, 46, 42, 43],           # the word room, the puzzle room, the gem bench, the attic, ...
    [51, 52, 53, 54, 55, 56, 57],          # the match-3 levels
    [58, 59, 60, 62, 41, 63, 67],          # the last match-3 levels, the second match, more puzzles, dead ends, the porch
    [None, 69, None, None, None, 70, 68],  # the bombs and the gem groups of the second match, the two desks,
                                           # either side of the line that describes a spot
]
# The free places, in the order they are given: a spot of the map that ORDER does not list (a new room's)
# takes the first one left, so that a new room shows on the map without moving a spot players know. They lie in
# the strip between the second and third rows, too low for a label under a spot: their labels stand beside
# their spots. `map_spots_gui.py --free` lists those left.
FREE_ROW = 262
FREE = [(24 + column * 250, FREE_ROW) for column in range(4)]
# The spot a newcomer is led to: the study, the house's first room, big in the corner of its place in ORDER
# (its middle over the middle of that place, its label just clear of the row below), in looks of its own:
# open, pointed at, locked and unfinished side by side.
SUGGESTED_SUB = 14
SUGGESTED_AT = (9, 16)
SUGGESTED_PICTURE = os.path.join(GUI, "Pictures", "spot_suggested.png")
LOOKS = ("general", "over", "inactive", "no_finished")


def places(numbers_on_map=()):
    """sub-location number -> (x, y, size) of its spot: those of ORDER, then the spots of numbers_on_map that
    ORDER does not list, in the order given, in the free places."""
    out = {}
    for row, numbers in enumerate(ORDER):
        for column, n in enumerate(numbers):
            if n is not None:
                out[n] = (column * PITCH + (PITCH - SMALL) // 2, ROWS[row], SMALL)
    out[SUGGESTED_SUB] = (SUGGESTED_AT[0], SUGGESTED_AT[1], BIG)
    newcomers = [n for n in numbers_on_map if n not in out]
    if len(newcomers) > len(FREE):
        raise ValueError("the map has {} spots that ORDER does not place and {} free places".format(
            len(newcomers), len(FREE)))
    for n, (x, y) in zip(newcomers, FREE):
        out[n] = (x, y, SMALL)
    return out


def free_places(numbers_on_map):
    """The free places that the map's spots leave."""
    return FREE[len([n for n in numbers_on_map if n not in places()]):]


def numbers_on(text):
    return [int(n) for n in re.findall(r"<sub><name>[^<]*</name><sub_location>(\d+)</sub_location>", text)]


def move_spots():
    text = glyphs_free_read(MAPS)
    where = places(numbers_on(text))
    captions = {}
    seen = set()

    def move(m):
        block, n = m.group(0), int(m.group(1))
        seen.add(n)
        x, y, size = where[n]
        look = "spt_map_spot_suggested_" if n == SUGGESTED_SUB else "spt_map_spot_small_"
        block = re.sub(r"<position><x>-?\d+</x><y>-?\d+</y></position>",
                       "<position><x>{}</x><y>{}</y></position>".format(x, y), block)
        block = re.sub(r"<rect><left>0</left><top>0</top><right>\d+</right><bottom>\d+</bottom></rect>",
                       "<rect><left>0</left><top>0</top><right>{0}</right><bottom>{0}</bottom></rect>".format(size),
                       block)
        block = re.sub(r"(<state_(general|over|inactive|no_finished)><sprite>)[^<]*(</sprite>)",
                       lambda s: "{}{}{}{}".format(s.group(1), look, s.group(2), s.group(3)), block)
        captions[n] = re.search(r"<default_name_desc>(.*?)</default_name_desc>", block).group(1)
        return block

    text = re.sub(r"<sub><name>[^<]*</name><sub_location>(\d+)</sub_location>.*?</sub>", move, text, flags=re.S)
    missing = set(where) - seen
    if missing:
        raise ValueError("ORDER places sub-locations the map has no spot for: {}".format(sorted(missing)))
    with open(MAPS, "w") as f:
        f.write(text)
    write_free_play_rooms(text)
    return where, captions


def write_free_play_rooms(text):
    """The room of the location sequence (data/Data/Maps/Global_Map_Locations.xml), the map free play shows:
    the house's spots as its map has them, each naming its location ("Demo"), so that a spot chosen there
    starts that room. The cottage's rooms keep to the cottage's map, whose places and labels are its own."""
    block = re.search(r"<location size=\"\d+\">.*?</location>", text, re.S).group(0)
    block = re.sub(r"<sub><name>[^<]*</name>", "<sub><name>{}</name>".format(HOUSE), block)
    text = glyphs_free_read(SEQUENCE)
    text = re.sub(r"<location size=\"\d+\">.*?</location>", lambda m: block, text, count=1, flags=re.S)
    with open(SEQUENCE, "w") as f:
        f.write(text)


def later_spots(where, captions):
    """Adds the spots of the later locations' maps, as they stand, to the places and captions of the labels.
    A label is named by its spot's number, so the numbers of all maps must differ."""
    for path in LATER_MAPS:
        text = glyphs_free_read(path)
        for m in re.finditer(r"<sub><name>[^<]*</name><sub_location>(\d+)</sub_location>.*?</sub>", text, re.S):
            n = int(m.group(1))
            if n in where:
                raise ValueError("{} has a spot for sub-location {}, which another map has".format(path, n))
            block = m.group(0)
            x, y = (int(v) for v in re.search(r"<position><x>(-?\d+)</x><y>(-?\d+)</y></position>", block).groups())
            size = int(re.search(r"<right>(\d+)</right>", block).group(1))
            where[n] = (x, y, size)
            captions[n] = re.search(r"<default_name_desc>(.*?)</default_name_desc>", block).group(1)


def glyphs_free_read(path):
    with open(path) as f:
        return f.read()


def write_labels(where, captions):
    font = glyphs.Font()
    lines = []
    for n, (x, y, size) in sorted(where.items(), key=lambda item: (item[1][1], item[1][0])):
        caption = captions[n]
        if font.width(caption) > LABEL_W - 2:
            raise ValueError("the label {!r} is wider than its plate".format(caption))
        if (x, y) in FREE:
            left, top = x + size + 4, y + (size - LABEL_H) // 2
        else:
            left, top = x + size // 2 - LABEL_W // 2, y + size + 2
        lines.append('        <ctrl><name>label_plate_{0}</name><type>BackGround</type><pos x="{1}" y="{2}"/>'
                     '<sprites><spt>spt_map_label</spt></sprites><width>{3}</width><height>{4}</height></ctrl>'
                     .format(n, left, top, LABEL_W, LABEL_H))
        lines.append('        <ctrl><name>label_{0}</name><type>Text</type><pos x="{1}" y="{2}"/><width>{3}</width>'
                     '<height>{4}</height><font_name>fnt_main</font_name><align>2</align>'
                     '<default_text>{5}</default_text></ctrl>'.format(n, left, top + 1, LABEL_W, LABEL_H - 2,
                                                                         caption))
    lines.append('        <ctrl><name>title_plate</name><type>BackGround</type><pos x="{0}" y="{1}"/>'
                 '<sprites><spt>spt_map_title</spt></sprites><width>{2}</width><height>{3}</height></ctrl>'
                 .format(*TITLE_PLATE))
    path = os.path.join(GUI, "global_map.xml")
    text = glyphs_free_read(path)
    if BEGIN in text:
        start = text.rindex("\n", 0, text.index(BEGIN)) + 1
        end = text.index("\n", text.index(END)) + 1
        text = text[:start] + text[end:]
    # The line that describes the spot pointed at, under the last row's labels; the menu button below it.
    text = re.sub(r'(<name>desc_name</name><type>Text</type>)<pos x="-?\d+" y="-?\d+"/>(.*?)<font_name>\w+</font_name>',
                  r'\1<pos x="312" y="668"/>\2<font_name>fnt_map_dark</font_name>', text)
    text = re.sub(r'(<name>button_menu</name><type>Button</type><unique_name>global_map_menu</unique_name>)'
                  r'<pos x="-?\d+" y="-?\d+"/>', r'\1<pos x="24" y="708"/>', text)
    # The labels come right after the map's picture, so that they are drawn over it.
    at = text.index("\n", text.index("<name>MainBackGround</name>")) + 1
    block = "        " + BEGIN + "\n" + "\n".join(lines) + "\n        " + END + "\n"
    with open(path, "w") as f:
        f.write(text[:at] + block + text[at:])


# The study's four looks: ring, ring's rim, ground, the book's pages and the glass.
SUGGESTED_COLOURS = {
    "general": ((236, 176, 40), (150, 96, 20), (250, 236, 190), (255, 252, 240), (200, 230, 250)),
    "over": ((255, 214, 80), (190, 130, 30), (255, 246, 214), (255, 255, 255), (225, 245, 255)),
    "inactive": ((150, 150, 150), (100, 100, 100), (200, 200, 200), (225, 225, 225), (180, 180, 180)),
    "no_finished": ((236, 176, 40), (150, 96, 20), (214, 196, 150), (236, 228, 206), (170, 190, 200)),
}


def suggested_look(look):
    """A big spot (128 x 128): an open book under a magnifying glass, in a wide gold ring."""
    ring, rim, ground, page, glass = (c + (255,) for c in SUGGESTED_COLOURS[look])
    ink = (60, 50, 40, 255)

    def pixel(x, y):
        d = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
        if d > 63.5:
            return (0, 0, 0, 0)
        if d > 50:
            return ring if d < 60 else rim
        g = math.hypot(x + 0.5 - 58, y + 0.5 - 52)
        if g < 17:
            return glass
        if g < 22:
            return ink
        if abs((x - 58) - (y - 52)) < 5 and 20 < (x - 58) < 38:
            return ink
        # The open book under the glass: two pages either side of its spine, lines of writing on them.
        if 70 <= y < 98 and 30 <= x < 98:
            if x in (63, 64) or y in (70, 97) or x in (30, 97):
                return ink
            if y % 6 == 0 and (36 <= x < 58 or 70 <= x < 92):
                return (150, 130, 110, 255)
            return page
        return ground
    return pixel


def write_plate():
    # A dark plate for a label and one for the title, so that the light text reads on the pale map.
    for name, w, h in (("label_plate", LABEL_W, LABEL_H), ("title_plate", TITLE_PLATE[2], TITLE_PLATE[3])):
        write_png(os.path.join(GUI, "Pictures", name + ".png"), w, h,
                  lambda x, y, w=w, h=h: (92, 60, 32, 255) if x in (0, w - 1) or y in (0, h - 1)
                  else (58, 38, 24, 230))
    path = os.path.join(GUI, "global_map.res")
    text = glyphs_free_read(path)
    if RES_BEGIN in text:
        text = text[:text.index(RES_BEGIN)] + text[text.index(RES_END) + len(RES_END):].lstrip("\n")
    block = "\n".join([RES_BEGIN,
                       'Texture tex_map_label { filename = "Data/Gui/GlobalMap/Pictures/label_plate.png" }',
                       "Sprite spt_map_label {{ texture = tex_map_label rect = 0,0,{},{} }}".format(LABEL_W, LABEL_H),
                       'Texture tex_map_title { filename = "Data/Gui/GlobalMap/Pictures/title_plate.png" }',
                       "Sprite spt_map_title {{ texture = tex_map_title rect = 0,0,{},{} }}".format(*TITLE_PLATE[2:]),
                       'Texture tex_map_spot_suggested { filename = "Data/Gui/GlobalMap/Pictures/spot_suggested.png" }',
                       ] + ["Sprite spt_map_spot_suggested_{} {{ texture = tex_map_spot_suggested rect = {},0,{},{} }}"
                            .format(look, i * BIG, BIG, BIG) for i, look in enumerate(LOOKS)] + [
                       "; The text of the spot pointed at, dark on the pale map.",
                       'Font fnt_map_dark { filename = "Data/Fonts/sans16.fnt" color = FF3A2414 }',
                       RES_END])
    with open(path, "w") as f:
        f.write(text.rstrip("\n") + "\n" + block + "\n")


def main():
    if sys.argv[1:] == ["--free"]:
        for x, y in free_places(numbers_on(glyphs_free_read(MAPS))):
            print("free place at ({}, {})".format(x, y))
        return
    looks = [suggested_look(look) for look in LOOKS]
    write_png(SUGGESTED_PICTURE, BIG * len(LOOKS), BIG, lambda x, y: looks[x // BIG](x % BIG, y))
    where, captions = move_spots()
    later_spots(where, captions)
    write_plate()
    write_labels(where, captions)


if __name__ == "__main__":
    main()
