#!/usr/bin/env python3
"""Writes the demo's storeroom into "data/Data/Maps/Demo/Storeroom": a small hidden-object scene (sub-location
74, its spot in a free place of the location map, given by tools/guigen/map_spots_gui.py) with a trunk whose
lock is a swap puzzle played in a mini-game window (the chest's pieces,
data/Data/Maps/Demo/MiniGames/swap.xml). The puzzle has an inside view: won, the window stays open and turns
to the trunk's inside, a scene of its own with a ring and a sealed letter; the ring clicked there goes into
the inventory. Closed and opened again, the window shows the inside view at once; the letter clicked there
opens. The room's one listed find, the jar on the shelf, wins the room. The room opens on a conversation with
the keeper, which holds its game back until a click, and the wind from the door drifts leaves over its wall. A
room of its own, so that the window staying open after its win, the conversation and the leaves change no run
of another room. The hint points out neither the jar nor the trunk: it walks into the puzzle behind the trunk,
still to be played (not yet begun, or left before its win with its inside view still to come), and its glow
settles on the trunk. With the ring taken, the casket on the shelf takes it, and the hint leads from the ring
held to the casket.

It draws the pictures (the room, the trunk, the jar, the casket empty and holding the ring, the ring, the
letter shut and open), writes the objects, the two scene layouts, the conversation, the texts, the ring's icon
in the location's object sprites, the room's picture in the location's sprites, the sub-location and its spot.
Shared files are edited additively (between marker lines, or by whole entries of this room), so a new run
replaces what an earlier run added.

The positions below are what the end-to-end run clicks: keep tests/app/storeroom_e2e_test.cpp in
step when they change.

Run from the project root: tools/storegen/storegen.py, then tools/guigen/map_spots_gui.py (the room's spot).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from pngfile import write_png  # noqa: E402
from demo_files import replace_sprite_block, write  # noqa: E402
from room_builder import build, found_object, game, scene_row, subgame, window  # noqa: E402
from room_builder import scene_layout as scene_layout_of  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Storeroom")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Storeroom"
SUB_LOCATION = 74
CAPTION = "Storeroom"
BEGIN = "; -- storeroom (tools/storegen) --"
END = "; -- end of storeroom --"
CLEAR = (0, 0, 0, 0)

# The trunk's puzzle: game 1 of the room, the chest's swap pieces in a window as the attic's (400 by 400).
PUZZLE_GAME = 1
PUZZLE_PATH = "Data/Maps/Demo/MiniGames/swap.xml"
WINDOW_AT = (312, 150)
WINDOW_SIZE = 400
SHELF_Y = 300
FLOOR_TOP = 500

# The room's things: name, picture size, where its picture's corner stands, and what a click does
# ("listed": found, the room's goal; "window": opens the puzzle; "takes": takes the ring from the inventory).
THINGS = [
    ("jar", (40, 52), (760, SHELF_Y - 52), "listed"),
    ("trunk", (140, 90), (150, 470), "window"),
    ("casket", (56, 38), (850, SHELF_Y - 38), "takes"),
]
# The inside view's things, inside the window: the ring goes into the inventory; the sealed letter, clicked,
# opens. The inside view holds the window open while a thing in it has a state still to come (the letter
# shut): were every thing at its last state (the ring, of one state, is from the start), the window would
# close at the puzzle's win as a window without an inside view does.
INSIDE = [
    ("ring", (48, 48), (400, 250), "take"),
    ("letter", (96, 64), (520, 380), "opens"),
]

TEXTS = {
    "store_hello": "The keeper left the trunk locked.",
    "store_trunk": "Trunk",
    "store_find_jar": "Jar of honey",
    "store_jar": "Jar of honey",
    "store_ring": "Ring",
    "store_letter": "Letter",
    "store_casket": "Casket",
}


# --- pictures ---------------------------------------------------------------------------------------------

def storeroom(x, y):
    """A storeroom: a wall of grey stones, a plank shelf on the right, a floor of packed earth."""
    if 700 <= x < 940 and SHELF_Y <= y < SHELF_Y + 12:
        return (118, 82, 46, 255)
    if y >= FLOOR_TOP:
        return (76, 64, 52, 255) if (x * 11 + y * 5) % 37 == 0 else (96, 80, 64, 255)
    row = y // 40
    joint_x = (x + (row % 2) * 40) % 80 < 3
    return (70, 70, 74, 255) if y % 40 < 3 or joint_x else (122, 118, 112, 255)


def jar(x, y, w, h):
    """A jar of honey: an amber body, a red and white cloth lid."""
    if y < 12 and 4 <= x < w - 4:
        return (200, 40, 40, 255) if (x // 4 + y // 4) % 2 else (240, 240, 240, 255)
    if 12 <= y < h and 2 <= x < w - 2:
        return (226, 150, 30, 255) if x > 8 else (250, 200, 90, 255)
    return CLEAR


def trunk(x, y, w, h):
    """A trunk: a brown wooden body with dark bands and a brass lock plate in the middle of its lid's edge."""
    if abs(x - w / 2) < 9 and 22 <= y < 42:
        return (214, 176, 70, 255)
    if y in range(28, 32) or x % 46 < 5:
        return (62, 40, 22, 255)
    return (140, 92, 52, 255) if y < 30 else (120, 78, 44, 255)


