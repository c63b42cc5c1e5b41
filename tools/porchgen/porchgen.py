#!/usr/bin/env python3
"""Writes the demo's porch into "data/Data/Maps/Demo/Porch": a small hidden-object scene (sub-location 67, its
spot on the location map placed by tools/guigen/map_spots_gui.py) with a tutorial script of its own. Half a
second after the room opens the tutorial balloon asks for the lantern by the door and goes once the lantern
is found; the next balloon asks for the boots, the room's other find, and goes once they are found. The
padlock on the door opens its three dials in a mini-game window, judged only when its check button is
pressed: the dials turned to the padlock's numbers, then Check, and the padlock opens. The balloons let the
window's buttons be used while they show. The dials' window has a close button of its own (a copper disc with a
white cross, lighter under the pointer), and its bottom edge is the window's way out: a click on that strip of
its frame closes the window as a click outside it does.

It draws the pictures (the room, the two things, the padlock shut and open, the balloon's panel), writes the
objects, the scene layout, the padlock's dials (a safe, with the attic safe's dial pictures), the
tutorial script and its resource script, the texts, the room's picture in the location's sprites, the
sub-location and its spot on the location map. Shared files are edited additively (between marker lines, or
by whole entries of this room), so a new run replaces what an earlier run added.

The positions below are what the end-to-end run clicks: keep tests/scenes/porch_e2e_test.cpp in step when
they change.

Run from the project root: tools/porchgen/porchgen.py, then tools/minigamegen/helpgen.py (the dials' help
card) and tools/guigen/map_spots_gui.py (the room's spot). A new run replaces what the last one wrote where it
stands, so these three leave data/ as scripts/make-data makes it.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from pngfile import write_png  # noqa: E402
from demo_files import write  # noqa: E402
from room_builder import build, found_object, game, scene_row, subgame, window  # noqa: E402
from room_builder import scene_layout as scene_layout_of  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Porch")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Porch"
SUB_LOCATION = 67
CAPTION = "Porch"
BEGIN = "; -- porch (tools/porchgen) --"
END = "; -- end of porch --"
CLEAR = (0, 0, 0, 0)

# Where the boards of the floor begin and where the door stands in the room's picture.
FLOOR_TOP = 430
DOOR = (420, 150, 600, 430)

# The balloon's panel: its size, and where each step shows it.
BALLOON = (400, 64)
LANTERN_AT = (312, 40)
BOOTS_AT = (312, 40)


# --- pictures ---------------------------------------------------------------------------------------------

def porch(x, y):
    """A porch: a wall of grey-blue clapboards with a dark door, a floor of warm boards in front."""
    if y >= FLOOR_TOP:
        return (96, 62, 36, 255) if (y - FLOOR_TOP) % 42 < 3 else (150, 104, 64, 255)
    x0, y0, x1, y1 = DOOR
    if x0 <= x < x1 and y0 <= y < y1:
        if x < x0 + 8 or x >= x1 - 8 or y < y0 + 8:
            return (60, 40, 28, 255)
        return (88, 52, 36, 255) if not (x1 - 40 <= x < x1 - 28 and 280 <= y < 292) else (220, 190, 90, 255)
    return (70, 84, 96, 255) if y % 36 < 3 else (112, 128, 140, 255)


def lantern(x, y, w, h):
    """A lantern: a ring to hold it by, a dark cap, a glass of yellow light, a dark foot."""
    cx = w / 2
    if y < 12:
        d = math.hypot(x + 0.5 - cx, y + 0.5 - 8)
        return (40, 40, 44, 255) if 4 <= d <= 7 and y < 10 else CLEAR
    if y < 20:
        return (40, 40, 44, 255) if abs(x + 0.5 - cx) <= 4 + (y - 12) * 1.5 else CLEAR
    if y < h - 8:
        if x < 4 or x >= w - 4:
            return (40, 40, 44, 255)
        return (255, 214, 90, 255) if abs(x + 0.5 - cx) > 3 else (255, 246, 200, 255)
    return (40, 40, 44, 255)


def boots(x, y, w, h):
    """A pair of brown boots side by side, toes to the right: a shaft, a foot and a dark sole each."""
    bx = x % (w // 2)
    if y < h - 18:
        return (120, 72, 36, 255) if 4 <= bx < 20 else CLEAR
    if y < h - 5:
        return (120, 72, 36, 255) if 4 <= bx < 36 else CLEAR
    return (62, 36, 20, 255) if 2 <= bx < 38 else CLEAR


def balloon(x, y):
    """The tutorial balloon's panel: dark blue with a light rim, so that its white text reads."""
    w, h = BALLOON
    if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
        return (220, 210, 170, 255)
    return (28, 36, 70, 255)


