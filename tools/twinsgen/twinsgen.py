#!/usr/bin/env python3
"""Writes the demo's room of the two players into "data/Data/Maps/Demo/Twins": the location's second player
block (Theo, beside Mira) and a small room on the location map (sub-location 68, its spot placed by
tools/guigen/map_spots_gui.py) where each of the two plays a hidden-object scene of their own: Mira searches
her desk, Theo his. The room is the one sub-location that names the second block ("player_index" 1), so the
right menu's player buttons (Mira, Theo; tools/guigen/hiding_gui.py adds them, play_screen_gui.py dresses
them) show there and nowhere else; a press on Theo's opens Theo's desk, a press on Mira's brings hers back as
she left it. Theo's desk has a tutorial of its own: half a second in, its balloon asks whether the player wants
his things pointed out, with a Yes and a No; Yes keeps the tutorial on and the balloon points at the kite at
once, No turns the tutorial off and nothing more is pointed out. With the tutorial on, three seconds after the
kite is found the balloon teaches the mouse: it goes when the mouse button is let go; the next goes with its
OK; the last goes when the mouse button is pressed outside it (a press inside leaves it).

It draws the two desks (each with its owner's name on a sign over the desk) and the four things to find,
writes the objects, the two scene layouts, the texts, the desks' pictures in the location's sprites, the
second player block, the sub-location and its spot on the location map. Shared files are edited additively
(between marker lines, or by whole entries of this room), so a new run replaces what an earlier run added.

The positions below are what the end-to-end run clicks: keep tests/scenes/players_e2e_test.cpp in step when
they change.

Run from the project root: tools/twinsgen/twinsgen.py, then tools/guigen/map_spots_gui.py and
tools/guigen/play_screen_gui.py
"""
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "guigen"))
from pngfile import write_png  # noqa: E402
from demo_files import read, recount, write  # noqa: E402
from room_builder import build, found_object, game, scene_row  # noqa: E402
from room_builder import scene_layout as scene_layout_of  # noqa: E402
import glyphs  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Twins")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Twins"
SUB_LOCATION = 68
CAPTION = "Two desks"
BEGIN = "; -- two desks (tools/twinsgen) --"
END = "; -- end of two desks --"
CLEAR = (0, 0, 0, 0)

# The second player: the name of the block and of its button, and the game of the room that is Theo's.
SECOND_PLAYER = "Theo"
MIRA_GAME, THEO_GAME = 0, 1

# The desk's top and legs, and the dark sign over it with its owner's name in light glyphs twice the font's size,
# below the play screen's tutorial card (300 x 160 at 330, 16) and its notices (at 220 to 292), which would hide
# the name, and between the things on the desk's two sides.
DESK = (160, 420, 864, 460)
LEGS = ((180, 460, 220, 700), (804, 460, 844, 700))
SIGN = (352, 296, 600, 364)
SIGN_SCALE = 2

# Each desk: its owner's name on the sign, the wall's colours and its two things (name, picture, size, where
# it lies).
DESKS = {
    "mira": ("Mira's desk", (214, 150, 160), (190, 128, 140)),
    "theo": ("Theo's desk", (120, 170, 150), (100, 148, 130)),
}


def ribbon(x, y, w, h):
    """A red bow: two loops either side of a knot."""
    cx, cy = w / 2, h / 2
    if abs(x + 0.5 - cx) < 5 and abs(y + 0.5 - cy) < 6:
        return (150, 20, 30, 255)
    dx = abs(x + 0.5 - cx) - 5
    return (210, 40, 50, 255) if 0 <= dx and abs(y + 0.5 - cy) <= 4 + dx * 0.6 and dx < w / 2 - 6 else CLEAR


def pencil(x, y, w, h):
    """A yellow pencil lying flat: a pink end, the yellow body, a wooden point with a dark lead."""
    if abs(y + 0.5 - h / 2) > 7:
        return CLEAR
    if x < 10:
        return (230, 140, 160, 255)
    if x < w - 22:
        return (240, 200, 40, 255) if abs(y + 0.5 - h / 2) < 5 else (200, 160, 20, 255)
    reach = (w - x) / 22 * 7
    if abs(y + 0.5 - h / 2) > reach:
        return CLEAR
    return (60, 60, 60, 255) if x >= w - 8 else (220, 180, 130, 255)