def ring(x, y, w, h):
    """A gold ring with a blue stone on top."""
    if math.hypot(x + 0.5 - w / 2, y + 0.5 - 9) <= 8:
        return (40, 90, 220, 255)
    d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2 - 4)
    return (230, 190, 60, 255) if 9 <= d <= 19.5 else CLEAR


def letter_open(x, y, w, h):
    """The letter opened: cream paper with lines of dark writing."""
    if 8 <= x < w - 8 and y % 10 in (6, 7) and 6 <= y < h - 6 and (x // 7) % 5 != 4:
        return (60, 50, 90, 255)
    return (240, 234, 210, 255)


def letter(x, y, w, h):
    """A folded letter: cream paper with a red seal."""
    if math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2) <= 8:
        return (170, 30, 30, 255)
    if abs(y - x * h / w) < 1.5 or abs(y - (w - x) * h / w) < 1.5:
        return (180, 170, 140, 255)
    return (236, 228, 200, 255)


# The conversation before the room's game: the keeper's portrait beside a line on the talk panel (the
# keeper's pictures, data/Data/Scripts/Dialogs/keeper.res); a click goes on.
PORTRAIT_AT = (80, 300)
TALK_PANEL_AT = (162, 590)
TALK_AT = (180, 610)
# The wind the room names (data/Data/Scripts/Wind/Declaration.xml): leaves falling over the room.
WIND = "leafs1"

def casket(x, y, w, h, holding=False):
    """A small red casket, open, its lining dark; holding the ring, a gold band and a blue stone in it."""
    if y < 10:
        return (150, 30, 40, 255) if 2 <= x < w - 2 else CLEAR
    if 2 <= x < w - 2 and 12 <= y < 18:
        if holding and abs(x - w / 2) < 10:
            return (40, 90, 220, 255) if abs(x - w / 2) < 3 else (230, 190, 60, 255)
        return (40, 20, 30, 255)
    return (180, 40, 50, 255)


DRAW = {"jar": jar, "trunk": trunk, "ring": ring, "letter": letter, "casket": casket}


# --- records ----------------------------------------------------------------------------------------------

def unhinted(text):
    """An object file whose first state is never pointed out by the hint ("no_hint" after the state's mode,
    or after its sprite)."""
    first = text.index("</state>")
    state = text[:first]
    at = state.index("</mode>") + len("</mode>\n") if "</mode>" in state else state.index("</sprite>") + len(
        "</sprite>\n")
    return text[:at] + "            <no_hint>1</no_hint>\n" + text[at:]