def close_button(colour):
    """A disc of the colour with a white cross on it, on a clear ground."""
    def pixel(x, y):
        c = (CLOSE_SIZE - 1) / 2
        dx, dy = x - c, y - c
        if math.hypot(dx, dy) > c - 1:
            return CLEAR
        if abs(abs(dx) - abs(dy)) < 3 and abs(dx) < c * 0.55:
            return (255, 255, 255, 255)
        return colour + (255,)
    return pixel


def padlock(opened):
    """A padlock: a shackle over a brass body with a keyhole; open, the shackle stands up out of the body."""
    def pixel(x, y):
        lift = 8 if opened else 0
        d = math.hypot(x + 0.5 - 20, y + 0.5 - 18 + lift)
        if y < 22 - lift + (0 if not opened else 4) and 9 <= d <= 14 and y + lift < 24:
            return (150, 150, 160, 255)
        if 22 <= y < 46 and 4 <= x < 36:
            if 18 <= x < 22 and 28 <= y < 38:
                return (30, 24, 16, 255)
            return (200, 160, 50, 255) if x > 6 and y > 24 else (150, 110, 30, 255)
        return CLEAR
    return pixel


# Name (also the type), picture, size, where it lies.
THINGS = [
    ("lantern", lantern, (40, 64), (640, 340)),
    ("boots", boots, (80, 64), (150, 540)),
]
# The padlock on the door, and the window of its dials (the mini-game window of the attic's chest, 400 x 400):
# three dials of three positions side by side (field places; the first, second and third want positions 1, 2
# and 2), the check button under them.
PADLOCK = (560, 360)
PADLOCK_SIZE = (40, 48)
WINDOW_AT = (312, 150)
DIALS = [((40, 120), 1), ((160, 120), 2), ((280, 120), 2)]
CHECK_AT = (172, 260)
# The dials' game (the padlock's sub-game), and where the balloon shows once its window has closed.
DIALS_GAME = 1
DIALS_HINT_AT = (312, 40)
# The dials' window's close button (40 x 40) and its looks; the strip along the window's bottom edge (400 x 16)
# that leads out of it, and where it lies on the screen.
CLOSE_SIZE = 40
CLOSE_LOOKS = [("normal", (184, 96, 40)), ("over", (224, 136, 72)), ("press", (132, 64, 24)),
               ("disabled", (120, 120, 120))]
EXIT_STRIP = (400, 16)
EXIT_AT = (WINDOW_AT[0], WINDOW_AT[1] + 400 - EXIT_STRIP[1])

TEXTS = {
    "porch_find_lantern": "Lantern",
    "porch_find_boots": "Boots",
    "tut_porch_lantern": "Click the lantern by the door to find it.",
    "tut_porch_boots": "Now find the boots on the floor.",
    "tut_porch_dials": "The dials are set and the padlock is open.",
    "porch_padlock": "Padlock",
}


def object_file(name):
    path = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    return found_object("porch_" + name, "porch_find_" + name, "porch_" + name, path)


