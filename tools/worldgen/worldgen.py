#!/usr/bin/env python3
"""Writes the demo location "data/Data/Maps/Demo": object pictures with their click masks, the object
descriptions, the object list, the location's resource script and a one-field scene layout.

Run from the project root: tools/worldgen/worldgen.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

ROOT = os.path.join("data", "Data", "Maps", "Demo")


def lamp(on):
    def pixel(x, y):
        cx, cy = 32, 24
        if (x - cx) ** 2 + (y - cy) ** 2 <= 20 ** 2:  # the shade
            return (250, 220, 90, 255) if on else (120, 110, 80, 255)
        if 29 <= x <= 35 and 44 <= y <= 80:  # the stand
            return (90, 70, 50, 255)
        if 18 <= x <= 46 and 80 < y <= 88:  # the foot
            return (70, 55, 40, 255)
        return (0, 0, 0, 0)
    return pixel


def key(x, y):
    if (x - 12) ** 2 + (y - 12) ** 2 <= 10 ** 2 and (x - 12) ** 2 + (y - 12) ** 2 >= 5 ** 2:
        return (200, 170, 40, 255)
    if 20 <= x <= 58 and 10 <= y <= 14:
        return (200, 170, 40, 255)
    if (48 <= x <= 51 or 54 <= x <= 57) and 14 < y <= 21:
        return (200, 170, 40, 255)
    return (0, 0, 0, 0)


def key_mask(x, y):
    # The click area of the key is a little larger than its picture: a rounded bar around it.
    if -2 <= x <= 62 and 0 <= y <= 24:
        return (255, 255, 255, 255)
    return (0, 0, 0, 0)


def chest(x, y):
    if 4 <= x < 92 and 20 <= y < 70:
        edge = x < 8 or x >= 88 or y < 24 or y >= 66 or 42 <= y < 46
        return (110, 70, 30, 255) if edge else (150, 100, 50, 255)
    if 4 <= x < 92 and 8 <= y < 20 and (x - 48) ** 2 / 44 ** 2 + (y - 20) ** 2 / 12 ** 2 <= 1:
        return (130, 85, 40, 255)
    return (0, 0, 0, 0)


def background(x, y):
    shade = int(60 + 40 * math.sin(x / 90.0) * math.cos(y / 70.0))
    return (shade, shade + 20, shade + 40, 255)


OBJECT = """<Object>
    <name>{name}</name>
    <name_desc>{name_desc}</name_desc>
    <type>{type}</type>
    <states>
{states}    </states>
    <sprite>{sprite}</sprite>
    <layer>{layer}</layer>
    <hide_alpha>255</hide_alpha>
</Object>
"""

STATE = """        <state>
{members}        </state>
"""


def state(**members):
    lines = []
    for key_name, value in members.items():
        if isinstance(value, tuple):
            lines.append("            <{0}><x>{1}</x><y>{2}</y></{0}>\n".format(key_name, *value))
        else:
            lines.append("            <{0}>{1}</{0}>\n".format(key_name, value))
    return STATE.format(members="".join(lines))


def main():
    pictures = os.path.join(ROOT, "Pictures")
    objects = os.path.join(ROOT, "Objects")
    os.makedirs(pictures, exist_ok=True)
    os.makedirs(objects, exist_ok=True)
    write_png(os.path.join(pictures, "lamp_off.png"), 64, 90, lamp(False))
    write_png(os.path.join(pictures, "lamp_on.png"), 64, 90, lamp(True))
    write_png(os.path.join(pictures, "key.png"), 64, 24, key)
    write_png(os.path.join(pictures, "key-mask.png"), 64, 24, key_mask)
    write_png(os.path.join(pictures, "chest.png"), 96, 72, chest)
    write_png(os.path.join(pictures, "background.png"), 256, 192, background)

    pic = "Data/Maps/Demo/Pictures/"
    files = {
        "lamp.xml": OBJECT.format(
            name="demo_lamp", name_desc="Lamp", type="lamp", sprite=pic + "lamp_off.png", layer=2,
            states=state(sprite=pic + "lamp_off.png", particle="sparkle", particle_pos=(0, -20),
                         particle_wait_min_limit=1, particle_wait_max_limit=3,
                         particle_fire_min_limit=0.5, particle_fire_max_limit=1, mode="Click",
                         sound_fx="lamp_switch")
            + state(sprite=pic + "lamp_on.png", mode="Click", sound_fx="lamp_switch")),
        "key.xml": OBJECT.format(
            name="demo_key", name_desc="Key", type="key", sprite=pic + "key.png", layer=3,
            states=state(sprite=pic + "key.png", mode="ToInventory", sound_fx="pick_up")),
        "chest.xml": OBJECT.format(
            name="demo_chest", name_desc="Chest", type="chest", sprite=pic + "chest.png", layer=1,
            states=state(sprite=pic + "chest.png", mode="Click", event="ITERATE_OBJECT",
                         event_parameters="demo_key|1")
            + state(sprite=pic + "chest.png")),
    }
    for file_name, text in files.items():
        with open(os.path.join(objects, file_name), "w") as f:
            f.write(text)

    with open(os.path.join(ROOT, "Objects.xml"), "w") as f:
        f.write("<Objects>\n")
        for file_name in ("lamp.xml", "key.xml", "chest.xml"):
            f.write("    <Object>Data/Maps/Demo/Objects/{}</Object>\n".format(file_name))
        f.write("</Objects>\n")

    with open(os.path.join(ROOT, "Objects.res"), "w") as f:
        f.write("; Sprites of the demo location's objects that their descriptions name.\n"
                "Texture tex_demo_key { filename = \"Data/Maps/Demo/Pictures/key.png\" }\n"
                "Sprite spt_demo_key_drag { texture = tex_demo_key rect = 0,0,64,24 hotspot = 32,12 }\n"
                "Texture tex_demo_background { filename = \"Data/Maps/Demo/Pictures/background.png\" }\n"
                "Sprite spt_demo_background { texture = tex_demo_background rect = 0,0,256,192 }\n")

    placed = [("demo_chest", 300, 420), ("demo_lamp", 520, 360), ("demo_key", 320, 430)]
    with open(os.path.join(ROOT, "scene.xml"), "w") as f:
        f.write('<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n'
                "            <index>1</index>\n"
                "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
                '            <objects size="{}">\n'.format(len(placed)))
        for name, x, y in placed:
            f.write("                <object><name>{}</name><position><x>{}</x><y>{}</y></position>"
                    "<rotation>0</rotation><hide>0</hide><type>0</type></object>\n".format(name, x, y))
        f.write("            </objects>\n        </field>\n    </fields>\n</Scene>\n")


if __name__ == "__main__":
    main()
