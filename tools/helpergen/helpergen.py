#!/usr/bin/env python3
"""Writes the demo's helper room into "data/Data/Maps/Demo/Helper": a small hidden-object scene (a workshop
with five things to find) that offers a picture puzzle beside itself. The scene's record names the puzzle
as its helper game; the right menu's switch button opens it in a mini-game window and the other switch
button goes back. The puzzle's sixteen pieces wait in a strip of two columns that two arrow buttons
scroll, and a help button beside them shows the whole picture in a dialog; every fourth piece put in place finds one of the scene's objects for the player, and every object
the player found puts four pieces in place when the puzzle opens. The workshop's toolbox opens a second
helper in a mini-game window: a match board of gems on locked cells, where the fourth lamp lit by a lock
gone finds one of the scene's objects too. The workshop's notebook opens the notepad (its pages and their
buttons written by tools/morepuzzlegen) in the same window; the notepad never ends, so only the window's close
button puts it away.

A second room, the gem bench (sub-location 66, its spot at (860, 140)), is a smaller scene whose helper game
is that match board: the right menu's gem switch opens it beside the scene and the glass switch goes back.
The bench's jewel case, right of the board's window, opens in that window a game played on its own scene: the
case's lid, closed, which a click opens on the gem inside; the window then closes by itself. The bench's gem
tray opens a match-3 level of the demo's (destroyers under its cells, tools/match3gen) in a window of its own
that holds the whole board.

It draws the pictures, writes the scene's objects, layout and texts, the puzzle's description, the
sub-location and its spot on the location map (sub-location 45, its spot at (936, 384)), and the right
menu's switch, arrow and help buttons with their pictures, and the help's dialog on the play screen. Shared files are edited additively between marker
lines (or by whole entries of this room), so a new run replaces what an earlier run added.

The positions below are what the end-to-end run clicks: keep tests/minigames/helper_room_e2e_test.cpp in
step when they change.

Run from the project root: tools/helpergen/helpergen.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "variantgen"))
from pngfile import write_png  # noqa: E402
from demo_files import read, replace_sprite_block, write  # noqa: E402
from room_builder import build, game, subgame, window  # noqa: E402
from variantgen import bottle, disc, gem, jar, key_shape  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Helper")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Helper"
GUI = os.path.join(DATA, "Gui", "Hiding")
SUB_LOCATION = 45
SPOT = (936, 384)
BEGIN = "; -- helper room (tools/helpergen) --"
END = "; -- end of helper room --"
MENU_BEGIN = "<!-- helper switches (tools/helpergen) -->"
MENU_END = "<!-- end of helper switches -->"
CLEAR = (0, 0, 0, 0)

# The scene's things to find: name, picture, size, where it lies.
THINGS = [
    ("hammer", key_shape((120, 120, 130, 255)), (64, 24), (180, 420)),
    ("oilcan", bottle((60, 120, 60, 255), (220, 200, 60, 255)), (28, 56), (420, 300)),
    ("nut", gem((170, 150, 90, 255), (220, 210, 160, 255)), (36, 36), (620, 460)),
    ("paint_pot", jar((200, 60, 60, 255), (80, 80, 90, 255)), (40, 48), (780, 260)),
    ("washer", disc((150, 160, 170, 255), (220, 230, 240, 255)), (32, 32), (300, 560)),
]

# The puzzle's window (the mini-game window's picture) and the board inside it, relative to the window.
WINDOW = (112, 176)
WINDOW_SIZE = (640, 420)
PIECE = 64
GRID = 4
PICTURE_AT = (40, 48)  # the picture's top-left: piece (row, column) belongs at PICTURE_AT + 64 * (column, row)
LAMPS_AT = (56, 336)   # the first lamp; the others 64 to the right
LAMP = 32
# The strip: its clipping window (offset, size), its two columns' first slots and slot sizes.
CLIP = ((340, 44), (200, 256))
COLUMN_A = ((348, 48), (84, 84))
COLUMN_B = ((444, 48), (84, 84))
MIN_LENGTH = 16
# The right menu (at (920, 560)) carries the switch buttons and the strip's arrows; the switches stand in
# the top row of the play screen's dock of buttons, where tools/guigen/play_screen_gui.py dresses them.
MENU = (920, 560)
SWITCH_AT = (784, 532)
ARROW_UP_AT = (672, 236)
ARROW_DOWN_AT = (672, 376)
# The puzzle's help button, under the arrows, and the dialog it opens: the whole picture on a panel, with a
# button that closes it.
HELP_AT = (672, 456)
HELP_DIALOG = "HelperGame_Help_Dialog"
HELP_DIALOG_AT = (312, 184)
HELP_DIALOG_SIZE = (400, 300)
HELP_PICTURE_AT = (24, 22)  # in the dialog
HELP_BEGIN = "<!-- helper puzzle help (tools/helpergen) -->"
HELP_END = "<!-- end of helper puzzle help -->"

# The match board: its cells, its gems, the cells that start locked (all but the first) and its lamps, inside
# the same window as the puzzle. The toolbox in the scene opens it.
TOOLBOX = ("toolbox", (72, 48), (640, 380))
BOARD_AT = (40, 40)  # the board's corner in the window
BOARD_SIZE = (6, 5)
CELL = 48
GEMS = [((200, 50, 50, 255), (255, 170, 170, 255)), ((50, 90, 200, 255), (170, 200, 255, 255)),
        ((40, 160, 60, 255), (170, 240, 170, 255)), ((220, 180, 40, 255), (255, 240, 170, 255))]
UNLOCKED = [0]
# The notebook in the scene opens the notepad in the same window; the notepad's field is placed inside it.
NOTEBOOK = ("notebook", (56, 40), (120, 250))
NOTEPAD_PATH = "Data/Maps/Demo/MorePuzzles/notepad.xml"

# The gem bench: a scene of its own whose helper game is the match board; its switch sits right of the
# puzzle's, so the two never cover each other when a closing board shows both.
BENCH_SUB_LOCATION = 66
BENCH_SPOT = (860, 140)
BENCH_THINGS = [("nut", (240, 300)), ("washer", (520, 420)), ("hammer", (700, 250))]
MATCH_SWITCH_AT = (844, 532)
# The bench's jewel case (name, size, place), clear of the window and of the things to find, and the case
# seen close in its window: its lid, closed, then open on a gem (name, size, place on the screen, inside the
# window at WINDOW).
CASE = ("case", (64, 40), (830, 150))
CASE_LID = ("case_lid", (160, 112), (352, 300))
# The bench's gem tray (name, size, place), below the case: it opens in the same window a match-3 level of the
# demo's (a board of eight by eight, its chips falling in, a destroyer under every cell; tools/match3gen),
# played there over the bench.
TRAY = ("tray", (64, 40), (840, 440))
TRAY_LEVEL = "Data/Maps/Demo/Match3/tray.xml"
# The level's board stands where a level of its own has it (eight rows of 56 from 288, 120): its window (a
# frame round a clear middle) holds the whole board, so that a click on any of its cells is a click in the
# window, with the close button right of the board.
TRAY_WINDOW = (112, 104)
TRAY_WINDOW_SIZE = (688, 480)
TRAY_CLOSE_AT = (TRAY_WINDOW_SIZE[0] - 48, 8)

sprites = []  # (name, file, width, height, hot spot) in the location's resource script
menu_sprites = []  # the same in the right menu's resource script


def picture(name, width, height, pixel, into=None):
    write_png(os.path.join(PICTURES, name + ".png"), width, height, pixel)
    (sprites if into is None else into).append(("spt_hp_" + name, name + ".png", width, height, None))


# --- pictures ---------------------------------------------------------------------------------------------

def workshop(x, y):
    """A workshop: a pegboard wall over a bench top and a concrete floor."""
    if y >= 600:
        return (128, 126, 120, 255) if ((x // 96) + (y // 96)) % 2 == 0 else (118, 116, 110, 255)
    if 480 <= y < 520:
        return (140, 96, 56, 255)
    if x % 32 in (15, 16) and y % 32 in (15, 16):
        return (110, 90, 60, 255)
    return (196, 168, 120, 255)


def landscape(x, y):
    """The puzzle's picture: a sun over green hills and a red-roofed house."""
    if math.hypot(x - 196, y - 60) < 30:
        return (250, 210, 60, 255)
    hill = 170 + 24 * math.sin(x / 40.0)
    if 60 <= x < 130 and 130 <= y < 190:
        return (230, 220, 200, 255) if not (85 <= x < 105 and 160 <= y < 190) else (110, 70, 40, 255)
    if 50 <= x < 140 and 95 <= y < 130 and abs(x - 95) <= (y - 95) * 45 / 35:
        return (190, 50, 40, 255)
    if y > hill:
        return (70, 150, 60, 255) if (x // 16 + y // 16) % 2 == 0 else (80, 160, 70, 255)
    return (140, 190, 240, 255)


def piece(row, column):
    def pixel(x, y):
        r, g, b, a = landscape(column * PIECE + x, row * PIECE + y)
        if x == 0 or y == 0 or x == PIECE - 1 or y == PIECE - 1:
            return (r // 2, g // 2, b // 2, 255)
        return (r, g, b, a)
    return pixel


def faint(x, y):
    """Under the pieces: the picture's grid in pale lines on a plain ground."""
    if x % PIECE in (0, PIECE - 1) or y % PIECE in (0, PIECE - 1):
        return (150, 140, 120, 255)
    return (228, 220, 200, 255)


def lamp(x, y):
    d = math.hypot(x + 0.5 - LAMP / 2, y + 0.5 - LAMP / 2)
    if d > LAMP / 2 - 1:
        return CLEAR
    return (255, 250, 200, 255) if d < LAMP / 4 else (250, 200, 40, 255)


def window_back(x, y):
    """The puzzle's window: a wooden panel, the picture's frame well, the strip's well and four lamp
    sockets."""
    w, h = WINDOW_SIZE
    if x < 6 or y < 6 or x >= w - 6 or y >= h - 6:
        return (70, 44, 24, 255)
    left, top = CLIP[0]
    if left <= x < left + CLIP[1][0] and top <= y < top + CLIP[1][1]:
        return (60, 52, 44, 255)
    for i in range(4):
        if math.hypot(x + 0.5 - (LAMPS_AT[0] + 64 * i + LAMP / 2), y + 0.5 - (LAMPS_AT[1] + LAMP / 2)) < LAMP / 2:
            return (80, 70, 60, 255)
    return (150, 110, 70, 255) if (y // 12) % 2 == 0 else (142, 104, 66, 255)


def tray_window(x, y):
    """The tray's window: a wooden frame, 6 wide, round a clear middle that shows the board over the bench."""
    w, h = TRAY_WINDOW_SIZE
    if x < 6 or y < 6 or x >= w - 6 or y >= h - 6:
        return (70, 44, 24, 255)
    return CLEAR


def bench(x, y):
    """A jeweller's bench: a green baize top with a wooden rim over a dark floor."""
    if y >= 640:
        return (70, 60, 54, 255) if ((x // 64) + (y // 64)) % 2 == 0 else (62, 54, 48, 255)
    if y < 96 or y >= 600 or x < 48 or x >= 976:
        return (120, 80, 44, 255) if (x + 2 * y) % 24 < 12 else (110, 72, 40, 255)
    return (40, 110, 70, 255) if (x // 4 + y // 4) % 2 == 0 else (44, 116, 74, 255)


def border(x, y):
    """A frame round the picture, 8 wide."""
    size = GRID * PIECE + 16
    if 8 <= x < size - 8 and 8 <= y < size - 8:
        return CLEAR
    return (90, 60, 30, 255) if (x + y) % 6 < 3 else (110, 76, 40, 255)


def icon(shape, look):
    """A 40 x 40 button: a rounded square in the look's colour with a shape drawn on it."""
    ground = {"normal": (70, 90, 130, 255), "hover": (100, 130, 180, 255), "disabled": (120, 120, 120, 255)}[look]
    ink = (240, 240, 230, 255) if look != "disabled" else (170, 170, 170, 255)

    def pixel(x, y):
        if (x < 3 or x >= 37) and (y < 3 or y >= 37):
            return CLEAR
        return ink if shape(x - 20 + 0.5, y - 20 + 0.5) else ground
    return pixel


def gem_sign(u, v):
    """A cut gem: a diamond."""
    return abs(u) + abs(v) <= 12


def arrow_up(u, v):
    return -10 <= v <= 8 and abs(u) <= (v + 10) * 0.7


def arrow_down(u, v):
    return arrow_up(u, -v)


def puzzle_sign(u, v):
    """Four small squares: a picture puzzle."""
    return 4 <= abs(u) <= 12 and 4 <= abs(v) <= 12


def glass_sign(u, v):
    """A magnifying glass: a ring and a handle."""
    d = math.hypot(u + 3, v + 3)
    return 6 <= d <= 10 or (abs(u - v) < 3 and 4 <= u <= 13)


def toolbox(x, y, w, h):
    """A red toolbox with a dark handle on its lid."""
    if y < 12:
        return (40, 40, 40, 255) if w // 3 <= x < 2 * w // 3 and (y < 4 or x < w // 3 + 4 or x >= 2 * w // 3 - 4) \
            else CLEAR
    if y in (24, 25):
        return (120, 30, 30, 255)
    return (190, 50, 40, 255)


def notebook(x, y, w, h):
    """A closed notebook: a blue cover with a spine and a white page edge."""
    if x < 6:
        return (30, 40, 90, 255)
    if y >= h - 4:
        return (240, 236, 220, 255)
    return (60, 80, 160, 255)


def case(x, y, w, h):
    """A small jewel case on the bench: a dark red box with a lighter lid and a brass clasp."""
    if abs(x + 0.5 - w / 2) < 5 and 10 <= y < 20:
        return (220, 180, 60, 255)
    if x < 2 or y < 2 or x >= w - 2 or y >= h - 2 or y in (14, 15):
        return (60, 20, 24, 255)
    return (170, 50, 60, 255) if y < 14 else (130, 36, 46, 255)


def tray(x, y, w, h):
    """A shallow wooden tray on the bench with three gems in a row."""
    for k, (colour, light) in enumerate(GEMS[:3]):
        d = math.hypot(x + 0.5 - (12 + 20 * k), y + 0.5 - h / 2)
        if d < 7:
            return light if d < 2.5 else colour
    if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
        return (90, 60, 30, 255)
    return (150, 110, 70, 255)


def case_opened(x, y, w, h):
    """The jewel case on the bench once its window has closed: the lid stands open behind the red gem."""
    if y < 14:
        return (110, 30, 40, 255) if 2 <= x < w - 2 else (60, 20, 24, 255)
    if math.hypot(x + 0.5 - w / 2, y + 0.5 - 26) < 8:
        return (210, 30, 40, 255)
    if x < 2 or y >= h - 2 or x >= w - 2:
        return (60, 20, 24, 255)
    return (40, 50, 140, 255)


def case_lid(opened):
    """The case seen close: shut, its lid with a brass clasp and two hinges; open, the lid stands up behind
    a blue velvet tray with a red gem on it."""
    w, h = CASE_LID[1]

    def pixel(x, y):
        if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
            return (60, 20, 24, 255)
        if not opened:
            if abs(x + 0.5 - w / 2) < 10 and h // 2 - 10 <= y < h // 2 + 10:
                return (220, 180, 60, 255)
            if y < 10 and (20 <= x < 36 or w - 36 <= x < w - 20):
                return (200, 160, 50, 255)
            return (176, 54, 62, 255) if (x // 8) % 2 == 0 else (156, 44, 54, 255)
        if y < h // 3:
            return (110, 30, 40, 255)
        if math.hypot(x + 0.5 - w / 2, y + 0.5 - 2 * h / 3) < 18:
            return (255, 200, 200, 255) if math.hypot(x + 0.5 - w / 2 + 6, y + 0.5 - 2 * h / 3 + 6) < 6 \
                else (210, 30, 40, 255)
        return (40, 50, 140, 255) if (x // 6 + y // 6) % 2 == 0 else (34, 42, 120, 255)
    return pixel


def gem_chip(colour, light):
    """A round gem inside a cell, with a light spot."""
    def pixel(x, y):
        d = math.hypot(x + 0.5 - CELL / 2, y + 0.5 - CELL / 2)
        if d > CELL / 2 - 6:
            return CLEAR
        return light if math.hypot(x + 0.5 - CELL / 2 + 6, y + 0.5 - CELL / 2 + 6) < 6 else colour
    return pixel


# The match board's help picture: gems by kind (indices into GEMS) on cells of MATCH_HELP_CELL, the middle row
# a run of three.
MATCH_HELP = [[0, 1, 2, 3], [1, 1, 1, 2], [2, 3, 0, 1]]
MATCH_HELP_CELL = 40


def match_help(x, y):
    column, cx = divmod(x, MATCH_HELP_CELL)
    row, cy = divmod(y, MATCH_HELP_CELL)
    if cx in (0, MATCH_HELP_CELL - 1) or cy in (0, MATCH_HELP_CELL - 1):
        return (120, 90, 60, 255)
    colour, light = GEMS[MATCH_HELP[row][column]]
    middle = MATCH_HELP_CELL / 2
    if math.hypot(cx + 0.5 - middle, cy + 0.5 - middle) > middle - 5:
        return (200, 176, 140, 255)
    return light if math.hypot(cx + 0.5 - middle + 5, cy + 0.5 - middle + 5) < 5 else colour


def cell_ground(x, y):
    edge = x in (0, CELL - 1) or y in (0, CELL - 1)
    return (120, 90, 60, 255) if edge else (200, 176, 140, 255)


def cell_locked(x, y):
    """A cell behind bars."""
    edge = x in (0, CELL - 1) or y in (0, CELL - 1)
    if edge or x % 12 in (5, 6) or y in (8, 9, 38, 39):
        return (70, 70, 80, 255)
    return (150, 140, 130, 255)


# --- the scene ----------------------------------------------------------------------------------------------

def object_file(name, size):
    picture_path = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    return ("<Object>\n    <name>hp_{n}</name>\n    <name_desc>hp_find_{n}</name_desc>\n    <type>hp_{n}</type>\n"
            "    <states>\n        <state>\n            <sprite>{p}</sprite>\n        </state>\n    </states>\n"
            "    <sprite>{p}</sprite>\n    <layer>4</layer>\n    <decor>0</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(n=name, p=picture_path)


def case_file():
    """The jewel case on the bench: its click opens the case's window; once that game is done it stands
    open."""
    name = CASE[0]
    shut = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    opened = "{}/Pictures/{}_open.png".format(DATA_ROOT, name)
    return ("<Object>\n    <name>hp_{n}</name>\n    <name_desc>hp_find_{n}</name_desc>\n    <type>hp_{n}</type>\n"
            "    <states>\n        <state>\n            <sprite>{s}</sprite>\n        </state>\n"
            "        <state>\n            <sprite>{o}</sprite>\n        </state>\n    </states>\n"
            "    <sprite>{s}</sprite>\n    <layer>4</layer>\n    <decor>1</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(n=name, s=shut, o=opened)


def lid_file():
    """The case's lid in its window: shut, a click opens it (its last state) at once, without the states'
    cross-fade, so that the open case goes with its window as that fades out."""
    name = CASE_LID[0]
    shut = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    opened = "{}/Pictures/{}_open.png".format(DATA_ROOT, name)
    return ("<Object>\n    <name>hp_{n}</name>\n    <name_desc>hp_find_{n}</name_desc>\n    <type>hp_{n}</type>\n"
            "    <states>\n        <state>\n            <sprite>{s}</sprite>\n            <mode>Click</mode>\n"
            "            <sound_fx>button_click</sound_fx>\n            <fast_iterate>1</fast_iterate>\n"
            "        </state>\n"
            "        <state>\n            <sprite>{o}</sprite>\n            <fast_iterate>1</fast_iterate>\n"
            "        </state>\n    </states>\n"
            "    <sprite>{s}</sprite>\n    <layer>4</layer>\n    <decor>1</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(n=name, s=shut, o=opened)


def scene_layout(placed, rect=(0, 0, 1024, 768)):
    rows = "".join(
        "                <object><name>hp_{}</name><position><x>{}</x><y>{}</y></position><rotation>0</rotation>"
        "<hide>0</hide><type>0</type></object>\n".format(name, at[0], at[1]) for name, at in placed)
    return ('<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n            <index>1</index>\n'
            "            <rect><left>{}</left><top>{}</top><right>{}</right><bottom>{}</bottom></rect>\n"
            "            <objects size=\"{}\">\n{}            </objects>\n        </field>\n    </fields>\n"
            "</Scene>\n").format(*rect, len(placed), rows)


def element(states, at, mutex, need=None):
    text = "        <Sprite>\n"
    text += "            <States size=\"{}\">{}</States>\n".format(
        len(states), "".join("<action>{}</action>".format(s) for s in states))
    text += "            <mutex>{}</mutex>\n".format(mutex)
    text += "            <position><x>{}</x><y>{}</y></position>\n".format(*at)
    if need is not None:
        text += "            <need_position><x>{}</x><y>{}</y></need_position>\n".format(*need)
        text += "            <min_length>{}</min_length>\n".format(MIN_LENGTH)
    return text + "        </Sprite>\n"


def puzzle():
    entries = [element(["spt_hp_faint"], PICTURE_AT, 42)]
    for row in range(GRID):
        for column in range(GRID):
            place = (PICTURE_AT[0] + PIECE * column, PICTURE_AT[1] + PIECE * row)
            # The pieces start on the strip's ground; the puzzle deals them into its slots when it opens.
            entries.append(element(["spt_hp_piece_{}_{}".format(row, column)], CLIP[0], 0, place))
    for i in range(4):
        entries.append(element(["spt_hp_lamp"], (LAMPS_AT[0] + 64 * i, LAMPS_AT[1]), i + 1))
    points = [CLIP[0], CLIP[1], COLUMN_A[0], COLUMN_A[1], COLUMN_B[0], COLUMN_B[1]]
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>0</x><y>0</y></position></field_data></Puzzle>\n"
            "    <border_spt>spt_hp_border</border_spt>\n"
            "    <border_local_position><x>{bx}</x><y>{by}</y></border_local_position>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "    <points size=\"{p}\">{points}</points>\n"
            "</TWordsDesc>\n").format(
                bx=PICTURE_AT[0] - 8, by=PICTURE_AT[1] - 8, n=len(entries), entries="".join(entries), p=len(points),
                points="".join("<point><x>{}</x><y>{}</y></point>".format(*p) for p in points))


def match_board():
    """The match board's description: four gems, the lock element (its pictures by lock level), four lamps
    in the window's sockets, the board's size and the cells that start locked."""
    entries = [element(["spt_hp_gem{}".format(k)], (0, 0), 1) for k in range(len(GEMS))]
    entries.append(element(["spt_hp_cell", "spt_hp_locked"], (0, 0), 2))
    entries += [element(["spt_hp_lamp"], (LAMPS_AT[0] + 64 * i, LAMPS_AT[1]), 3) for i in range(4)]
    cells = BOARD_SIZE[0] * BOARD_SIZE[1]
    locks = " ".join("0" if i in UNLOCKED else "1" for i in range(cells)) + " "
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>0</x><y>0</y></position></field_data></Puzzle>\n"
            "    <border_local_position><x>{bx}</x><y>{by}</y></border_local_position>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "    <matrix_fill>{locks}</matrix_fill>\n"
            "    <width>{w}</width>\n    <height>{h}</height>\n"
            "    <width_segment>{c}</width_segment>\n    <height_segment>{c}</height_segment>\n"
            "</TWordsDesc>\n").format(bx=BOARD_AT[0], by=BOARD_AT[1], n=len(entries), entries="".join(entries),
                                       locks=locks, w=BOARD_SIZE[0], h=BOARD_SIZE[1], c=CELL)


def helper_window(name):
    """The window a game of the workshop or the bench opens in, right of the room's picture."""
    return window(name, "spt_hp_window", WINDOW, (WINDOW_SIZE[0] - 40, 8))


def sub_game(n, name, path, caption, game_type):
    """A game that opens only beside the scene, in the window."""
    return game(n, name, path, game_type, sub_game=1, game_name=caption)


def scene_game(name, path, back, things, subgames):
    """The room's scene, whose helper is its game 1, the board beside it."""
    return game(0, name, path, 0, level_time=900, Backgrounds=[back],
                game_params=["finds:" + "|".join("hp_{}#1".format(thing) for thing in things),
                             "find_count:{}".format(len(things)), "click_score:100"],
                game_behavior=["global_map", "game"], helper_game_number=1, subgames=subgames)


def rooms():
    """The workshop and the gem bench. Each lists its scene after the games that open only beside it: a room
    counts as finished when its saved current game is the last one of its list, and the scene is the game a
    win of the room leaves current."""
    names = [name for name, _, _, _ in THINGS] + [TOOLBOX[0], NOTEBOOK[0], CASE[0], CASE_LID[0], TRAY[0]]
    workshop = [
        sub_game(1, "helper_puzzle", DATA_ROOT + "/puzzle.xml", "The workshop's picture", 64),
        sub_game(2, "helper_match", DATA_ROOT + "/match.xml", "The workshop's toolbox", 65),
        sub_game(3, "helper_notepad", NOTEPAD_PATH, "The workshop's notebook", 29),
        scene_game("helper_scene", DATA_ROOT + "/scene.xml", "spt_hp_workshop", [name for name, _, _, _ in THINGS],
                   [subgame(1, in_window=helper_window("helper_window")),
                    subgame(2, clk_object="hp_" + TOOLBOX[0], in_window=helper_window("helper_match_window")),
                    subgame(3, clk_object="hp_" + NOTEBOOK[0], in_window=helper_window("helper_notepad_window"))])]
    # The gem bench lists its helper board before the scene, as the workshop does.
    bench = [
        sub_game(1, "bench_match", DATA_ROOT + "/match.xml", "The bench's gems", 65),
        sub_game(3, "bench_tray", TRAY_LEVEL, "The bench's gem tray", 14),
        sub_game(2, "bench_case", DATA_ROOT + "/case.xml", "The bench's jewel case", 18),
        scene_game("bench_scene", DATA_ROOT + "/bench.xml", "spt_hp_bench", [name for name, _ in BENCH_THINGS],
                   [subgame(1, in_window=helper_window("bench_match_window")),
                    subgame(2, clk_object="hp_" + CASE[0], in_window=helper_window("bench_case_window")),
                    subgame(3, clk_object="hp_" + TRAY[0],
                            in_window=window("bench_tray_window", "spt_hp_tray_window", TRAY_WINDOW, TRAY_CLOSE_AT))])]
    return [{"sub": SUB_LOCATION, "objects": (DATA_ROOT + "/Objects/",
                                              ["{}/Objects/hp_{}.xml".format(DATA_ROOT, name) for name in names]),
             "texts": ("hp_", {"hp_find_" + name: name.replace("_", " ").capitalize() for name in names}),
             "games": workshop, "spot": ("Workshop", SPOT)},
            {"sub": BENCH_SUB_LOCATION, "games": bench, "spot": ("Gem bench", BENCH_SPOT)}]


def button(name, sprite, at):
    x, y = at[0] - MENU[0], at[1] - MENU[1]
    looks = "".join("<spt>spt_hp_{}_{}</spt>".format(sprite, look)
                    for look in ("normal", "hover", "normal", "hover", "disabled"))
    # The size comes before the pictures: each picture is cut to the button's size as it is read.
    return ("        <ctrl><name>{}</name><type>Button</type><pos x=\"{}\" y=\"{}\"/><width>40</width>"
            "<height>40</height><sprites>{}</sprites><visible>0</visible></ctrl>\n").format(name, x, y, looks)


def update_right_menu():
    path = os.path.join(GUI, "right_menu.xml")
    text = read(path)
    if MENU_BEGIN in text:
        start = text.rindex("\n", 0, text.index(MENU_BEGIN)) + 1
        end = text.index("\n", text.index(MENU_END)) + 1
        text = text[:start] + text[end:]
    block = ("        " + MENU_BEGIN + "\n" +
             button("ButtonSwitchToHelperGame", "puzzle", SWITCH_AT) +
             button("ButtonSwitchToHelperMatch3", "gem", MATCH_SWITCH_AT) +
             button("ButtonSwitchToHiddenGame", "glass", SWITCH_AT) +
             button("ButtonHelperHiddenArrowUp", "up", ARROW_UP_AT) +
             button("ButtonHelperHiddenArrowDown", "down", ARROW_DOWN_AT) +
             button("ButtonHelperGameHelp", "puzzle", HELP_AT) +
             "        " + MENU_END + "\n")
    at = text.rindex("\n", 0, text.index("    </ctrls>")) + 1
    write(path, text[:at] + block + text[at:])
    for sign, shape in (("puzzle", puzzle_sign), ("gem", gem_sign), ("glass", glass_sign), ("up", arrow_up),
                        ("down", arrow_down)):
        for look in ("normal", "hover", "disabled"):
            picture("{}_{}".format(sign, look), 40, 40, icon(shape, look), menu_sprites)
    # The whole picture that the help shows, under the name the puzzle looks for in its dialog's resources.
    size = GRID * PIECE
    write_png(os.path.join(PICTURES, "help_picture.png"), size, size, landscape)
    menu_sprites.append(("spt_puzzle", "help_picture.png", size, size, None))
    # The ground it is centred on (the help measures the place by this picture's size).
    picture("help_ground", size, size, faint, menu_sprites)
    # The match board's help, centred on the same ground: a small board with a row of three like gems, under
    # the name the board looks for in the dialog's resources.
    w, h = MATCH_HELP_CELL * len(MATCH_HELP[0]), MATCH_HELP_CELL * len(MATCH_HELP)
    write_png(os.path.join(PICTURES, "match_help.png"), w, h, match_help)
    menu_sprites.append(("spt_match3", "match_help.png", w, h, None))
    replace_sprite_block(os.path.join(GUI, "hiding.res"), BEGIN, END, DATA_ROOT, menu_sprites)


def update_help_dialog():
    """The puzzle's help dialog on the play screen: a panel, the picture's pale ground that the puzzle centres
    the picture on, and the button that closes it, right of the picture."""
    w, h = HELP_DIALOG_SIZE
    size = GRID * PIECE
    buttons = "".join("<spt>spt_hud_ok_{}</spt>".format(look)
                      for look in ("normal", "hover", "pressed", "hover_pressed", "disabled"))
    write(os.path.join(GUI, "helper_help_dialog.xml"), """<?xml version="1.0" encoding="utf-8"?>
<gui name="helper_help_dialog">
    <Resources>Data/Gui/Hiding/hiding.res</Resources>
    <pos x="0" y="0"/>
    <ctrls>
        <ctrl><name>panel</name><type>BackGround</type><pos x="0" y="0"/><sprites><spt>spt_dialog_back</spt></sprites><width>{w}</width><height>{h}</height></ctrl>
        <ctrl><name>MainBackGround</name><type>BackGround</type><pos x="{px}" y="{py}"/><sprites><spt>spt_hp_help_ground</spt></sprites><width>{size}</width><height>{size}</height></ctrl>
        <ctrl><name>MainImage</name><type>BackGround</type><pos x="{px}" y="{py}"/><width>{size}</width><height>{size}</height></ctrl>
        <ctrl><name>button_ok</name><id>1</id><type>Button</type><pos x="{bx}" y="{by}"/><sprites>{buttons}</sprites><width>40</width><height>40</height></ctrl>
    </ctrls>
</gui>
""".format(w=w, h=h, px=HELP_PICTURE_AT[0], py=HELP_PICTURE_AT[1], size=size, bx=w - 80, by=h - 56,
           buttons=buttons))
    path = os.path.join(GUI, "main.xml")
    text = read(path)
    if HELP_BEGIN in text:
        start = text.rindex("\n", 0, text.index(HELP_BEGIN)) + 1
        end = text.index("\n", text.index(HELP_END)) + 1
        text = text[:start] + text[end:]
    block = ("        " + HELP_BEGIN + "\n"
             "        <ctrl><name>{}</name><class_name>CXDialog</class_name><type>Dialog</type><pos x=\"{}\" "
             "y=\"{}\"/><width>{}</width><height>{}</height><visible>0</visible><ok_id>1</ok_id>"
             "<ext_path>Data/Gui/Hiding/helper_help_dialog.xml</ext_path></ctrl>\n".format(
                 HELP_DIALOG, HELP_DIALOG_AT[0], HELP_DIALOG_AT[1], w, h) +
             "        " + HELP_END + "\n")
    at = text.rindex("\n", 0, text.rindex("    </ctrls>")) + 1
    write(path, text[:at] + block + text[at:])


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    picture("workshop", 1024, 768, workshop)
    for name, draw, (w, h), _ in THINGS:
        write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y, d=draw, w=w, h=h: d(x, y, w, h))
        write(os.path.join(OBJECTS, "hp_{}.xml".format(name)), object_file(name, (w, h)))
    name, (w, h), _ = TOOLBOX
    write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y: toolbox(x, y, w, h))
    write(os.path.join(OBJECTS, "hp_{}.xml".format(name)), object_file(name, (w, h)))
    name, (w, h), _ = NOTEBOOK
    write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y: notebook(x, y, w, h))
    write(os.path.join(OBJECTS, "hp_{}.xml".format(name)), object_file(name, (w, h)))
    write(os.path.join(ROOT, "scene.xml"), scene_layout(
        [(name, at) for name, _, _, at in THINGS] + [(TOOLBOX[0], TOOLBOX[2]), (NOTEBOOK[0], NOTEBOOK[2])]))
    picture("bench", 1024, 768, bench)
    write(os.path.join(ROOT, "bench.xml"), scene_layout(BENCH_THINGS + [(CASE[0], CASE[2]), (TRAY[0], TRAY[2])]))
    name, (w, h), _ = TRAY
    write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y: tray(x, y, w, h))
    write(os.path.join(OBJECTS, "hp_{}.xml".format(name)), object_file(name, (w, h)))
    name, (w, h), _ = CASE
    write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y: case(x, y, w, h))
    write_png(os.path.join(PICTURES, name + "_open.png"), w, h, lambda x, y: case_opened(x, y, w, h))
    write(os.path.join(OBJECTS, "hp_{}.xml".format(name)), case_file())
    name, (w, h), _ = CASE_LID
    write_png(os.path.join(PICTURES, name + ".png"), w, h, case_lid(False))
    write_png(os.path.join(PICTURES, name + "_open.png"), w, h, case_lid(True))
    write(os.path.join(OBJECTS, "hp_{}.xml".format(name)), lid_file())
    # The case's own scene covers its window.
    write(os.path.join(ROOT, "case.xml"), scene_layout(
        [(name, CASE_LID[2])], (WINDOW[0], WINDOW[1], WINDOW[0] + WINDOW_SIZE[0], WINDOW[1] + WINDOW_SIZE[1])))
    picture("window", WINDOW_SIZE[0], WINDOW_SIZE[1], window_back)
    picture("tray_window", TRAY_WINDOW_SIZE[0], TRAY_WINDOW_SIZE[1], tray_window)
    picture("faint", GRID * PIECE, GRID * PIECE, faint)
    picture("border", GRID * PIECE + 16, GRID * PIECE + 16, border)
    picture("lamp", LAMP, LAMP, lamp)
    for row in range(GRID):
        for column in range(GRID):
            picture("piece_{}_{}".format(row, column), PIECE, PIECE, piece(row, column))
    write(os.path.join(ROOT, "puzzle.xml"), puzzle())
    for k, (colour, light) in enumerate(GEMS):
        picture("gem{}".format(k), CELL, CELL, gem_chip(colour, light))
    picture("cell", CELL, CELL, cell_ground)
    picture("locked", CELL, CELL, cell_locked)
    write(os.path.join(ROOT, "match.xml"), match_board())
    replace_sprite_block(os.path.join(DEMO, "location.res"), BEGIN, END, DATA_ROOT, sprites)
    for room in rooms():
        build(room)
    update_right_menu()
    update_help_dialog()


if __name__ == "__main__":
    main()