def object_file(name, kind):
    path = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    # The hint gives away neither the jar nor the trunk itself: pressed in the room, it walks into the trunk's
    # puzzle behind the trunk and shows the trunk as the way to a game not yet begun, or begun and left before
    # its win.
    if kind == "listed":
        return unhinted(found_object("store_" + name, "store_find_" + name, "store_" + name, path))
    if kind == "window":
        return unhinted(found_object("store_" + name, "store_" + name, "store_" + name, path, layer=1, decor=1,
                                     click_state=True))
    if kind == "takes":
        # The casket takes the ring once it is in the inventory, and then shows it; the hint, with the ring
        # held and nothing else to point out, leads to the casket.
        full = "{}/Pictures/{}_ring.png".format(DATA_ROOT, name)
        return ("<Object>\n    <name>store_{n}</name>\n    <name_desc>store_{n}</name_desc>\n"
                "    <type>store_{n}</type>\n    <states>\n        <state>\n            <sprite>{p}</sprite>\n"
                "            <inventory_cast_obj>store_ring</inventory_cast_obj>\n        </state>\n"
                "        <state>\n            <sprite>{f}</sprite>\n        </state>\n    </states>\n"
                "    <sprite>{p}</sprite>\n    <layer>3</layer>\n    <decor>1</decor>\n"
                "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(n=name, p=path, f=full)
    if kind == "opens":
        opened = "{}/Pictures/{}_open.png".format(DATA_ROOT, name)
        return found_object("store_" + name, "store_" + name, "store_" + name, path, layer=3, decor=1,
                            click_state=True, states=[path, opened])
    # Taken into the inventory, with its picture as its icon in the toolbar's strip.
    return ("<Object>\n    <name>store_{n}</name>\n    <name_desc>store_{n}</name_desc>\n    <type>store_{n}</type>\n"
            "    <states>\n        <state>\n            <sprite>{p}</sprite>\n            <mode>ToInventory</mode>\n"
            "            <sound_fx>pick_up</sound_fx>\n        </state>\n    </states>\n"
            "    <sprite>{p}</sprite>\n    <sprite_icon>spt_store_{n}_icon</sprite_icon>\n    <layer>3</layer>\n"
            "    <decor>1</decor>\n    <hide_alpha>255</hide_alpha>\n</Object>\n").format(n=name, p=path)


def conversation():
    """The keeper's one line, with his portrait over the talk panel on the darkened room."""
    def image(sprite, layer, at):
        return ("<image><sprite>{}</sprite><draw_layer>{}</draw_layer><pos><x>{}</x><y>{}</y></pos></image>"
                .format(sprite, layer, at[0], at[1]))
    return ('<?xml version="1.0" encoding="utf-8"?>\n<TPersDialogs>'
            "<Resources>Data/Scripts/Dialogs/keeper.res</Resources><Click_to_continue>1</Click_to_continue>"
            '<Show_button_dialog>3</Show_button_dialog><Dialogs size="1"><Dialog><Conversations size="1">'
            "<Conversation>{}<speech>store_hello</speech><align>0</align><type>0</type>"
            "<talk_pos><x>{}</x><y>{}</y></talk_pos><time>3</time></Conversation></Conversations></Dialog>"
            '</Dialogs><Static_Images size="2">{}{}</Static_Images></TPersDialogs>\n').format(
                image("spt_keeper_portrait", 1, PORTRAIT_AT), TALK_AT[0], TALK_AT[1],
                image("spt_talk_back", 0, (0, 0)), image("spt_talk_panel", 2, TALK_PANEL_AT))


def inside_layout():
    """The trunk's inside: one field over the window, holding the ring and the letter."""
    rect = (WINDOW_AT[0], WINDOW_AT[1], WINDOW_AT[0] + WINDOW_SIZE, WINDOW_AT[1] + WINDOW_SIZE)
    return scene_layout_of([scene_row("store_" + name, at) for name, _, at, _ in INSIDE], rect)


def room():
    puzzle = game(PUZZLE_GAME, "store_trunk_puzzle", PUZZLE_PATH, 5, sub_game=1,
                  path_inside=DATA_ROOT + "/inside.xml", game_name="The trunk's lock", game_behavior=["game"])
    puzzle_window = window("store_trunk_window", "spt_mg_window", WINDOW_AT, (352, 8), skip_at=(8, 8))
    scene = game(0, "storeroom", DATA_ROOT + "/scene.xml", 0, level_time=900, Backgrounds=["spt_store_room"],
                 dialog_before=DATA_ROOT + "/hello.xml",
                 game_params=["finds:store_jar#1", "find_count:1", "click_score:100"],
                 game_behavior=["global_map", "dialog_before", "game"], wind_name=WIND,
                 subgames=[subgame(PUZZLE_GAME, clk_object="store_trunk", in_window=puzzle_window)])
    things = [name for name, _, _, _ in THINGS + INSIDE]
    return {
        "sub": SUB_LOCATION,
        "sprites": (BEGIN, END, DATA_ROOT, [("spt_store_room", "storeroom.png", 1024, 768, None)]),
        "objects": (DATA_ROOT + "/Objects/",
                    ["{}/Objects/store_{}.xml".format(DATA_ROOT, name) for name in things]),
        "texts": (("store_",), TEXTS),
        # The puzzle comes before the room: the room is the sub-location's last game, so that its win ends the
        # sub-location; the puzzle, a sub-game, is played only in its window.
        "games": [puzzle, scene],
        # Its place on the map is set by tools/guigen/map_spots_gui.py.
        "spot": (CAPTION, None),
    }


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "storeroom.png"), 1024, 768, storeroom)
    icons = []
    for name, (w, h), _, kind in THINGS + INSIDE:
        write_png(os.path.join(PICTURES, name + ".png"), w, h,
                  lambda x, y, d=DRAW[name], w=w, h=h: d(x, y, w, h))
        write(os.path.join(OBJECTS, "store_{}.xml".format(name)), object_file(name, kind))
        if kind == "takes":
            write_png(os.path.join(PICTURES, name + "_ring.png"), w, h,
                      lambda x, y, w=w, h=h: casket(x, y, w, h, holding=True))
        if kind == "opens":
            write_png(os.path.join(PICTURES, name + "_open.png"), w, h,
                      lambda x, y, w=w, h=h: letter_open(x, y, w, h))
        if kind == "take":
            icons.append(("spt_store_{}_icon".format(name), name + ".png", w, h, None))
    replace_sprite_block(os.path.join(DEMO, "Objects.res"), BEGIN, END, DATA_ROOT, icons)
    write(os.path.join(ROOT, "scene.xml"), scene_layout_of([scene_row("store_" + name, at)
                                                            for name, _, at, _ in THINGS]))
    write(os.path.join(ROOT, "inside.xml"), inside_layout())
    write(os.path.join(ROOT, "hello.xml"), conversation())
    build(room())


if __name__ == "__main__":
    main()