def padlock_file():
    shut, opened = ("{}/Pictures/padlock{}.png".format(DATA_ROOT, end) for end in ("", "_open"))
    return found_object("porch_padlock", "porch_padlock", "porch_padlock", shut, layer=1, decor=1, click_state=True,
                        states=[shut, opened])


def dials_description():
    """The padlock's dials, a safe judged only when its check button is pressed."""
    entries = "".join(
        "        <Sprite>\n"
        "            <States size=\"3\"><action>spt_mg_dial_0</action><action>spt_mg_dial_1</action>"
        "<action>spt_mg_dial_2</action></States>\n"
        "            <position><x>{x}</x><y>{y}</y></position>\n"
        "            <need_position><x>{x}</x><y>{y}</y></need_position>\n"
        "            <first_state>0</first_state>\n            <need_state>{n}</need_state>\n"
        "            <user_sound1>button_click</user_sound1>\n            <user_sound2>button_click</user_sound2>\n"
        "        </Sprite>\n".format(x=at[0], y=at[1], n=need) for at, need in DIALS)
    return ("<TWordsDesc>\n    <Puzzle><field_data><position><x>0</x><y>0</y></position></field_data>"
            "<check_button_pos><x>{cx}</x><y>{cy}</y></check_button_pos></Puzzle>\n"
            "    <CheckButtonNeed>1</CheckButtonNeed>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{e}    </Sprites_Desc_States>\n</TWordsDesc>\n").format(
                cx=CHECK_AT[0], cy=CHECK_AT[1], n=len(DIALS), e=entries)


def scene_layout():
    placed = [(name, at) for name, _, _, at in THINGS] + [("padlock", PADLOCK)]
    return scene_layout_of([scene_row("porch_" + name, at) for name, at in placed])


def hint(text, at):
    return ("                    <hint_desc>\n"
            "                        <back_spt>spt_porch_balloon</back_spt>\n"
            "                        <back_positions><x>{}</x><y>{}</y></back_positions>\n"
            "                        <text>{}</text>\n"
            "                        <text_local_pos><x>24</x><y>24</y></text_local_pos>\n"
            "                        <text_width>352</text_width>\n"
            "                        <text_height>24</text_height>\n"
            "                        <allow_disabled size=\"3\"><action>template_btn</action>"
            "<action>CloseMiniWindowBtn</action><action>SkipMiniWindowBtn</action></allow_disabled>\n"
            "                    </hint_desc>\n").format(at[0], at[1], text)


def tutorial_script():
    """One block of two steps: the lantern's balloon half a second in, closed when the lantern is found; then
    the boots' balloon, shown at once and closed when the boots are found. A second block waits for the
    padlock's window to close: its balloon tells what the dials did, and goes three seconds later."""
    return ('<?xml version="1.0" encoding="utf-8"?>\n<hint_behavior>\n    <Blocks size="2">\n        <Block>\n'
            '            <steps size="2">\n'
            "                <step>\n                    <type_action>ET_TIME</type_action>\n"
            "                    <close_type>FIND_OBJ</close_type>\n                    <param1>0.5</param1>\n"
            "                    <param2>porch_lantern</param2>\n" +
            hint("tut_porch_lantern", LANTERN_AT) + "                </step>\n"
            "                <step>\n                    <type_action>ET_TIME_MOD</type_action>\n"
            "                    <close_type>FIND_OBJ</close_type>\n"
            "                    <param2>porch_boots</param2>\n" +
            hint("tut_porch_boots", BOOTS_AT) + "                </step>\n"
            "            </steps>\n        </Block>\n"
            "        <Block>\n            <steps size=\"1\">\n"
            "                <step>\n                    <type_action>ET_ON_MINIGAME_CLOSED</type_action>\n"
            "                    <close_type>ET_TIME</close_type>\n"
            "                    <param1>{}</param1>\n                    <param2>3</param2>\n".format(DIALS_GAME) +
            hint("tut_porch_dials", DIALS_HINT_AT) + "                </step>\n"
            "            </steps>\n        </Block>\n    </Blocks>\n</hint_behavior>\n")


