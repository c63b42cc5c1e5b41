#!/usr/bin/env python3
"""Writes the demo's lamp room into "data/Data/Maps/Demo/Actions".

The lamp room (sub-location 48, a small spot on the location map) opens with two comic pages and then plays
one game on the attic's own objects: the room is done when each of them stands at its last state. The lamp
goes on with a click; the hourglass, turned with a click, runs down by itself three seconds later.

The shared files are edited additively: the sub-location goes first in "main.xml", its spot into the two
map files, and the comic pages into the location's resource script between marker lines; a new run replaces
what an earlier run added. The places below are what the play-through clicks: keep
tests/app/playthrough/demo.play in step.

Run from the project root: tools/actiongen/actiongen.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import LEVEL_SPOT, MAP_SPOT, put_map_spot, put_sub_location_first, replace_sprite_block, write  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Actions")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Maps/Demo/Actions"
BEGIN = "; -- lamp room (tools/actiongen) --"
END = "; -- end of lamp room --"

SUB_LOCATION = 48
CAPTION = "The lamp room"
SPOT = (200, 380)
SPOT_SIZE = 64
COMIC_W, COMIC_H = 1024, 768

# The attic's objects with their places (the corner of their pictures).
OBJECTS = [("demo_lamp", (560, 300)), ("demo_hourglass", (380, 330))]


def comic(page):
    """Four panels a page: a dark room that lights up around a lamp, and sand running through a glass."""
    def pixel(x, y):
        w, h = COMIC_W // 2, COMIC_H // 2
        px, py = x // w, y // h
        lx, ly = x % w, y % h
        if min(lx, ly, w - 1 - lx, h - 1 - ly) < 12:
            return (16, 16, 16, 255)
        panel = (page - 1) * 4 + py * 2 + px
        # The light grows from panel to panel.
        light = 30 + 28 * panel
        dx, dy = lx - w / 2, ly - h / 2
        if page == 1 and dx * dx + dy * dy < (20 + 14 * panel) ** 2:
            return (250, 220, 110, 255)
        if page == 2 and abs(dx) < 4 + abs(dy) * 40 / 120 and abs(dy) < 120:
            sand = dy > 120 - 60 * (panel - 3)
            return (230, 190, 90, 255) if sand else (200, 210, 220, 255)
        return (min(255, light), min(255, light - 10), min(255, light + 20), 255)
    return pixel


def scene():
    objects = "".join(
        "                <object><name>{}</name><position><x>{}</x><y>{}</y></position><rotation>0</rotation>"
        "<hide>0</hide><type>0</type></object>\n".format(name, x, y) for name, (x, y) in OBJECTS)
    return ("<?xml version=\"1.0\" ?>\n<Scene>\n    <fields size=\"1\">\n        <field>\n"
            "            <index>1</index>\n"
            "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
            "            <objects size=\"{}\">\n{}            </objects>\n        </field>\n    </fields>\n"
            "</Scene>\n").format(len(OBJECTS), objects)


SUB_LOCATION_TEXT = """        <SubLocation>
            <n>{n}</n>
            <enable_default>1</enable_default>
            <Games size="1">
                <Game>
                    <n>0</n>
                    <starting_default_game_n>-1</starting_default_game_n>
                    <return_to_game_n>-1</return_to_game_n>
                    <unique_name>actions_lamp_room</unique_name>
                    <path>{root}/lamp_room.xml</path>
                    <back_width>1024</back_width>
                    <back_height>768</back_height>
                    <Backgrounds size="1"><action>spt_demo_room</action></Backgrounds>
                    <comics size="2"><action>spt_ac_comic1</action><action>spt_ac_comic2</action></comics>
                    <game_type>18</game_type>
                    <game_behavior size="2"><action>comics</action><action>game</action></game_behavior>
                </Game>
            </Games>
        </SubLocation>
"""



def main():
    os.makedirs(PICTURES, exist_ok=True)
    for page in (1, 2):
        write_png(os.path.join(PICTURES, "comic{}.png".format(page)), COMIC_W, COMIC_H, comic(page))
    write(os.path.join(ROOT, "lamp_room.xml"), scene())
    replace_sprite_block(os.path.join(DEMO, "location.res"), BEGIN, END, DATA_ROOT,
                         [("spt_ac_comic{}".format(page), "comic{}.png".format(page), COMIC_W, COMIC_H, None)
                          for page in (1, 2)])
    put_sub_location_first(os.path.join(DEMO, "main.xml"), SUB_LOCATION,
                           SUB_LOCATION_TEXT.format(n=SUB_LOCATION, root=DATA_ROOT))
    put_map_spot(CAPTION, SUB_LOCATION,
                 MAP_SPOT.format(caption=CAPTION, n=SUB_LOCATION, x=SPOT[0], y=SPOT[1], s=SPOT_SIZE),
                 LEVEL_SPOT.format(caption=CAPTION, n=SUB_LOCATION))


if __name__ == "__main__":
    main()
