#!/usr/bin/env python3
"""Writes the demo location "data/Data/Maps/Demo": the room's picture, object pictures with their click
masks, the object descriptions, the object list, the location's resource script, the names of the objects
to find and a one-field scene layout, with the things to use and combine (the cabinet the key opens, the
knife's two parts, the box whose coin shows in a close-up, the crucible's pot that a click hands over, the
candle the crucible lights, the picture carried from the floor to its nail, which a click then turns
over, and the letter pinned to the wall that a click sends to the notepad, switching the lamp on).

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


def room(x, y):
    """The attic: a striped wall over a plank floor, a window and a shelf."""
    if y >= 470:  # the floor: planks with dark joints
        if (y - 470) % 48 < 2 or (x + ((y - 470) // 48) * 170) % 340 < 2:
            return (70, 48, 30, 255)
        return (122, 88, 56, 255) if ((y - 470) // 48) % 2 == 0 else (132, 96, 60, 255)
    if 452 <= y < 470:  # the skirting board
        return (90, 64, 40, 255)
    if 600 <= x < 860 and 60 <= y < 280:  # the window and its frame
        if x < 610 or x >= 850 or y < 70 or y >= 270 or 726 <= x < 734 or 166 <= y < 174:
            return (200, 190, 170, 255)
        return (150, 190, 225, 255) if y < 200 else (170, 205, 230, 255)
    if 80 <= x < 380 and 232 <= y < 246:  # the shelf board
        return (110, 75, 45, 255)
    return (176, 160, 132, 255) if (x // 32) % 2 == 0 else (168, 152, 124, 255)


def apple(x, y):
    if 22 <= x <= 26 and 2 <= y <= 12:  # the stalk
        return (90, 60, 30, 255)
    if (x - 32) ** 2 / 90 + (y - 8) ** 2 / 16 <= 1:  # the leaf
        return (60, 160, 50, 255)
    if (x - 24) ** 2 + (y - 28) ** 2 <= 19 ** 2:
        light = (x - 18) ** 2 + (y - 22) ** 2 <= 5 ** 2
        return (240, 120, 120, 255) if light else (200, 30, 30, 255)
    return (0, 0, 0, 0)


def book(x, y):
    if 2 <= x < 62 and 4 <= y < 42:
        if x < 10:  # the spine
            return (20, 40, 120, 255)
        if 54 <= x and 8 <= y < 38:  # the pages' edge
            return (240, 235, 215, 255)
        if 18 <= x < 46 and 16 <= y < 22:  # the title label
            return (230, 200, 80, 255)
        return (40, 70, 180, 255)
    return (0, 0, 0, 0)


def cup(x, y):
    if 4 <= x < 36 and 8 <= y < 40:  # the body
        return (245, 245, 240, 255) if not (8 <= y < 14) else (60, 140, 200, 255)
    if (x - 38) ** 2 + (y - 22) ** 2 <= 9 ** 2 and (x - 38) ** 2 + (y - 22) ** 2 >= 5 ** 2 and x >= 36:
        return (245, 245, 240, 255)  # the handle
    if 0 <= x < 40 and 40 <= y < 44:  # the saucer
        return (200, 200, 195, 255)
    return (0, 0, 0, 0)


def star_polygon():
    points = []
    for i in range(10):
        r = 25.0 if i % 2 == 0 else 10.5
        a = -math.pi / 2 + i * math.pi / 5
        points.append((26.0 + r * math.cos(a), 28.0 + r * math.sin(a)))
    return points


STAR = star_polygon()


def inside(points, px, py):
    """Even-odd test of a point against a polygon."""
    result = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


def star(x, y):
    """A five-pointed golden star in a 52 by 52 square."""
    if inside(STAR, x + 0.5, y + 0.5):
        near = (x + 0.5 - 26) ** 2 + (y + 0.5 - 28) ** 2 <= 7 ** 2
        return (255, 235, 120, 255) if near else (250, 195, 20, 255)
    return (0, 0, 0, 0)


def bottle(x, y):
    if 10 <= x < 18 and 0 <= y < 6:  # the cork
        return (150, 110, 70, 255)
    if 10 <= x < 18 and 6 <= y < 20:  # the neck
        return (40, 140, 70, 255)
    if 2 <= x < 26 and 20 <= y < 64:
        if 6 <= x < 9 and 26 <= y < 56:  # the shine
            return (140, 220, 160, 255)
        return (30, 120, 60, 255)
    return (0, 0, 0, 0)


def cabinet(opened):
    """A wall cabinet, 80 by 100: a closed door with a keyhole, or open on a dark inside with a shelf."""
    def pixel(x, y):
        if not (0 <= x < 80 and 0 <= y < 100):
            return (0, 0, 0, 0)
        frame = x < 6 or x >= 74 or y < 6 or y >= 94
        if frame:
            return (95, 60, 35, 255)
        if opened:
            if 48 <= y < 52:
                return (120, 80, 45, 255)
            return (35, 25, 20, 255)
        if 60 <= x < 66 and 44 <= y < 56:  # the keyhole
            return (20, 15, 10, 255)
        return (150, 105, 60, 255) if (x // 12) % 2 == 0 else (140, 97, 55, 255)
    return pixel


def handle(x, y):
    """A wooden knife handle, 48 by 16, with two rivets."""
    if 2 <= x < 46 and 3 <= y < 13:
        if (x - 14) ** 2 + (y - 8) ** 2 <= 4 or (x - 32) ** 2 + (y - 8) ** 2 <= 4:
            return (220, 210, 190, 255)
        return (120, 70, 35, 255)
    return (0, 0, 0, 0)


def blade(x, y):
    """A knife blade, 56 by 14: straight back, edge curving to the point."""
    if 0 <= x < 56 and 2 <= y < 12 and y - 2 <= 10 - max(0, x - 40) * 10 // 16:
        return (200, 205, 215, 255) if y > 4 else (235, 238, 245, 255)
    return (0, 0, 0, 0)


def knife(x, y):
    """The whole knife, 100 by 16: the blade on its handle."""
    if x < 48:
        return handle(x, y)
    return blade(x - 44, y + 1) if x >= 44 else (0, 0, 0, 0)


def box(opened):
    """A small box on the shelf, 40 by 32: its lid shut, or open on a gleam of gold."""
    def pixel(x, y):
        if 2 <= x < 38 and 10 <= y < 32:
            if opened and 12 <= y < 16 and 8 <= x < 32:
                return (250, 200, 40, 255)
            return (90, 60, 100, 255) if (y - 10) % 8 else (60, 40, 70, 255)
        if not opened and 0 <= x < 40 and 4 <= y < 10:
            return (110, 75, 120, 255)
        if opened and 2 <= x < 38 and 0 <= y < 4:
            return (110, 75, 120, 255)
        return (0, 0, 0, 0)
    return pixel


def coin(size):
    """A gold coin with a star stamped in it, size by size: the close-up picture and the item's icon."""
    def pixel(x, y):
        c = (size - 1) / 2.0
        d = math.hypot(x - c, y - c)
        if d > c:
            return (0, 0, 0, 0)
        if d > c - max(2, size // 16):
            return (180, 130, 20, 255)
        u, v = (x - c) / c * 26 + 26, (y - c) / c * 26 + 28
        return (255, 235, 120, 255) if inside(STAR, u, v) else (240, 190, 40, 255)
    return pixel


def candle(lit):
    """A candle on the shelf, 20 by 36: a white stick, with a flame once the crucible has lit it."""
    def pixel(x, y):
        if 5 <= x < 15 and 14 <= y < 36:
            return (240, 235, 220, 255)
        if 9 <= x < 11 and 10 <= y < 14:
            return (40, 30, 20, 255)
        if lit and (x - 10) ** 2 / 9 + (y - 6) ** 2 / 25 <= 1:
            return (255, 200, 60, 255) if (x - 10) ** 2 + (y - 7) ** 2 > 2 else (255, 250, 200, 255)
        return (0, 0, 0, 0)
    return pixel


def pot(taken):
    """The crucible's pot on the shelf, 32 by 24: an iron pot with a handle; once a click has handed the
    crucible over, only the ring it left in the dust."""
    def pixel(x, y):
        if taken:
            if 20 <= y < 24 and abs((x - 16) ** 2 / 196 + (y - 22) ** 2 / 4 - 1) < 0.35:
                return (150, 130, 100, 255)
            return (0, 0, 0, 0)
        if 6 <= x < 26 and 10 <= y < 24 and (x - 16) ** 2 / 100 + (y - 12) ** 2 / 144 <= 1:
            return (70, 70, 78, 255) if x > 9 else (110, 110, 120, 255)
        if 4 <= x < 28 and 8 <= y < 11:
            return (50, 50, 56, 255)
        if (x - 16) ** 2 + (y - 8) ** 2 <= 49 and (x - 16) ** 2 + (y - 8) ** 2 >= 25 and y < 8:
            return (60, 60, 66, 255)
        return (0, 0, 0, 0)
    return pixel


def picture(side):
    """A small framed picture, 40 by 32: a hill under the sky on its front, the sun on red on its back."""
    def pixel(x, y):
        if x < 3 or y < 3 or x >= 37 or y >= 29:
            return (120, 80, 40, 255)
        if side == "front":
            return (70, 150, 70, 255) if y > 18 + ((x - 20) ** 2) // 60 else (140, 190, 240, 255)
        return (250, 210, 60, 255) if (x - 20) ** 2 + (y - 16) ** 2 <= 49 else (170, 40, 40, 255)
    return pixel


def letter(x, y):
    """A letter pinned to the wall, 32 by 24: a pale envelope with its flap."""
    if x < 1 or y < 1 or x >= 31 or y >= 23:
        return (150, 140, 120, 255)
    if abs(y - 1 - (15 - abs(x - 15)) * 10 // 15) <= 0:
        return (150, 140, 120, 255)
    return (245, 240, 225, 255)


def nail(x, y):
    """A nail in the wall, 8 by 8: its round head."""
    return (60, 60, 64, 255) if (x - 4) ** 2 + (y - 4) ** 2 <= 9 else (0, 0, 0, 0)


def hourglass(sand):
    """An hourglass on the shelf, 24 by 44, its sand "top", "running" or "bottom"."""
    def pixel(x, y):
        if (y < 4 or y >= 40) and 1 <= x < 23:  # the wooden caps
            return (120, 80, 40, 255)
        if 4 <= y < 40 and (x < 2 or x >= 22):  # the posts
            return (120, 80, 40, 255)
        half = 2 if 20 <= y < 24 else 8  # the bulbs and the neck between them
        if not (4 <= y < 40) or abs(x - 11.5) > half:
            return (0, 0, 0, 0)
        top = {"top": 7, "running": 14, "bottom": 40}[sand]
        bottom = {"top": 40, "running": 32, "bottom": 26}[sand]
        if (top <= y < 20) or y >= bottom or (sand == "running" and 20 <= y < 32 and abs(x - 11.5) < 1):
            return (230, 190, 90, 255)
        return (205, 222, 235, 255)
    return pixel


def keeper(x, y):
    """The attic's keeper, 64 by 96: a round head with eyes over a long green coat."""
    if (x - 32) ** 2 + (y - 18) ** 2 <= 15 ** 2:
        if (x - 26) ** 2 + (y - 16) ** 2 <= 4 or (x - 38) ** 2 + (y - 16) ** 2 <= 4:
            return (30, 30, 40, 255)
        return (235, 200, 165, 255)
    if 34 <= y < 96 and abs(x - 32) <= 10 + (y - 34) * 0.3:
        return (50, 110, 70, 255) if abs(x - 32) > 2 else (220, 190, 80, 255)
    return (0, 0, 0, 0)


def note(x, y):
    """A folded paper note, 40 by 30, with lines of writing."""
    if x < 1 or y < 1 or x >= 39 or y >= 29:
        return (120, 100, 70, 255)
    if y % 6 == 0 and 5 <= x < 35:
        return (70, 70, 110, 255)
    return (245, 235, 205, 255)


def feather(x, y):
    """A golden feather, 24 by 60: a quill with vanes narrowing to its tip."""
    if abs(x - 12) <= 1 and y >= 4:
        return (150, 110, 30, 255)
    half = 10 * (1 - abs(y - 30) / 30.0)
    if y < 52 and abs(x - 12) <= half:
        return (250, 200, 60, 255) if (y // 3) % 2 == 0 else (230, 175, 40, 255)
    return (0, 0, 0, 0)


def object_file(extra="", **fields):
    return OBJECT.format(extra=extra, **fields)


OBJECT = """<Object>
    <name>{name}</name>
    <name_desc>{name_desc}</name_desc>
    <type>{type}</type>
    <states>
{states}    </states>
    <sprite>{sprite}</sprite>{extra}
    <layer>{layer}</layer>
    <decor>{decor}</decor>
    <hide_alpha>255</hide_alpha>
</Object>
"""

# The objects to find: file, object name, type, picture size, drawing, where it lies in the room.
FINDS = [
    ("apple", 48, 48, apple, (140, 300)),
    ("book", 64, 44, book, (700, 420)),
    ("cup", 40, 44, cup, (424, 520)),
    ("star", 52, 52, star, (820, 330)),
    ("bottle", 28, 64, bottle, (240, 150)),
]
# Pictures of the talking parts of the room: file, size, drawing.
TALK_PICTURES = [("keeper", 64, 96, keeper), ("note", 40, 30, note), ("feather", 24, 60, feather)]
# Texts of the keeper's conversation and the note's balloon, by localisation key.
TALK_TEXTS = {
    "talk_keeper_hello": "Welcome to the attic. I keep its things in order.",
    "talk_keeper_lost": "Five of them have wandered off. The list names them.",
    "talk_keeper_luck": "The keeper goes back to his dusting. Good luck!",
    "talk_keeper_again": "Still here? The list will not shorten itself.",
    "talk_keeper_busy": "Off you go, I have dusting to do.",
    "note_desc_reminder": "Look behind the chest.",
    "note_desc_shopping": "Apples, a cup, a blue book.",
    "chest_refuses_key": "The key does not fit the chest.",
}
# Their names in the search list.
FIND_NAMES = {"apple": "Apple", "book": "Blue book", "cup": "Cup", "star": "Gold star", "bottle": "Bottle"}

# The close-up's texts and the knife's name in the search list.
USE_TEXTS = {"closeup_coin_title": "A gold coin", "closeup_coin_desc": "It was in the box. It goes with you.",
             "find_knife": "Knife"}

STATE = """        <state>
{members}        </state>
"""


# The attic's first task of the level map (tools/guigen/nav_dialogs_gui.py): game 0, task 1.
ATTIC_TASK = "0|1"


def state(**members):
    lines = []
    for key_name, value in members.items():
        if isinstance(value, tuple):
            lines.append("            <{0}><x>{1}</x><y>{2}</y></{0}>\n".format(key_name, *value))
        else:
            lines.append("            <{0}>{1}</{0}>\n".format(key_name, value))
    return STATE.format(members="".join(lines))


LOCALIZATION = """<?xml version="1.0" encoding="utf-8"?>
<Localization>
{elements}</Localization>
"""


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
    # The room is the game's background ("spt_demo_room" of the location's resources).
    write_png(os.path.join(pictures, "room.png"), 1024, 768, room)
    for name, width, height, draw, _ in FINDS:
        write_png(os.path.join(pictures, name + ".png"), width, height, draw)
    write_png(os.path.join(pictures, "cabinet_closed.png"), 80, 100, cabinet(False))
    write_png(os.path.join(pictures, "cabinet_open.png"), 80, 100, cabinet(True))
    write_png(os.path.join(pictures, "handle.png"), 48, 16, handle)
    write_png(os.path.join(pictures, "blade.png"), 56, 14, blade)
    write_png(os.path.join(pictures, "knife.png"), 100, 16, knife)
    write_png(os.path.join(pictures, "box_closed.png"), 40, 32, box(False))
    write_png(os.path.join(pictures, "box_open.png"), 40, 32, box(True))
    write_png(os.path.join(pictures, "coin_icon.png"), 40, 40, coin(40))
    write_png(os.path.join(pictures, "coin_big.png"), 128, 128, coin(128))
    write_png(os.path.join(pictures, "candle.png"), 20, 36, candle(False))
    write_png(os.path.join(pictures, "candle_lit.png"), 20, 36, candle(True))
    write_png(os.path.join(pictures, "pot.png"), 32, 24, pot(False))
    write_png(os.path.join(pictures, "pot_ring.png"), 32, 24, pot(True))
    write_png(os.path.join(pictures, "picture_front.png"), 40, 32, picture("front"))
    write_png(os.path.join(pictures, "picture_back.png"), 40, 32, picture("back"))
    write_png(os.path.join(pictures, "nail.png"), 8, 8, nail)
    write_png(os.path.join(pictures, "letter.png"), 32, 24, letter)
    for sand in ("top", "running", "bottom"):
        write_png(os.path.join(pictures, "hourglass_" + sand + ".png"), 24, 44, hourglass(sand))

    pic = "Data/Maps/Demo/Pictures/"
    files = {
        "lamp.xml": object_file(
            name="demo_lamp", name_desc="Lamp", type="lamp", sprite=pic + "lamp_off.png", layer=2, decor=1,
            states=state(sprite=pic + "lamp_off.png", particle="sparkle", particle_pos=(0, -20),
                         particle_wait_min_limit=1, particle_wait_max_limit=3,
                         particle_fire_min_limit=0.5, particle_fire_max_limit=1, mode="Click",
                         sound_fx="lamp_switch")
            + state(sprite=pic + "lamp_on.png", mode="Click", sound_fx="lamp_switch")),
        "key.xml": object_file(
            name="demo_key", name_desc="Key", type="key", sprite=pic + "key.png", layer=3, decor=1,
            extra="\n    <sprite_icon>spt_demo_key_icon</sprite_icon>",
            states=state(sprite=pic + "key.png", mode="ToInventory", sound_fx="pick_up")),
        "chest.xml": object_file(
            name="demo_chest", name_desc="Chest", type="chest", sprite=pic + "chest.png", layer=1, decor=1,
            states=state(sprite=pic + "chest.png", mode="Click",
                         false_inventory_click_dialog="Data/Scripts/Dialogs/chest_refusal.xml",
                         event="ITERATE_OBJECT", event_parameters="demo_key|1")
            + state(sprite=pic + "chest.png",
                    false_inventory_click_dialog="Data/Scripts/Dialogs/chest_refusal.xml")),
    }
    for name, _, _, _, _ in FINDS:
        files[name + ".xml"] = object_file(
            name="demo_" + name, name_desc="find_" + name, type=name, sprite=pic + name + ".png", layer=4,
            decor=0, states=state(sprite=pic + name + ".png"))
    # Things to use and combine: the cabinet opens for the key (the chest takes nothing), the knife's handle
    # and blade make the knife, and the box hands over a coin through its close-up.
    files["cabinet.xml"] = object_file(
        name="demo_cabinet", name_desc="Cabinet", type="cabinet", sprite=pic + "cabinet_closed.png", layer=1,
        decor=1, states=state(sprite=pic + "cabinet_closed.png", iterate_obj=1, inventory_cast_obj="key")
        + state(sprite=pic + "cabinet_open.png"))
    for part in ("handle", "blade"):
        files[part + ".xml"] = object_file(
            name="demo_" + part, name_desc=part.capitalize(), type=part, sprite=pic + part + ".png", layer=3,
            decor=1, states=state(sprite=pic + part + ".png"))
    files["knife.xml"] = object_file(
        name="demo_knife", name_desc="find_knife", type="knife", sprite=pic + "knife.png", layer=3, decor=0,
        extra="\n    <sprite_icon>spt_demo_knife_icon</sprite_icon>", states=state(sprite=pic + "knife.png"))
    # Opened, the box closes the attic's first task of the level map, which the letter opened.
    files["box.xml"] = object_file(
        name="demo_box", name_desc="Box", type="box", sprite=pic + "box_closed.png", layer=2, decor=1,
        states=state(sprite=pic + "box_closed.png", mode="Click", inventory_add_obj="coin")
        + state(sprite=pic + "box_open.png", delete_game_task=ATTIC_TASK))
    # The candle takes the crucible dropped on it, and burns from then on.
    files["candle.xml"] = object_file(
        name="demo_candle", name_desc="Candle", type="candle", sprite=pic + "candle.png", layer=2, decor=1,
        states=state(sprite=pic + "candle.png", iterate_tiegel=1) + state(sprite=pic + "candle_lit.png"))
    # The crucible's pot: a click hands the crucible over (the right menu offers it from then on) and leaves
    # its ring on the shelf.
    files["pot.xml"] = object_file(
        name="demo_pot", name_desc="Crucible", type="pot", sprite=pic + "pot.png", layer=2, decor=1,
        states=state(sprite=pic + "pot.png", mode="CreateTiegel") + state(sprite=pic + "pot_ring.png"))
    # The picture on the floor is taken up by a click and put down by the next on its nail on the wall
    # ("ActiveDrag" to the nail); hanging there, a click turns it over and back ("SwapSpriteStates").
    files["picture.xml"] = object_file(
        name="demo_picture", name_desc="Picture", type="picture", sprite=pic + "picture_front.png", layer=3,
        decor=1, extra="\n    <drag_spt>spt_demo_picture_drag</drag_spt>",
        states=state(sprite=pic + "picture_front.png", mode="ActiveDrag", mode_param="nail")
        + state(sprite=pic + "picture_front.png", sprite_second_state="spt_demo_picture_back",
                mode="SwapSpriteStates"))
    files["nail.xml"] = object_file(
        name="demo_nail", name_desc="Nail", type="nail", sprite=pic + "nail.png", layer=1, decor=1,
        states=state(sprite=pic + "nail.png") + state(sprite=pic + "nail.png"))
    # The letter pinned to the wall goes to the notepad with a click ("AddToNotepad"), leaving its pin and
    # adding the notepad's second book page ("iterate_notebook" counts pages from 1); the click also counts
    # the lamp of this game one state on (its "iterated_objects"): the lamp comes on. Read, it opens the
    # attic's first task, which the level map's spot of the attic shows under its miniature.
    files["letter.xml"] = object_file(
        name="demo_letter", name_desc="Letter", type="letter", sprite=pic + "letter.png", layer=2, decor=1,
        extra="\n    <sprite_icon>spt_demo_letter_icon</sprite_icon>",
        states=state(sprite=pic + "letter.png", mode="AddToNotepad",
                     iterated_objects="<object><type>lamp</type><game_n>0</game_n></object>", iterate_notebook=2)
        + state(sprite=pic + "nail.png", add_game_task=ATTIC_TASK))
    # The hourglass turned over by a click runs by itself: three seconds later its sand has run down. Its
    # pictures are sprites of the game's main resources (Data/main.res), drawn half a pixel inside their edges.
    files["hourglass.xml"] = object_file(
        name="demo_hourglass", name_desc="Hourglass", type="hourglass", sprite="spt_demo_hourglass_top",
        layer=2, decor=1, extra="\n    <clip_textures>1</clip_textures>",
        states=state(sprite="spt_demo_hourglass_top", mode="Click")
        + state(sprite="spt_demo_hourglass_running", mode="WaitTime", mode_param=3)
        + state(sprite="spt_demo_hourglass_bottom"))
    # The coin is never placed: the box's state hands it over. Its text comes before its states, its
    # pictures after its own sprite, as the description's members are read in order.
    files["coin.xml"] = object_file(
        name="demo_coin", name_desc="Coin", type="coin", sprite=pic + "coin_icon.png", layer=3, decor=1,
        extra="\n    <sprite_icon>spt_demo_coin_icon</sprite_icon>\n    <window_spt>spt_demo_coin_big</window_spt>"
              "\n    <on_get_title>closeup_coin_title</on_get_title>",
        states=state(sprite=pic + "coin_icon.png")).replace(
            "<type>coin</type>\n", "<type>coin</type>\n    <on_get_desc>closeup_coin_desc</on_get_desc>\n")
    # The laboratory's elixir is never placed either: bought, it goes into the player's inventory, which shows
    # it in the toolbar's strip by this description, with the laboratory's own picture of it.
    files["elixir.xml"] = object_file(
        name="demo_elixir", name_desc="Elixir", type="elixir", sprite="Data/Gui/Shop/Pictures/lab_elixir_icon.png",
        layer=3, decor=1, extra="\n    <sprite_icon>spt_demo_elixir_icon</sprite_icon>",
        states=state(sprite="Data/Gui/Shop/Pictures/lab_elixir_icon.png"))
    # The adventure scene's talking parts, the feather being the one part of the golden feather set. A click
    # on the keeper moves him into a conversation state that plays by itself once armed: the click's release
    # arms it (while the tutorial balloon is there and hidden), and when the conversation has closed the
    # keeper moves on. A second click starts his second talk; then he has nothing more to say. A click on
    # the note moves it into a state that opens its description balloon by itself, once.
    for name, width, height, draw in TALK_PICTURES:
        write_png(os.path.join(pictures, name + ".png"), width, height, draw)
    keeper_pic = pic + "keeper.png"

    def talk(file_name):
        return state(sprite=keeper_pic, mode="PersDialog", mode_param="Data/Scripts/Dialogs/" + file_name,
                     auto_play=1, click_play=1)
    files["keeper.xml"] = object_file(
        name="demo_keeper", name_desc="Keeper", type="keeper", sprite=keeper_pic, layer=2, decor=1,
        states=state(sprite=keeper_pic, mode="Click") + talk("keeper_talk.xml") +
        state(sprite=keeper_pic, mode="Click") + talk("keeper_again.xml") + state(sprite=keeper_pic))
    files["note.xml"] = object_file(
        name="demo_note", name_desc="Note", type="note", sprite=pic + "note.png", layer=2, decor=1,
        states=state(sprite=pic + "note.png", mode="Click") +
        state(sprite=pic + "note.png", mode="DialogActive", mode_param="Data/Scripts/Dialogs/note_desc.xml",
              auto_play=1) + state(sprite=pic + "note.png"))
    files["feather.xml"] = object_file(
        name="demo_feather", name_desc="Golden feather", type="feather", sprite=pic + "feather.png", layer=4,
        decor=0, states=state(sprite=pic + "feather.png")).replace(
            "<hide_alpha>255</hide_alpha>", "<hide_alpha>255</hide_alpha>\n    <part_of_global_obj>1</part_of_global_obj>")
    for file_name, text in files.items():
        with open(os.path.join(objects, file_name), "w") as f:
            f.write(text)

    with open(os.path.join(ROOT, "Objects.xml"), "w") as f:
        f.write("<Objects>\n")
        for file_name in files:
            f.write("    <Object>Data/Maps/Demo/Objects/{}</Object>\n".format(file_name))
        f.write("</Objects>\n")

    with open(os.path.join(ROOT, "Objects.res"), "w") as f:
        f.write("; Sprites of the demo location's objects that their descriptions name.\n"
                "Texture tex_demo_key { filename = \"Data/Maps/Demo/Pictures/key.png\" }\n"
                "Sprite spt_demo_key_drag { texture = tex_demo_key rect = 0,0,64,24 hotspot = 32,12 }\n"
                "Sprite spt_demo_key_icon { texture = tex_demo_key rect = 0,0,64,24 }\n"
                "Texture tex_demo_background { filename = \"Data/Maps/Demo/Pictures/background.png\" }\n"
                "Sprite spt_demo_background { texture = tex_demo_background rect = 0,0,256,192 }\n"
                "Texture tex_demo_knife { filename = \"Data/Maps/Demo/Pictures/knife.png\" }\n"
                "Sprite spt_demo_knife_icon { texture = tex_demo_knife rect = 0,0,100,16 }\n"
                "Texture tex_demo_coin_icon { filename = \"Data/Maps/Demo/Pictures/coin_icon.png\" }\n"
                "Sprite spt_demo_coin_icon { texture = tex_demo_coin_icon rect = 0,0,40,40 }\n"
                "Texture tex_demo_coin_big { filename = \"Data/Maps/Demo/Pictures/coin_big.png\" }\n"
                "Sprite spt_demo_coin_big { texture = tex_demo_coin_big rect = 0,0,128,128 }\n"
                "Texture tex_demo_feather { filename = \"Data/Maps/Demo/Pictures/feather.png\" }\n"
                "Sprite spt_demo_feather { texture = tex_demo_feather rect = 0,0,24,60 }\n"
                "Texture tex_demo_picture_front { filename = \"Data/Maps/Demo/Pictures/picture_front.png\" }\n"
                "Sprite spt_demo_picture_drag { texture = tex_demo_picture_front rect = 0,0,40,32 }\n"
                "Texture tex_demo_picture_back { filename = \"Data/Maps/Demo/Pictures/picture_back.png\" }\n"
                "Sprite spt_demo_picture_back { texture = tex_demo_picture_back rect = 0,0,40,32 }\n"
                "Texture tex_demo_letter { filename = \"Data/Maps/Demo/Pictures/letter.png\" }\n"
                "Sprite spt_demo_letter_icon { texture = tex_demo_letter rect = 0,0,32,24 }\n"
                "Texture tex_demo_elixir_icon { filename = \"Data/Gui/Shop/Pictures/lab_elixir_icon.png\" }\n"
                "Sprite spt_demo_elixir_icon { texture = tex_demo_elixir_icon rect = 0,0,48,48 }\n")

    with open(os.path.join(ROOT, "Localization.xml"), "w") as f:
        elements = "".join("    <Element><Token>find_{}</Token><Text>{}</Text></Element>\n".format(n, t)
                           for n, t in FIND_NAMES.items())
        elements += "".join("    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(n, t)
                            for n, t in USE_TEXTS.items())
        elements += "".join("    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(n, t)
                            for n, t in TALK_TEXTS.items())
        f.write(LOCALIZATION.format(elements=elements))

    placed = [("demo_chest", 300, 420), ("demo_lamp", 520, 360),
              ("demo_key", 320, 430)]
    placed += [("demo_" + name, x, y) for name, _, _, _, (x, y) in FINDS]
    # The knife waits out of sight until its two parts (combination 7) are put together.
    placed += [("demo_cabinet", 30, 330), ("demo_box", 100, 200), ("demo_handle", 470, 600, 0, 0, 7),
               ("demo_blade", 700, 590, 0, 0, 7), ("demo_knife", 700, 590, 1, 7, 0),
               ("demo_candle", 320, 196), ("demo_hourglass", 180, 188), ("demo_pot", 278, 208),
               ("demo_nail", 936, 150), ("demo_picture", 560, 530), ("demo_letter", 420, 296)]
    # The keeper (64 x 96) stands on the floor's far edge in the right corner, above the dock of buttons
    # (its Guide from 532 down), which would hide his lower half.
    placed += [("demo_keeper", 956, 372), ("demo_note", 640, 240), ("demo_feather", 80, 560)]
    with open(os.path.join(ROOT, "scene.xml"), "w") as f:
        f.write('<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n'
                "            <index>1</index>\n"
                "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
                '            <objects size="{}">\n'.format(len(placed)))
        for name, x, y, *mutexes in placed:
            hide, receiver, combi = mutexes if mutexes else (0, 0, 0)
            numbers = "".join("<{0}>{1}</{0}>".format(k, v)
                              for k, v in (("receiver_mutex", receiver), ("combi_mutex", combi)) if v)
            f.write("                <object><name>{}</name><position><x>{}</x><y>{}</y></position>"
                    "<rotation>0</rotation><hide>{}</hide><type>0</type>{}</object>\n".format(
                        name, x, y, hide, numbers))
        f.write("            </objects>\n        </field>\n    </fields>\n</Scene>\n")

    # Where to click each object to find: the middle of its picture.
    for name, width, height, _, (x, y) in FINDS:
        print("{}: click at ({}, {})".format(name, x + width // 2, y + height // 2))


if __name__ == "__main__":
    main()
