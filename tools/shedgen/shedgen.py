#!/usr/bin/env python3
"""Writes the demo's potting shed into "data/Data/Maps/Demo/Shed": a small hidden-object scene (sub-location
73, its spot in a free place of the location map, given by tools/guigen/map_spots_gui.py) whose tutorial
balloon waits on what the player carries. Half a second after the room opens the balloon asks for the key on
its nail and goes once the key is in the inventory; the next asks for the gloves on the bench and goes once
they are in the inventory too; the last asks for the watering can, the room's one listed find, which wins
the room. Warm motes of light rise from the can's spout while it waits (a further effect of its state, besides
a state's own sparkle), and the gloves leave a trail of them on their way into the bag (their own effect of
the flight, in place of the game's default). A room of its own, so that no other room's runs meet its balloons (a balloon shown holds back every
button it does not name).

It draws the pictures (the room, the key, the gloves, the can, the balloon's panel), writes the objects, the
scene layout, the tutorial script and its resource script, the texts, the icons in the location's object
sprites, the room's picture in the location's sprites, the sub-location and its spot. Shared files are edited
additively (between marker lines, or by whole entries of this room), so a new run replaces what an earlier run
added.

The positions below are what the end-to-end run clicks: keep tests/scenes/shed_e2e_test.cpp in step when they
change.

Run from the project root: tools/shedgen/shedgen.py, then tools/guigen/map_spots_gui.py (the room's spot).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from pngfile import write_png  # noqa: E402
from demo_files import replace_sprite_block, write  # noqa: E402
from room_builder import build, found_object, game, scene_row  # noqa: E402
from room_builder import scene_layout as scene_layout_of  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Shed")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Shed"
SUB_LOCATION = 73
CAPTION = "Potting shed"
BEGIN = "; -- potting shed (tools/shedgen) --"
END = "; -- end of potting shed --"
CLEAR = (0, 0, 0, 0)

FLOOR_TOP = 460
BENCH = (560, 400, 900, 420)
BRASS = (214, 176, 70, 255)
BRASS_DARK = (150, 116, 40, 255)

# The things: name, picture size, where its picture's corner stands, and what a click does ("take": into the
# inventory; "listed": found, the room's goal).
THINGS = [
    ("key", (48, 24), (180, 240), "take"),
    ("gloves", (56, 40), (700, 356), "take"),
    ("can", (72, 56), (380, 520), "listed"),
]

# The balloon's panel: its size and where every step shows it.
BALLOON = (400, 64)
BALLOON_AT = (312, 40)

TEXTS = {
    "shed_key": "Key",
    "shed_gloves": "Gloves",
    "shed_find_can": "Watering can",
    "tut_shed_key": "Take the key off its nail.",
    "tut_shed_gloves": "The gloves on the bench go in the bag too.",
    "tut_shed_can": "Now find the watering can.",
}


# --- pictures ---------------------------------------------------------------------------------------------

def shed(x, y):
    """A potting shed: a wall of grey-green boards with a nail, a bench along the right, an earth floor."""
    nail_x, nail_y = 180 + 6, 240 + 4
    if math.hypot(x - nail_x, y - nail_y) <= 3:
        return (60, 60, 64, 255)
    if BENCH[0] <= x < BENCH[2] and BENCH[1] <= y < BENCH[3]:
        return (120, 84, 48, 255)
    if BENCH[1] <= y < FLOOR_TOP and (abs(x - BENCH[0] - 20) < 6 or abs(x - BENCH[2] + 20) < 6):
        return (96, 66, 38, 255)
    if y >= FLOOR_TOP:
        grain = (x * 7 + y * 13) % 29 == 0
        return (84, 62, 44, 255) if grain else (110, 82, 58, 255)
    return (78, 92, 80, 255) if x % 64 < 3 else (112, 128, 112, 255)


def key(x, y, w, h):
    """A brass key on its side: a ring at the left, a shaft and two teeth."""
    d = math.hypot(x + 0.5 - 11, y + 0.5 - h / 2)
    if d <= 10:
        return BRASS if d >= 5 else CLEAR
    if 20 <= x < w - 2 and abs(y + 0.5 - h / 2) <= 2.5:
        return BRASS_DARK if y + 0.5 > h / 2 else BRASS
    if (x in range(w - 12, w - 8) or x in range(w - 6, w - 2)) and h / 2 < y + 0.5 <= h / 2 + 8:
        return BRASS_DARK
    return CLEAR


def gloves(x, y, w, h):
    """A pair of green gardening gloves side by side, their cuffs light."""
    for left in (0, w // 2):
        lx = x - left
        if 2 <= lx < w // 2 - 2:
            if y >= h - 10:
                return (200, 196, 150, 255)
            if y >= 12:
                return (70, 130, 60, 255)
            finger = (lx - 2) // 6
            if (lx - 2) % 6 < 4 and finger < 4:
                return (60, 116, 52, 255)
    return CLEAR


def can(x, y, w, h):
    """A watering can: a round body in zinc grey, a handle over it and a spout to the left."""
    body = (22, 18, w - 6, h - 2)
    if body[0] <= x < body[2] and body[1] <= y < body[3]:
        return (150, 158, 166, 255) if (x - body[0]) % 16 else (118, 126, 134, 255)
    d = math.hypot(x + 0.5 - (body[0] + body[2]) / 2, y + 0.5 - body[1])
    if y < body[1] and 12 <= d <= 16:
        return (118, 126, 134, 255)
    # The spout rises from the body's foot to the top left.
    t = (body[0] - x) / float(body[0])
    if 0 <= t <= 1 and abs(y - (body[3] - 10 - t * (body[3] - 20))) <= 3:
        return (132, 140, 148, 255)
    return CLEAR


def balloon(x, y):
    """The tutorial balloon's panel: dark green with a light rim, so that its white text reads."""
    w, h = BALLOON
    if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
        return (220, 210, 170, 255)
    return (24, 60, 36, 255)