def kite(x, y, w, h):
    """A blue and yellow kite: a diamond cut in four, a tail of small bows under it."""
    cx, top = w / 2, 0
    body = 56
    u, v = abs(x + 0.5 - cx) / (w / 2), (y + 0.5 - top) / body
    if v < 1:
        reach = v / 0.35 if v < 0.35 else (1 - v) / 0.65
        if u <= reach:
            left, upper = x < cx, v < 0.35
            return (50, 90, 200, 255) if left == upper else (240, 210, 50, 255)
        return CLEAR
    if abs(x + 0.5 - cx) < 1.5 or (abs(x + 0.5 - cx) < 5 and (y - body) % 10 < 3):
        return (200, 40, 40, 255)
    return CLEAR


def ball(x, y, w, h):
    """A blue ball with a white band."""
    d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
    if d > w / 2 - 1:
        return CLEAR
    if abs(y + 0.5 - h / 2) < 4:
        return (245, 245, 245, 255)
    return (40, 80, 200, 255) if d < w / 2 - 3 else (20, 40, 120, 255)


THINGS = {
    "mira": [("ribbon", ribbon, (64, 40), (240, 360)), ("pencil", pencil, (96, 20), (600, 396))],
    "theo": [("kite", kite, (56, 80), (280, 300)), ("ball", ball, (48, 48), (620, 368))],
}

# Theo's tutorial balloon: its panel's size and place (under the two things, clear of the desk's sign), and
# the places of its Yes and No in the panel.
BALLOON = (400, 140)
BALLOON_AT = (312, 470)
YES_AT = (100, 68)
NO_AT = (244, 68)
OK_AT = (172, 68)
# How long after the kite is found the lessons of the mouse begin.
LESSONS_AFTER = 3
# The kite's balloon, the first thing the tutorial asks Theo to do, writes its words in the bold font.
KITE_FONT = "fnt_list_linked"
# Buttons that stay usable while the balloon is up: its own answers and the two player buttons, so that a
# player may leave the desk without answering.
BALLOON_ALLOWED = ("button_yes", "button_no", "ButtonPlayer1", "ButtonPlayer2")

TEXTS = {
    "twins_tut_ask": "Shall I point out Theo's things?",
    "twins_tut_kite": "His kite hangs by the wall: click it.",
    "twins_tut_release": "Click anywhere to go on.",
    "twins_tut_ok": "Press OK when you are ready.",
    "twins_tut_outside": "Press outside this balloon to close it.",
    "twins_find_ribbon": "Ribbon",
    "twins_find_pencil": "Pencil",
    "twins_find_kite": "Kite",
    "twins_find_ball": "Ball",
}


def balloon(x, y):
    """The tutorial balloon's panel: dark green with a light rim, so that its white text reads."""
    w, h = BALLOON
    if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
        return (220, 210, 170, 255)
    return (24, 60, 48, 255)


def hint(text, answers, hide_on_press_outside=False, font=None):
    buttons = "".join(
        "                        <{0}_button>1</{0}_button>\n"
        "                        <{0}_button_pos><x>{1}</x><y>{2}</y></{0}_button_pos>\n".format(name, at[0], at[1])
        for name, at in answers)
    allowed = "".join("<action>{}</action>".format(name) for name in BALLOON_ALLOWED)
    return ("                    <hint_desc>\n"
            "                        <back_spt>spt_twins_balloon</back_spt>\n"
            "                        <back_positions><x>{}</x><y>{}</y></back_positions>\n"
            "                        <text>{}</text>\n"
            "                        <text_local_pos><x>24</x><y>24</y></text_local_pos>\n"
            "                        <text_width>352</text_width>\n"
            "                        <text_height>24</text_height>\n{}{}{}"
            "                        <allow_disabled size=\"{}\">{}</allow_disabled>\n"
            "                    </hint_desc>\n").format(
                BALLOON_AT[0], BALLOON_AT[1], text,
                "                        <font>{}</font>\n".format(font) if font else "", buttons,
                "                        <hiding_policy>1</hiding_policy>\n" if hide_on_press_outside else "",
                len(BALLOON_ALLOWED), allowed)