# The room's table. The padlock's dials come before the room in the list of games: the room is the
# sub-location's last game, so that its win ends the sub-location, and the dials, a sub-game, are played only in
# their window, which a click on the padlock opens.
def room():
    dials = game(1, "porch_dials", DATA_ROOT + "/dials.xml", 17, sub_game=1, game_name="The padlock's dials",
                 mask_exit="spt_porch_exit_strip", mask_exit_pos=EXIT_AT, game_behavior=["game"])
    dials_window = window("porch_dials_window", "spt_mg_window", WINDOW_AT, (352, 8), close_looks="spt_porch_close_",
                          skip_at=(8, 8))
    scene = game(0, "porch", DATA_ROOT + "/scene.xml", 0, level_time=900, Backgrounds=["spt_porch_room"],
                 game_params=["finds:porch_lantern#1|porch_boots#1", "find_count:2", "click_score:100"],
                 game_behavior=["global_map", "game"],
                 subgames=[subgame(1, clk_object="porch_padlock", in_window=dials_window)],
                 hint_path_name=DATA_ROOT + "/tutorial.xml", hint_path_res=DATA_ROOT + "/tutorial.res")
    return {
        "sub": SUB_LOCATION,
        "sprites": (BEGIN, END, DATA_ROOT,
                    [("spt_porch_room", "porch.png", 1024, 768, None),
                     ("spt_porch_exit_strip", "exit_strip.png", EXIT_STRIP[0], EXIT_STRIP[1], None)] +
                    [("spt_porch_close_" + look, "close_{}.png".format(look), CLOSE_SIZE, CLOSE_SIZE, None)
                     for look, _ in CLOSE_LOOKS]),
        "objects": (DATA_ROOT + "/Objects/", ["{}/Objects/porch_{}.xml".format(DATA_ROOT, name)
                                              for name in [thing[0] for thing in THINGS] + ["padlock"]]),
        "texts": (("porch_", "tut_porch_"), TEXTS),
        "games": [dials, scene],
        # Its place on the map is set by tools/guigen/map_spots_gui.py.
        "spot": (CAPTION, None),
    }


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "porch.png"), 1024, 768, porch)
    for name, draw, (w, h), _ in THINGS:
        write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y, d=draw, w=w, h=h: d(x, y, w, h))
        write(os.path.join(OBJECTS, "porch_{}.xml".format(name)), object_file(name))
    for end, opened in (("", False), ("_open", True)):
        write_png(os.path.join(PICTURES, "padlock{}.png".format(end)), PADLOCK_SIZE[0], PADLOCK_SIZE[1],
                  padlock(opened))
    write(os.path.join(OBJECTS, "porch_padlock.xml"), padlock_file())
    write(os.path.join(ROOT, "dials.xml"), dials_description())
    write_png(os.path.join(PICTURES, "balloon.png"), BALLOON[0], BALLOON[1], balloon)
    for look, colour in CLOSE_LOOKS:
        write_png(os.path.join(PICTURES, "close_{}.png".format(look)), CLOSE_SIZE, CLOSE_SIZE, close_button(colour))
    write_png(os.path.join(PICTURES, "exit_strip.png"), EXIT_STRIP[0], EXIT_STRIP[1],
              lambda x, y: (255, 255, 255, 255))
    write(os.path.join(ROOT, "scene.xml"), scene_layout())
    write(os.path.join(ROOT, "tutorial.xml"), tutorial_script())
    write(os.path.join(ROOT, "tutorial.res"),
          "; The porch tutorial's balloon panel (tools/porchgen).\n"
          'Texture tex_porch_balloon {{ filename = "{}/Pictures/balloon.png" }}\n'
          "Sprite spt_porch_balloon {{ texture = tex_porch_balloon rect = 0,0,{},{} }}\n".format(DATA_ROOT, *BALLOON))
    build(room())


if __name__ == "__main__":
    main()