# --- records ----------------------------------------------------------------------------------------------

# The motes of light (the laboratory's glow): over the can's spout, from the can's corner, without a pause;
# and the effect that trails the gloves' flight into the inventory.
MOTES = "lab_glow"
CAN_MOTES_AT = (8, 12)
GLOVES_TRAIL = MOTES


def further_effects(particle, at):
    """A state's list of further effects: one, at `at` from the object's corner, firing without a pause."""
    return ("            <particles_array size=\"1\"><particle><particle>{}</particle>"
            "<particle_pos><x>{}</x><y>{}</y></particle_pos>"
            "<particle_wait_min_limit>0</particle_wait_min_limit><particle_wait_max_limit>0</particle_wait_max_limit>"
            "<particle_fire_min_limit>1000</particle_fire_min_limit>"
            "<particle_fire_max_limit>1000</particle_fire_max_limit></particle></particles_array>\n").format(
                particle, at[0], at[1])


def object_file(name, kind):
    path = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    if kind == "listed":
        text = found_object("shed_" + name, "shed_find_" + name, "shed_" + name, path)
        if name == "can":
            row = "            <sprite>{}</sprite>\n".format(path)
            text = text.replace(row, row + further_effects(MOTES, CAN_MOTES_AT), 1)
        return text
    # Taken into the inventory, with its picture as its icon in the toolbar's strip.
    trail = "    <accept_particle>{}</accept_particle>\n".format(GLOVES_TRAIL) if name == "gloves" else ""
    return ("<Object>\n    <name>shed_{n}</name>\n    <name_desc>shed_{n}</name_desc>\n    <type>shed_{n}</type>\n"
            "    <states>\n        <state>\n            <sprite>{p}</sprite>\n            <mode>ToInventory</mode>\n"
            "            <sound_fx>pick_up</sound_fx>\n        </state>\n    </states>\n"
            "    <sprite>{p}</sprite>\n    <sprite_icon>spt_shed_{n}_icon</sprite_icon>\n    <layer>3</layer>\n"
            "    <decor>1</decor>\n    <hide_alpha>255</hide_alpha>\n{t}</Object>\n").format(n=name, p=path, t=trail)


def scene_layout():
    return scene_layout_of([scene_row("shed_" + name, at) for name, _, at, _ in THINGS])