def tutorial_script():
    """One block of five steps: half a second in, the question with its Yes and No, which waits for an answer;
    then, while the tutorial is on, the kite's balloon at once, closed when the kite is found; a while later
    the balloon closed by letting the mouse button go; at once the one closed by its OK; at once the one
    closed by a press outside it (it waits for Mira's button, which leaves the desk, otherwise)."""
    return ('<?xml version="1.0" encoding="utf-8"?>\n<hint_behavior>\n    <Blocks size="1">\n        <Block>\n'
            '            <steps size="5">\n'
            "                <step>\n                    <type_action>ET_TIME</type_action>\n"
            "                    <close_type>ET_CHOICE_BTNS</close_type>\n                    <param1>0.5</param1>\n" +
            hint("twins_tut_ask", (("yes", YES_AT), ("no", NO_AT))) + "                </step>\n"
            "                <step>\n                    <type_action>ET_TIME_MOD</type_action>\n"
            "                    <close_type>FIND_OBJ</close_type>\n"
            "                    <param2>twins_kite</param2>\n" +
            hint("twins_tut_kite", (), font=KITE_FONT) + "                </step>\n"
            "                <step>\n                    <type_action>ET_TIME</type_action>\n"
            "                    <close_type>ET_ON_SCREEN_CLICK</close_type>\n"
            "                    <param1>{}</param1>\n".format(LESSONS_AFTER) +
            hint("twins_tut_release", ()) + "                </step>\n"
            "                <step>\n                    <type_action>ET_TIME_MOD</type_action>\n"
            "                    <close_type>ET_OK</close_type>\n" +
            hint("twins_tut_ok", (("ok", OK_AT),)) + "                </step>\n"
            "                <step>\n                    <type_action>ET_TIME_MOD</type_action>\n"
            "                    <close_type>ET_BUTTON_CLICK</close_type>\n"
            "                    <param2>ButtonPlayer1</param2>\n" +
            hint("twins_tut_outside", (), hide_on_press_outside=True) + "                </step>\n"
            "            </steps>\n        </Block>\n    </Blocks>\n</hint_behavior>\n")


