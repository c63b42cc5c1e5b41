#!/usr/bin/env python3
"""Writes the demo location's hall into "data/Data/Maps/Demo/Hall": a room twice the screen's width whose
arrows scroll the view to its other half, with a shell to find in the first half and a lantern beyond the
first screen width, a gong whose stroke shakes the room and the lantern (whose line in the list of objects
to find then turns bold), and a door back into the attic. The hall is a sub-location of its own with a
spot on the location map; the rest of the location learns of it by additions made once (the object list,
the search-list names, the location record, the map's spots) and by its block of the resource script
between two marker lines, which a new run replaces.

The hall's sub-location is listed before the attic's in the location record: the attic stays the last
sub-location, so its end still ends the location, while the hall's end leads back to the location map.

Run from the project root: tools/worldgen/hallgen.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from room_builder import OneLine, game, sub_location, subgame  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
ROOT = os.path.join(DEMO, "Hall")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA = "Data/Maps/Demo/Hall"

WIDTH, HEIGHT = 2048, 768
FLOOR = 520
BEGIN = "; -- the hall (tools/worldgen/hallgen.py) --"
END = "; -- end of the hall --"

# The gong hangs in a niche of the wall: the niche's dark frame shows around the gong's picture, as wide
# on every side, wherever the view stands and however the room is zoomed.
GONG = (1300, 200, 64, 64)
NICHE_FRAME = 6


def hall(x, y):
    """A warm panelled wall on the left half, a cool tiled one on the right, a stone floor under both; the
    gong's niche in the tiled half."""
    gx, gy, gw, gh = GONG
    if gx - NICHE_FRAME <= x < gx + gw + NICHE_FRAME and gy - NICHE_FRAME <= y < gy + gh + NICHE_FRAME:
        inside = gx <= x < gx + gw and gy <= y < gy + gh
        return (60, 60, 60, 255) if inside else (12, 12, 16, 255)
    if y >= FLOOR:  # the floor: stone slabs
        if (y - FLOOR) % 62 < 2 or (x + ((y - FLOOR) // 62) * 96) % 192 < 2:
            return (80, 80, 86, 255)
        return (128, 126, 120, 255)
    if x < WIDTH // 2:  # the panelled half
        if x % 128 < 6:
            return (110, 70, 40, 255)
        return (190, 140, 90, 255) if y < 300 else (170, 120, 76, 255)
    if (x // 64 + y // 64) % 2 == 0:  # the tiled half
        return (120, 160, 190, 255)
    return (100, 140, 176, 255)


def arrow(pointing_right):
    """A green arrow in a 48 by 64 square that points to the other half of the hall."""
    def pixel(x, y):
        if 22 <= y < 42 and ((pointing_right and 2 <= x < 26) or (not pointing_right and 22 <= x < 46)):
            return (40, 170, 70, 255)  # the shaft
        tip = x - 22 if pointing_right else 25 - x
        if 0 <= tip < 24 and abs(y - 31.5) <= 30 - tip * 1.25:
            return (40, 170, 70, 255)  # the head
        return (0, 0, 0, 0)
    return pixel


def lantern(x, y):
    """A lantern: a dark frame round a yellow light, 40 by 60."""
    if 14 <= x < 26 and 0 <= y < 8:  # the ring
        return (40, 40, 40, 255)
    if 4 <= x < 36 and 8 <= y < 60:
        if 9 <= x < 31 and 14 <= y < 54:
            return (255, 220, 90, 255)
        return (50, 45, 40, 255)
    return (0, 0, 0, 0)


def shell(x, y):
    """A pink shell, 44 by 36."""
    d = (x - 22) ** 2 / 22.0 ** 2 + (y - 36) ** 2 / 34.0 ** 2
    if d <= 1.0 and y < 36:
        return (200, 110, 130, 255) if (x // 5) % 2 == 0 else (240, 170, 180, 255)
    return (0, 0, 0, 0)


def door(x, y):
    """The door into the attic, 64 by 150: planks in a frame, a brass knob."""
    if (x - 50) ** 2 + (y - 80) ** 2 <= 16:
        return (220, 180, 60, 255)
    if x < 5 or x >= 59 or y < 5:
        return (70, 45, 25, 255)
    return (120, 80, 45, 255) if (x // 18) % 2 == 0 else (110, 72, 40, 255)


def gong(x, y):
    """A bronze gong filling its square: a bright plate with a darker boss in the middle."""
    if (x - 31.5) ** 2 + (y - 31.5) ** 2 <= 12 ** 2:
        return (150, 100, 40, 255)
    return (215, 165, 70, 255)


# The objects to find: name, size, drawing, where it lies in the hall, its name in the search list.
FINDS = [
    ("shell", 44, 36, shell, (300, 600), "Shell"),
    ("lantern", 40, 60, lantern, (1580, 380), "Lantern"),
]
# The arrows, each at the inner edge of its half: the right one seen from the first half, the left one
# from the second.
ARROWS = [("arrow_right", True, (960, 340)), ("arrow_left", False, (1040, 340))]
# The door into the attic, in the first half (the hall's record names its type for sub-location 0).
DOOR = (120, 330)

OBJECT = """<Object>
    <name>{name}</name>
    <name_desc>{name_desc}</name_desc>
    <type>{type}</type>
    <states>
{states}    </states>
    <sprite>{sprite}</sprite>
    <layer>{layer}</layer>
    <decor>{decor}</decor>
    <hide_alpha>255</hide_alpha>
</Object>
"""


def state(sprite, *members):
    lines = ["            <sprite>{}</sprite>\n".format(sprite)]
    lines += ["            <{0}>{1}</{0}>\n".format(k, v) for k, v in members]
    return "        <state>\n{}        </state>\n".format("".join(lines))


def objects():
    """The object descriptions by file name."""
    files = {}
    for name, _, _, _, _, _ in FINDS:
        picture = "{}/Pictures/{}.png".format(DATA, name)
        # The lantern hangs loose until the gong's stroke shakes it (its first state names the gong, which
        # the hint shows first); once shaken, its line in the list changes colour.
        states = state(picture, ("linked_objects", "demo_gong")) + state(picture) if name == "lantern" \
            else state(picture)
        files[name] = OBJECT.format(name="demo_" + name, name_desc="find_" + name, type=name,
                                    states=states, sprite=picture, layer=4, decor=0)
    for name, _, _ in ARROWS:
        picture = "{}/Pictures/{}.png".format(DATA, name)
        files[name] = OBJECT.format(name="demo_" + name, name_desc="Arrow", type=name,
                                    states=state(picture, ("mode", "ScrollToBackScreen")), sprite=picture,
                                    layer=2, decor=1)
    picture = DATA + "/Pictures/door.png"
    files["door"] = OBJECT.format(name="demo_hall_door", name_desc="Door", type="door", states=state(picture),
                                  sprite=picture, layer=1, decor=1)
    # A stroke of the gong shakes the room (its amplitude in "mode_param") and the lantern one state on; it
    # then stays still.
    picture = DATA + "/Pictures/gong.png"
    files["gong"] = OBJECT.format(
        name="demo_gong", name_desc="Gong", type="gong",
        states=state(picture, ("mode", "Click"),
                     ("iterated_objects", "<object><type>lantern</type><game_n>0</game_n></object>"))
        + state(picture, ("mode", "Earthquake"), ("mode_param", 3)),
        sprite=picture, layer=1, decor=1)
    return files


def placed():
    """(object name, x, y) of every object of the hall's layout."""
    result = [("demo_" + name, x, y) for name, _, (x, y) in ARROWS]
    result += [("demo_" + name, x, y) for name, _, _, _, (x, y), _ in FINDS]
    result.append(("demo_gong", GONG[0], GONG[1]))
    result.append(("demo_hall_door",) + DOOR)
    return result


def scene():
    lines = ['<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n',
             "            <index>1</index>\n",
             "            <rect><left>0</left><top>0</top><right>{}</right><bottom>{}</bottom></rect>\n".format(
                 WIDTH, HEIGHT)]
    objects_placed = placed()
    lines.append('            <objects size="{}">\n'.format(len(objects_placed)))
    for name, x, y in objects_placed:
        lines.append("                <object><name>{}</name><position><x>{}</x><y>{}</y></position>"
                     "<rotation>0</rotation><hide>0</hide><type>0</type></object>\n".format(name, x, y))
    lines.append("            </objects>\n        </field>\n    </fields>\n</Scene>\n")
    return "".join(lines)


def hall_sub_location(finds, count):
    """The hall: its scene twice the screen's width, whose door leads to the attic (sub-location 0)."""
    return sub_location(1, [game(0, "demo_hall", "Data/Maps/Demo/Hall/hall.xml", 0, WIDTH, HEIGHT,
                                 Backgrounds=["spt_demo_hall"],
                                 game_params=["finds:" + finds, "find_count:{}".format(count), "click_score:100",
                                              "take_away_time_false_clicks:0"],
                                 game_behavior=["global_map", "game"],
                                 subgames=OneLine([subgame(clk_object="door", sublocation=0, state=None)]))])


MAP_SPOT = """                <sub><name>Demo</name><sub_location>1</sub_location><start_game>0</start_game>
                    <default_name_desc>The hall</default_name_desc><n>1</n>
                    <state_general><sprite>spt_map_spot_general</sprite><font>fnt_main</font></state_general>
                    <state_over><sprite>spt_map_spot_over</sprite><font>fnt_main</font></state_over>
                    <state_inactive><sprite>spt_map_spot_inactive</sprite><font>fnt_suggest</font></state_inactive>
                    <state_no_finished><sprite>spt_map_spot_no_finished</sprite><font>fnt_main</font></state_no_finished>
                    <position><x>{x}</x><y>{y}</y></position>
                    <rect><left>0</left><top>0</top><right>128</right><bottom>128</bottom></rect>
                    <disable_caption>Not yet</disable_caption><disable_text>The hall is locked for now.</disable_text>
                    <finish_caption>Searched</finish_caption><finish_text>Nothing is left to find in the hall.</finish_text>
                </sub>
"""
# The hall's spot on the location map: right of the attic's, clear of its area.
MAP_SPOT_POSITION = (700, 130)
SEQUENCE_SUB = ("        <sub><name>Demo</name><sub_location>1</sub_location><start_game>0</start_game>"
                "<n>1</n></sub>\n")


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def insert_once(path, text, marker, before, tag=None, after=False):
    """Puts text in front of (or after) the line holding `before`, unless the file already holds `marker`;
    then counts the entries of `tag` again in the size attribute of the list that holds them."""
    content = read(path)
    if marker not in content:
        at = content.index(before)
        if after:
            at = content.index("\n", at) + 1
        else:
            at = content.rindex("\n", 0, at) + 1
        content = content[:at] + text + content[at:]
    if tag:
        opening, entry = tag
        count = len(re.findall(r"<{}>".format(entry), content))
        content = re.sub(r'<{} size="\d+">'.format(opening), '<{} size="{}">'.format(opening, count), content,
                         count=1)
    write(path, content)


def update_resource_script():
    path = os.path.join(DEMO, "location.res")
    text = read(path)
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + text[text.index(END) + len(END):].lstrip("\n")
    if not text.endswith("\n"):
        text += "\n"
    block = "\n".join([
        BEGIN,
        "; The hall's background, twice the screen's width: the view scrolls across it.",
        'Texture tex_demo_hall {{ filename = "{}/Pictures/hall.png" }}'.format(DATA),
        "Sprite spt_demo_hall {{ texture = tex_demo_hall rect = 0,0,{},{} }}".format(WIDTH, HEIGHT),
        END]) + "\n"
    write(path, text + block)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "hall.png"), WIDTH, HEIGHT, hall)
    for name, width, height, draw, _, _ in FINDS:
        write_png(os.path.join(PICTURES, name + ".png"), width, height, draw)
    for name, right, _ in ARROWS:
        write_png(os.path.join(PICTURES, name + ".png"), 48, 64, arrow(right))
    write_png(os.path.join(PICTURES, "gong.png"), GONG[2], GONG[3], gong)
    write_png(os.path.join(PICTURES, "door.png"), 64, 150, door)
    for name, text in objects().items():
        write(os.path.join(OBJECTS, name + ".xml"), text)
    write(os.path.join(ROOT, "hall.xml"), scene())

    # The rest of the location: each addition made once.
    object_list = os.path.join(DEMO, "Objects.xml")
    for name in objects():
        line = "    <Object>{}/Objects/{}.xml</Object>\n".format(DATA, name)
        insert_once(object_list, line, line, "</Objects>")
    localization = os.path.join(DEMO, "Localization.xml")
    for name, _, _, _, _, text in FINDS:
        token = "<Token>find_{}</Token>".format(name)
        insert_once(localization, "    <Element>{}<Text>{}</Text></Element>\n".format(token, text), token,
                    "</Localization>")
    finds = "|".join("{}#1".format(name) for name, _, _, _, _, _ in FINDS)
    insert_once(os.path.join(DEMO, "main.xml"),
                hall_sub_location(finds, len(FINDS)),
                "<unique_name>demo_hall</unique_name>", "<SubLocation>", ("Location", "SubLocation"))
    x, y = MAP_SPOT_POSITION
    insert_once(os.path.join("data", "Data", "Scripts", "Game", "Maps.xml"), MAP_SPOT.format(x=x, y=y),
                "<default_name_desc>The hall</default_name_desc>", "            </location>",
                ("location", "sub"))
    insert_once(os.path.join("data", "Data", "Maps", "Global_Map_Locations.xml"), SEQUENCE_SUB,
                "<sub_location>1</sub_location>", "    </location>", ("location", "sub"))
    update_resource_script()

    # Where to click each object: the middle of its picture, in the whole picture's coordinates.
    for name, width, height, _, (px, py), _ in FINDS:
        print("{}: click at ({}, {})".format(name, px + width // 2, py + height // 2))


if __name__ == "__main__":
    main()
