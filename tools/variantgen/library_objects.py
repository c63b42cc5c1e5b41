#!/usr/bin/env python3
"""Adds the library's working things to the coincidence room that tools/variantgen/variantgen.py writes: none
of them is on the search list, each shows the player what a room's objects do besides being found.

- A candle on the wall, an animation that holds its first step for a delay after the room is laid out and
  then plays its flickering flame over and over.
- A lever on the desk's far end and two shutters beside it that wait for the lever's second state: a click
  on the lever turns it down, and both shutters open as it gets there.
- A loose book on the wall, a secret: a click takes it, the room's prompt tells of what lay behind it, and
  the wax seal hidden there (an animation) fades in where it stood.
- A locked chest and a small key on the floor, a find-and-open pair of the library's game (variantgen gives the
  game the pair): a click on the chest says it is locked until the key is found; the key is a secret a click
  takes, with the pair's text for it; after that a click on the chest tells that the key opens it.

It owns its pictures, object descriptions and animation files and the location's prompt file, and adds its
own entries to the room's layout, the location's object list and the animation list, replacing what an
earlier run added (every name starts with "lib_"), and names the prompt file in the location's first player
block (tools/twinsgen/twinsgen.py copies that block for the second player; variantgen gives the library's
game the trigger that shows the prompt).

Run from the project root after tools/variantgen/variantgen.py: tools/variantgen/library_objects.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import add_line_once, drop_lines, read, write  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Variants")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
ANIMS = os.path.join(ROOT, "Animations")
DATA_ROOT = "Data/Maps/Demo/Variants"
BEGIN_XML = "<!-- the library's animations (tools/variantgen/library_objects.py) -->"
END_XML = "<!-- end of the library's animations -->"

CLEAR = (0, 0, 0, 0)

# The candle's flame: three steps of one strip, 12 a second, looping, after a delay of three seconds.
CANDLE = (40, 60)
CANDLE_STEPS = 3
CANDLE_FPS = 12
CANDLE_DELAY = 3
# The seal hidden behind the book: one step.
SEAL = (40, 40)
# The number shared by the secret and what it hides.
SECRET = 5
# The key's own secret number: taking it uncovers nothing, it is the find of the find-and-open pair.
KEY_SECRET = 6
# The key and the chest it opens.
KEY = (36, 16)
CHEST = (56, 40)


# Each step's flame: its height and its inner and outer colours, so that each step looks unlike the others.
FLAMES = [(20, (255, 240, 140, 255), (240, 140, 40, 255)),
          (24, (255, 250, 190, 255), (250, 215, 120, 255)),
          (22, (250, 170, 60, 255), (200, 50, 30, 255))]
# The rows of a step that hold its flame (the candle under it is the same at every step).
FLAME_ROWS = 26


def candle_step(step):
    """A white candle in a brass holder under a flame that flickers from step to step."""
    tall, inner, outer = FLAMES[step]

    def pixel(x, y):
        w, h = CANDLE
        if 50 <= y < 58 and 6 <= x < w - 6:
            return (190, 150, 60, 255)
        if 28 <= y < 50 and 14 <= x < w - 14:
            return (244, 240, 226, 255)
        if FLAME_ROWS <= y < 28 and abs(x + 0.5 - w / 2) < 1:
            return (40, 30, 20, 255)
        # The flame: a drop shape above the wick.
        top = FLAME_ROWS - tall
        if top <= y < FLAME_ROWS:
            t = (y - top) / float(tall)
            half = 12 * math.sin(math.pi * min(1.0, t * 0.8 + 0.2))
            d = abs(x + 0.5 - w / 2)
            if d < half * 0.55:
                return inner
            if d < half:
                return outer
        return CLEAR
    return pixel


def candle_strip(x, y):
    return candle_step(x // CANDLE[0])(x % CANDLE[0], y)


def lever(down):
    """A lever on a brass plate: its handle up (red knob high) or down (green knob low)."""
    def pixel(x, y):
        if x < 1 or y < 1 or x >= 31 or y >= 31:
            return CLEAR
        knob = (22, 24) if down else (22, 7)
        colour = (60, 170, 80, 255) if down else (200, 50, 50, 255)
        if math.hypot(x + 0.5 - knob[0], y + 0.5 - knob[1]) < 5:
            return colour
        # The handle from the plate's pivot (10, 16) to the knob.
        ax, ay, bx, by = 10, 16, knob[0], knob[1]
        t = max(0.0, min(1.0, ((x - ax) * (bx - ax) + (y - ay) * (by - ay)) / float((bx - ax) ** 2 + (by - ay) ** 2)))
        if math.hypot(x + 0.5 - (ax + t * (bx - ax)), y + 0.5 - (ay + t * (by - ay))) < 3:
            return (60, 60, 70, 255)
        if x < 3 or y < 3 or x >= 29 or y >= 29:
            return (130, 100, 40, 255)
        return (200, 170, 90, 255)
    return pixel


def shutter(open_):
    """A small window in a wooden frame: its shutter boards closed, or swung open on a starry night."""
    def pixel(x, y):
        w, h = 40, 56
        if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
            return (90, 60, 36, 255)
        if open_:
            if (x * 7 + y * 13) % 53 == 0:
                return (250, 250, 210, 255)
            return (30, 40, 90, 255)
        return (150, 104, 60, 255) if (x // 6) % 2 == 0 else (130, 88, 50, 255)
    return pixel


def book(x, y):
    """A loose red book standing on the shelf, gold bands on its spine."""
    if x < 2 or y < 2 or x >= 26 or y >= 38:
        return CLEAR
    if y in (8, 9, 30, 31):
        return (220, 180, 60, 255)
    return (150, 40, 40, 255)


def seal(x, y):
    """A round red wax seal with a raised ring."""
    d = math.hypot(x + 0.5 - SEAL[0] / 2, y + 0.5 - SEAL[1] / 2)
    if d > 18:
        return CLEAR
    if 9 <= d <= 12:
        return (230, 90, 80, 255)
    return (180, 30, 40, 255)


def key(x, y):
    """A brass key lying on its side: a ring at the left, a shaft and two teeth at the right."""
    ring = math.hypot(x + 0.5 - 8, y + 0.5 - 8)
    if 3.5 <= ring <= 7:
        return (214, 176, 70, 255)
    if 6 <= y < 10 and 14 <= x < 34:
        return (200, 160, 56, 255)
    if 10 <= y < 15 and (26 <= x < 29 or 31 <= x < 34):
        return (200, 160, 56, 255)
    return CLEAR


def chest(x, y):
    """A wooden chest with iron bands and a brass lock plate with its keyhole."""
    w, h = CHEST
    if x < 1 or y < 1 or x >= w - 1 or y >= h - 1:
        return CLEAR
    if 22 <= x < 34 and 14 <= y < 28:
        if 27 <= x < 29 and 18 <= y < 25:
            return (20, 16, 12, 255)
        return (220, 184, 80, 255)
    if y in (12, 13) or x < 4 or x >= w - 4 or y < 3 or y >= h - 3:
        return (70, 70, 80, 255)
    return (120, 76, 40, 255) if (y // 5) % 2 == 0 else (104, 64, 34, 255)


def describe(name, body):
    return ("<Object>\n    <name>{0}</name>\n    <name_desc>{0}</name_desc>\n    <type>{0}</type>\n{1}"
            "    <layer>3</layer>\n    <hide_alpha>255</hide_alpha>\n</Object>\n").format(name, body)


def picture(name):
    return "{}/Pictures/{}.png".format(DATA_ROOT, name)


def states(*steps):
    """States of pictures: (picture, extra lines of the state)."""
    lines = "".join("        <state>\n            <sprite>{}</sprite>\n{}        </state>\n".format(picture(p), more)
                    for p, more in steps)
    return "    <states>\n{}    </states>\n    <sprite>{}</sprite>\n".format(lines, picture(steps[0][0]))


def animated(sprite, animation):
    return ("    <sprite>{}</sprite>\n    <animation_descs size=\"1\">\n        <animation><name>idle</name>"
            "<states size=\"1\"><action>{}</action></states></animation>\n    </animation_descs>\n").format(
                picture(sprite), animation)


WAIT_FOR_LEVER = ("            <event>ITERATE_OBJECT</event>\n"
                  "            <event_parameters>lib_lever|1</event_parameters>\n")

# Where the chest and the key lie (their pictures' top left corners).
CHEST_AT = (330, 470)
KEY_AT = (160, 500)

# Each object: its name, its description's body, its place, its kind (0 a picture at its top left corner, 1
# an animation at its hot spot) and the end of its layout row.
OBJECTS_PLACED = [
    ("lib_candle", animated("lib_candle", "lib_candle_flame"), (880, 200), 1,
     "<anim_begin>{}</anim_begin>".format(CANDLE_DELAY)),
    ("lib_lever", states(("lib_lever_up", "            <mode>Click</mode>\n"), ("lib_lever_down", "")),
     (760, 300), 0, ""),
    ("lib_shutter_left", states(("lib_shutter_closed", WAIT_FOR_LEVER), ("lib_shutter_open", "")), (800, 470), 0,
     ""),
    ("lib_shutter_right", states(("lib_shutter_closed", WAIT_FOR_LEVER), ("lib_shutter_open", "")), (880, 470), 0,
     ""),
    ("lib_book", states(("lib_book", "")), (560, 262), 0, "<hide_mutex_secret>{}</hide_mutex_secret>".format(SECRET)),
    ("lib_seal", animated("lib_seal", "lib_seal_shown"), (574, 282), 1,
     "<hide_object_mutex>{}</hide_object_mutex>".format(SECRET)),
    ("lib_chest", states(("lib_chest", "")), CHEST_AT, 0, ""),
    ("lib_key", states(("lib_key", "")), KEY_AT, 0, "<hide_mutex_secret>{}</hide_mutex_secret>".format(KEY_SECRET)),
]

# The animations: name, picture, step size, steps, steps a second, hot spot.
ANIMATIONS = [
    ("lib_candle_flame", "lib_candle_flame", CANDLE, CANDLE_STEPS, CANDLE_FPS, (CANDLE[0] // 2, CANDLE[1] // 2)),
    ("lib_seal_shown", "lib_seal", SEAL, 1, 1, (SEAL[0] // 2, SEAL[1] // 2)),
]


def write_pictures():
    os.makedirs(PICTURES, exist_ok=True)
    write_png(os.path.join(PICTURES, "lib_candle_flame.png"), CANDLE[0] * CANDLE_STEPS, CANDLE[1], candle_strip)
    write_png(os.path.join(PICTURES, "lib_candle.png"), CANDLE[0], CANDLE[1], candle_step(0))
    for down in (False, True):
        write_png(os.path.join(PICTURES, "lib_lever_{}.png".format("down" if down else "up")), 32, 32, lever(down))
    for open_ in (False, True):
        write_png(os.path.join(PICTURES, "lib_shutter_{}.png".format("open" if open_ else "closed")), 40, 56,
                  shutter(open_))
    write_png(os.path.join(PICTURES, "lib_book.png"), 28, 40, book)
    write_png(os.path.join(PICTURES, "lib_seal.png"), SEAL[0], SEAL[1], seal)
    write_png(os.path.join(PICTURES, "lib_key.png"), KEY[0], KEY[1], key)
    write_png(os.path.join(PICTURES, "lib_chest.png"), CHEST[0], CHEST[1], chest)


def write_animations():
    os.makedirs(ANIMS, exist_ok=True)
    res = ["; The library's animations (tools/variantgen/library_objects.py)."]
    for name, pic, (w, h), steps, fps, (hx, hy) in ANIMATIONS:
        res.append('Animation {}_part {{ texture = "{}" rect = 0,0,{},{} frames = {} fps = {} mode = FORWARD, LOOP '
                   'hotspot = {},{} }}'.format(name, picture(pic), w, h, steps, fps, hx, hy))
        write(os.path.join(ANIMS, name + ".xml"),
              '<?xml version="1.0" encoding="utf-8"?>\n<Animation>\n    <Resource path="{}/Animations/library.res">\n'
              '        <part><name>{}_part</name></part>\n    </Resource>\n</Animation>\n'.format(DATA_ROOT, name))
    write(os.path.join(ANIMS, "library.res"), "\n".join(res) + "\n")
    path = os.path.join(DATA, "Scripts", "Animations", "Animations.xml")
    text = read(path)
    if BEGIN_XML in text:
        start = text.rindex("\n", 0, text.index(BEGIN_XML)) + 1
        end = text.index("\n", text.index(END_XML)) + 1
        text = text[:start] + text[end:]
    entries = "".join("    <Animation>\n        <name>{0}</name>\n        <path>{1}/Animations/{0}.xml</path>\n"
                      "    </Animation>\n".format(a[0], DATA_ROOT) for a in ANIMATIONS)
    at = text.index("</Animations>")
    write(path, text[:at] + "    " + BEGIN_XML + "\n" + entries + "    " + END_XML + "\n" + text[at:])


def write_objects():
    os.makedirs(OBJECTS, exist_ok=True)
    path = os.path.join(DEMO, "Objects.xml")
    drop_lines(path, DATA_ROOT + "/Objects/lib_")
    for name, body, at, kind, extra in OBJECTS_PLACED:
        write(os.path.join(OBJECTS, name + ".xml"), describe(name, body))
        add_line_once(path, "    <Object>{}/Objects/{}.xml</Object>\n".format(DATA_ROOT, name), "</Objects>")


def write_layout():
    path = os.path.join(ROOT, "coincidence.xml")
    text = "".join(line for line in read(path).splitlines(True) if "<name>lib_" not in line)
    rows = "".join("                <object><name>{}</name><position><x>{}</x><y>{}</y></position>"
                   "<rotation>0</rotation>"
                   "<hide>0</hide><type>{}</type>{}</object>\n".format(name, at[0], at[1], kind, extra)
                   for name, body, at, kind, extra in OBJECTS_PLACED)
    at = text.index("            </objects>")
    text = text[:at] + rows + text[at:]
    count = text.count("<object><name>")
    write(path, re.sub(r'<objects size="\d+">', '<objects size="{}">'.format(count), text, count=1))


# The prompt shown as the book is taken: its token (the trigger's), caption, text and top left corner.
PROMPT = ("lib_behind_the_book", "Behind the book", "A wax seal was hidden behind the loose book.", (262, 110))
PROMPT_FILE = "Data/Maps/Demo/promts.xml"


def write_prompts():
    token, caption, text, (x, y) = PROMPT
    write(os.path.join("data", PROMPT_FILE),
          '<?xml version="1.0" encoding="utf-8"?>\n<Promts size="1">\n    <promt><token>{}</token><caption>{}'
          '</caption><text>{}</text><position><x>{}</x><y>{}</y></position></promt>\n</Promts>\n'.format(
              token, caption, text, x, y))
    # The player block's prompt file follows its map, in the order the block is read.
    path = os.path.join(DEMO, "main.xml")
    line = "            <Promts>{}</Promts>\n".format(PROMPT_FILE)
    text = read(path).replace(line, "")
    at = text.index("\n", text.index("</global_map>")) + 1
    write(path, text[:at] + line + text[at:])


def main():
    write_prompts()
    write_pictures()
    write_animations()
    write_objects()
    write_layout()


if __name__ == "__main__":
    main()