def step(show, show_param, close, close_param, text):
    params = "".join("                    <{0}>{1}</{0}>\n".format(tag, value)
                     for tag, value in (("param1", show_param), ("param2", close_param)) if value)
    return ("                <step>\n                    <type_action>{}</type_action>\n"
            "                    <close_type>{}</close_type>\n{}"
            "                    <hint_desc>\n"
            "                        <back_spt>spt_shed_balloon</back_spt>\n"
            "                        <back_positions><x>{}</x><y>{}</y></back_positions>\n"
            "                        <text>{}</text>\n"
            "                        <text_local_pos><x>24</x><y>24</y></text_local_pos>\n"
            "                        <text_width>352</text_width>\n"
            "                        <text_height>24</text_height>\n"
            "                    </hint_desc>\n                </step>\n").format(
                show, close, params, BALLOON_AT[0], BALLOON_AT[1], text)


def tutorial_script():
    """One block of three steps: the key's balloon half a second in, closed once the key is in the
    inventory; then the gloves', shown at once and closed once they are in the inventory; then the can's,
    closed when the can is found."""
    steps = (step("ET_TIME", "0.5", "ET_TEST_INVENTORY_OBJECT", "shed_key", "tut_shed_key") +
             step("ET_TIME_MOD", "", "ET_TEST_INVENTORY_OBJECT", "shed_gloves", "tut_shed_gloves") +
             step("ET_TIME_MOD", "", "FIND_OBJ", "shed_can", "tut_shed_can"))
    return ('<?xml version="1.0" encoding="utf-8"?>\n<hint_behavior>\n    <Blocks size="1">\n        <Block>\n'
            '            <steps size="3">\n' + steps + "            </steps>\n        </Block>\n    </Blocks>\n"
            "</hint_behavior>\n")


def room():
    scene = game(0, "shed", DATA_ROOT + "/scene.xml", 0, level_time=900, Backgrounds=["spt_shed_room"],
                 game_params=["finds:shed_can#1", "find_count:1", "click_score:100"],
                 game_behavior=["global_map", "game"],
                 hint_path_name=DATA_ROOT + "/tutorial.xml", hint_path_res=DATA_ROOT + "/tutorial.res")
    return {
        "sub": SUB_LOCATION,
        "sprites": (BEGIN, END, DATA_ROOT, [("spt_shed_room", "shed.png", 1024, 768, None)]),
        "objects": (DATA_ROOT + "/Objects/", ["{}/Objects/shed_{}.xml".format(DATA_ROOT, name)
                                              for name, _, _, _ in THINGS]),
        "texts": (("shed_", "tut_shed_"), TEXTS),
        "games": [scene],
        # Its place on the map is set by tools/guigen/map_spots_gui.py.
        "spot": (CAPTION, None),
    }


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "shed.png"), 1024, 768, shed)
    draw = {"key": key, "gloves": gloves, "can": can}
    icons = []
    for name, (w, h), _, kind in THINGS:
        write_png(os.path.join(PICTURES, name + ".png"), w, h,
                  lambda x, y, d=draw[name], w=w, h=h: d(x, y, w, h))
        write(os.path.join(OBJECTS, "shed_{}.xml".format(name)), object_file(name, kind))
        if kind == "take":
            icons.append(("spt_shed_{}_icon".format(name), name + ".png", w, h, None))
    replace_sprite_block(os.path.join(DEMO, "Objects.res"), BEGIN, END, DATA_ROOT, icons)
    write_png(os.path.join(PICTURES, "balloon.png"), BALLOON[0], BALLOON[1], balloon)
    write(os.path.join(ROOT, "scene.xml"), scene_layout())
    write(os.path.join(ROOT, "tutorial.xml"), tutorial_script())
    write(os.path.join(ROOT, "tutorial.res"),
          "; The potting shed tutorial's balloon panel (tools/shedgen).\n"
          'Texture tex_shed_balloon {{ filename = "{}/Pictures/balloon.png" }}\n'
          "Sprite spt_shed_balloon {{ texture = tex_shed_balloon rect = 0,0,{},{} }}\n".format(DATA_ROOT, *BALLOON))
    build(room())


if __name__ == "__main__":
    main()