def desk_room(owner):
    """A wall with the owner's sign, a wooden desk with two legs, a floor of boards."""
    name, wall, stripe = DESKS[owner]
    font = glyphs.Font()
    cover = font.coverage(name)
    sx0, sy0, sx1, sy1 = SIGN
    left = sx0 + (sx1 - sx0 - font.width(name) * SIGN_SCALE) // 2
    top = sy0 + (sy1 - sy0 - font.height * SIGN_SCALE) // 2

    def pixel(x, y):
        if sx0 <= x < sx1 and sy0 <= y < sy1:
            if x < sx0 + 4 or y < sy0 + 4 or x >= sx1 - 4 or y >= sy1 - 4:
                return (200, 160, 90, 255)
            colour = (70, 45, 28, 255)
            alpha = cover.get(((x - left) // SIGN_SCALE, (y - top) // SIGN_SCALE), 0) if x >= left and y >= top else 0
            return glyphs.blend(colour, (250, 240, 210), alpha) if alpha else colour
        x0, y0, x1, y1 = DESK
        if x0 <= x < x1 and y0 <= y < y1:
            return (110, 70, 40, 255) if y < y0 + 6 else (140, 92, 52, 255)
        for lx0, ly0, lx1, ly1 in LEGS:
            if lx0 <= x < lx1 and ly0 <= y < ly1:
                return (110, 70, 40, 255)
        if y >= 600:
            return (96, 62, 36, 255) if (y - 600) % 42 < 3 else (150, 104, 64, 255)
        return (stripe if x % 64 < 32 else wall) + (255,)
    return pixel


def object_file(name):
    path = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    return found_object("twins_" + name, "twins_find_" + name, "twins_" + name, path)


def scene_layout(owner):
    return scene_layout_of([scene_row("twins_" + name, at) for name, _, _, at in THINGS[owner]])


def desk_game(n, owner, caption, tutorial=False):
    finds = "|".join("twins_{}#1".format(name) for name, _, _, _ in THINGS[owner])
    script = {"hint_path_name": "{}/{}_tutorial.xml".format(DATA_ROOT, owner),
              "hint_path_res": "{}/{}_tutorial.res".format(DATA_ROOT, owner)} if tutorial else {}
    # Each desk is a scene of its own ("alone_game"): neither takes the other's scene when it comes back.
    return game(n, "twins_" + owner, "{}/{}.xml".format(DATA_ROOT, owner), 0, alone_game=1, game_name=caption,
                Backgrounds=["spt_twins_{}_room".format(owner)],
                game_params=["finds:" + finds, "find_count:{}".format(len(THINGS[owner])), "click_score:100"],
                game_behavior=["game"], **script)


def put_second_player():
    """The location's block of the second player: Mira's block with Theo's name, index and start game, so
    that the map, the time and the closing comics are the same whoever plays."""
    path = os.path.join(DEMO, "main.xml")
    text = read(path)
    text = re.sub(r"        <block>\s*<Name>[^<]*</Name>\s*<player_index>1</player_index>.*?</block>\n", "", text,
                  flags=re.S)
    first = re.search(r"        <block>\s*<Name>[^<]*</Name>\s*<player_index>0</player_index>.*?</block>\n", text,
                      re.S).group(0)
    second = re.sub(r"<Name>[^<]*</Name>", "<Name>{}</Name>".format(SECOND_PLAYER), first, count=1)
    second = second.replace("<player_index>0</player_index>", "<player_index>1</player_index>", 1)
    second = re.sub(r"<start_game>-?\d+</start_game>", "<start_game>{}</start_game>".format(THEO_GAME), second)
    at = text.index("    </Players_Desc_Blocks>")
    write(path, recount(text[:at] + second + text[at:], "Players_Desc_Blocks", "block"))


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    sprites = []
    for owner in DESKS:
        write_png(os.path.join(PICTURES, owner + ".png"), 1024, 768, desk_room(owner))
        sprites.append(("spt_twins_{}_room".format(owner), owner + ".png", 1024, 768, None))
        for name, draw, (w, h), _ in THINGS[owner]:
            write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y, d=draw, w=w, h=h: d(x, y, w, h))
            write(os.path.join(OBJECTS, "twins_{}.xml".format(name)), object_file(name))
        write(os.path.join(ROOT, owner + ".xml"), scene_layout(owner))
    write_png(os.path.join(PICTURES, "balloon.png"), BALLOON[0], BALLOON[1], balloon)
    write(os.path.join(ROOT, "theo_tutorial.xml"), tutorial_script())
    write(os.path.join(ROOT, "theo_tutorial.res"),
          "; Theo's tutorial's balloon panel (tools/twinsgen).\n"
          'Texture tex_twins_balloon {{ filename = "{}/Pictures/balloon.png" }}\n'
          "Sprite spt_twins_balloon {{ texture = tex_twins_balloon rect = 0,0,{},{} }}\n".format(DATA_ROOT, *BALLOON))
    put_second_player()
    # Theo's desk comes first in the list of games, Mira's last: the room is entered on hers (the map's spot
    # starts game 0), and her desk, won, plays on as the last game of a room does.
    build({
        "sub": SUB_LOCATION,
        "sprites": (BEGIN, END, DATA_ROOT, sprites),
        "objects": (DATA_ROOT + "/Objects/", ["{}/Objects/twins_{}.xml".format(DATA_ROOT, name)
                                              for owner in DESKS for name, _, _, _ in THINGS[owner]]),
        "texts": ("twins_", TEXTS),
        "player_index": 1,
        "games": [desk_game(THEO_GAME, "theo", DESKS["theo"][0], True), desk_game(MIRA_GAME, "mira", DESKS["mira"][0])],
        # Its place on the map is set by tools/guigen/map_spots_gui.py.
        "spot": (CAPTION, None),
    })


if __name__ == "__main__":
    main()
