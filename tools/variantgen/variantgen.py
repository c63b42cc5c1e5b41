#!/usr/bin/env python3
"""Writes the demo location's variant rooms into "data/Data/Maps/Demo/Variants": one small room per kind of
hidden-object scene (collect-all, coincidence, lantern, silhouette, spot-the-difference, pairs, glass and
magnifier), each with its
picture, its objects' pictures and descriptions and its one- or two-field layout. Each room is a
sub-location of its own with a spot of its own on the location map, down the map's left edge.

The shared files are edited additively: the rooms' sub-locations go in front of the attic's in
"main.xml" (the attic stays the location's last sub-location, so finishing it still ends the location),
their spots and texts are added to the map and the location's texts, and the pictures are listed in the
resource scripts between marker lines that a new run replaces. The silhouettes are drawn from the
objects' click masks (every pixel the mask takes, in one flat colour); the dark room's lantern is a black
picture with a clear disc in its middle; the difference room's two halves are one picture drawn twice.

Run from the project root: tools/variantgen/variantgen.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import add_ctrls_once, add_line_once, drop_lines, read, write  # noqa: E402
import room_builder  # noqa: E402
from room_builder import game  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Variants")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Variants"
BEGIN = "; -- variant rooms (tools/variantgen) --"
END = "; -- end of variant rooms --"

# The rooms' spots: 64 x 64 pictures down the map's left edge, clear of the attic's spot and of the
# map's menu button at the bottom left.
SPOT = 64
SPOT_X = 24
SPOT_Y0, SPOT_STEP = 80, 76

CLEAR = (0, 0, 0, 0)


# --- object pictures --------------------------------------------------------------------------------------

def disc(colour, light):
    def pixel(x, y, w, h):
        r = min(w, h) / 2 - 1
        d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
        if d > r:
            return CLEAR
        if math.hypot(x + 0.5 - w * 0.38, y + 0.5 - h * 0.35) < r * 0.3:
            return light
        return colour
    return pixel


def block(colour, edge):
    def pixel(x, y, w, h):
        if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
            return CLEAR
        if x < 6 or y < 6 or x >= w - 6 or y >= h - 6:
            return edge
        return colour
    return pixel


def gem(colour, light):
    def pixel(x, y, w, h):
        dx, dy = abs(x + 0.5 - w / 2) / (w / 2), abs(y + 0.5 - h / 2) / (h / 2)
        if dx + dy > 0.95:
            return CLEAR
        return light if dx + dy < 0.35 else colour
    return pixel


def leaf(colour, vein):
    def pixel(x, y, w, h):
        u, v = (x + 0.5 - w / 2) / (w / 2), (y + 0.5 - h / 2) / (h / 2 * 0.45)
        if u * u + v * v > 0.95:
            return CLEAR
        return vein if abs(v) < 0.12 else colour
    return pixel


def wedge(colour, holes):
    def pixel(x, y, w, h):
        # A wedge of cheese: its top slopes down to the right; a few round holes.
        if y >= h - 2 or x < 2 or x >= w - 2 or y < 4 + (w - x) * 0.4:
            return CLEAR
        for cx, cy in ((0.3, 0.7), (0.6, 0.55), (0.75, 0.85)):
            if math.hypot(x - cx * w, y - cy * h) < w * 0.06:
                return holes
        return colour
    return pixel


def bottle(colour, label):
    def pixel(x, y, w, h):
        cx = w / 2
        if y < h * 0.3:
            return colour if abs(x + 0.5 - cx) < w * 0.12 and y >= 2 else CLEAR
        if abs(x + 0.5 - cx) < w * 0.34 and y < h - 2:
            return label if h * 0.5 <= y < h * 0.7 else colour
        return CLEAR
    return pixel


def jar(colour, lid):
    def pixel(x, y, w, h):
        if 3 <= x < w - 3 and 2 <= y < 10:
            return lid
        if 5 <= x < w - 5 and 10 <= y < h - 2:
            return colour
        return CLEAR
    return pixel


def duck(colour, beak):
    def pixel(x, y, w, h):
        if math.hypot(x - w * 0.7, y - h * 0.3) < h * 0.18:  # the head
            return colour
        if w * 0.85 <= x < w - 1 and h * 0.26 <= y < h * 0.36:  # the beak
            return beak
        if ((x - w * 0.45) / (w * 0.42)) ** 2 + ((y - h * 0.68) / (h * 0.28)) ** 2 <= 1:  # the body
            return colour
        return CLEAR
    return pixel


def flower(petal, middle):
    def pixel(x, y, w, h):
        cx, cy = w / 2, h * 0.4
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d < w * 0.12:
            return middle
        a = math.atan2(y + 0.5 - cy, x + 0.5 - cx)
        if d < w * (0.25 + 0.15 * abs(math.cos(2.5 * a))):
            return petal
        if abs(x + 0.5 - cx) < 2 and cy < y < h - 2:
            return (60, 130, 50, 255)
        return CLEAR
    return pixel


def bird(colour, wing):
    def pixel(x, y, w, h):
        if ((x - w * 0.45) / (w * 0.4)) ** 2 + ((y - h * 0.55) / (h * 0.3)) ** 2 <= 1:
            return wing if y < h * 0.55 and x < w * 0.6 else colour
        if math.hypot(x - w * 0.8, y - h * 0.35) < h * 0.16:
            return colour
        if w * 0.9 <= x < w and h * 0.32 <= y < h * 0.4:
            return (230, 160, 40, 255)
        return CLEAR
    return pixel


def key_shape(colour):
    def pixel(x, y, w, h):
        d = math.hypot(x - h / 2, y - h / 2)
        if h * 0.2 <= d <= h * 0.45:
            return colour
        if h * 0.8 <= x < w - 2 and h * 0.42 <= y < h * 0.58:
            return colour
        if (w - 12 <= x < w - 8 or w - 6 <= x < w - 2) and h * 0.58 <= y < h * 0.85:
            return colour
        return CLEAR
    return pixel


# --- rooms ------------------------------------------------------------------------------------------------

def stripes(a, b, width):
    return lambda x, y: a if (x // width) % 2 == 0 else b


def pantry(x, y):
    """Shelves of a pantry: three boards on a plastered wall over a tiled floor."""
    if y >= 560:
        return (150, 120, 90, 255) if ((x // 64) + (y // 64)) % 2 == 0 else (170, 140, 104, 255)
    for top in (180, 330, 480):
        if 60 <= x < 860 and top <= y < top + 14:
            return (120, 80, 48, 255)
    return (214, 200, 170, 255) if (x // 48 + y // 48) % 2 == 0 else (208, 194, 164, 255)


def study(x, y):
    """A study: panelled wall, a desk top, a carpet."""
    if y >= 540:
        return (120, 40, 44, 255) if (x // 40) % 3 else (140, 56, 56, 255)
    if 120 <= x < 780 and 400 <= y < 430:
        return (96, 60, 36, 255)
    if (x % 160) < 4 or (y % 180) < 4:
        return (70, 50, 34, 255)
    return (110, 82, 56, 255)


def cellar(x, y):
    """A cellar of grey stone arches over a flagged floor; the lantern's darkness lies over it."""
    arch = (x % 256 - 128) ** 2 / 128.0 ** 2 + (y - 300) ** 2 / 260.0 ** 2
    if y < 300 and arch > 1.0:
        return (70, 64, 72, 255)
    if y >= 560:
        return (120, 104, 90, 255) if (x // 32 + y // 32) % 2 == 0 else (104, 90, 80, 255)
    return (150, 140, 150, 255) if (x // 40 + y // 24) % 2 == 0 else (136, 126, 138, 255)


def toyroom(x, y):
    """A toy room: pale blue wall with a border of stars, a green rug."""
    if y >= 520:
        return (110, 170, 110, 255) if 80 <= x < 880 and y < 700 else (190, 160, 120, 255)
    if 80 <= y < 100 and (x // 20) % 2 == 0:
        return (240, 220, 120, 255)
    return (170, 200, 230, 255)


# The difference pictures: two fields of 480 x 480, side by side; the right one holds the point (700, 10)
# the game uses to know its right-hand picture.
DIFF_W = 480
DIFF_LEFT = (24, 8)
DIFF_RIGHT = (520, 8)


def garden_half(x, y):
    """One half of the difference room: a house and a tree on a lawn under the sky."""
    if 300 <= x < 420 and 180 <= y < 320:
        if 340 <= x < 372 and 250 <= y < 320:
            return (90, 60, 40, 255)
        return (220, 200, 170, 255)
    if 290 <= x < 430 and 120 <= y < 180 and abs(x - 360) <= (y - 120) * 70 / 60:
        return (170, 60, 40, 255)
    if 70 <= x < 86 and 200 <= y < 330:
        return (110, 80, 50, 255)
    if math.hypot(x - 78, y - 170) < 60:
        return (60, 140, 60, 255)
    if y < 260:
        return (150, 200, 240, 255)
    return (110, 180, 90, 255) if ((x + y) // 30) % 2 == 0 else (100, 170, 84, 255)


def parlour(x, y):
    """A parlour: striped wallpaper above a wainscot, a patterned rug on the boards."""
    if y >= 560:
        if 120 <= x < 900 and 580 <= y < 740:
            return (150, 60, 70, 255) if ((x - 120) // 26 + (y - 580) // 26) % 2 == 0 else (170, 90, 60, 255)
        return (130, 96, 64, 255) if (y // 20) % 2 == 0 else (120, 88, 58, 255)
    if y >= 470:
        return (96, 110, 80, 255) if (x % 120) >= 4 else (70, 80, 60, 255)
    return (226, 214, 190, 255) if (x // 32) % 2 == 0 else (214, 200, 178, 255)


def conservatory(x, y):
    """A conservatory: panes of pale green glass in white frames over a tiled floor."""
    if y >= 560:
        return (200, 200, 196, 255) if ((x // 48) + (y // 48)) % 2 == 0 else (90, 100, 96, 255)
    if x % 128 < 6 or y % 112 < 6:
        return (240, 240, 236, 255)
    return (150, 196, 170, 255) if (x + y) % 64 < 40 else (170, 210, 186, 255)


# The map room's wall is striped finely (16 pixels a period) so that the magnifier's enlarged view shows
# stripes twice as wide as the wall around it.
STRIPE = 16


def map_room(x, y):
    """A map room: a finely striped wall above a plank floor."""
    if y >= 560:
        return (120, 84, 50, 255) if (y // 24) % 2 == 0 else (108, 76, 46, 255)
    return (46, 84, 64, 255) if x % STRIPE < STRIPE // 2 else (232, 222, 192, 255)


# The map room's description picture: its compass, sextant and scroll side by side on a parchment band.
DESC_W, DESC_H = 168, 48


def map_room_things(x, y):
    if x < 2 or y < 2 or x >= DESC_W - 2 or y >= DESC_H - 2:
        return (110, 80, 44, 255)
    things = [(8, disc((200, 170, 60, 255), (250, 240, 200, 255))),
              (64, gem((160, 120, 50, 255), (230, 200, 120, 255))),
              (120, block((240, 230, 200, 255), (170, 140, 90, 255)))]
    for left, draw in things:
        if left <= x < left + 40 and 4 <= y < 44:
            colour = draw(x - left, y - 4, 40, 40)
            if colour[3]:
                return colour
    return (226, 210, 170, 255)


def differences(x, y):
    for left, top in (DIFF_LEFT, DIFF_RIGHT):
        if left <= x < left + DIFF_W and top <= y < top + DIFF_W:
            return garden_half(x - left, y - top)
    return (60, 50, 40, 255)


# The pair room's eight things, and sixteen places on a 4 x 4 grid, shuffled so twins stand apart.
PAIR_THINGS = [
    ("thimble", jar((200, 200, 210, 255), (150, 150, 160, 255)), (32, 36)),
    ("spool", block((200, 60, 60, 255), (240, 220, 180, 255)), (36, 36)),
    ("button", disc((60, 90, 200, 255), (160, 190, 250, 255)), (32, 32)),
    ("brooch", gem((60, 170, 90, 255), (200, 240, 200, 255)), (36, 40)),
    ("feather", leaf((240, 230, 240, 255), (170, 150, 170, 255)), (56, 28)),
    ("vase", bottle((40, 120, 170, 255), (240, 240, 230, 255)), (28, 56)),
    ("rose", flower((220, 40, 60, 255), (250, 220, 60, 255)), (40, 48)),
    ("canary", bird((240, 210, 40, 255), (200, 170, 30, 255)), (48, 32)),
]
PAIR_GRID = [(140 + 200 * (i % 4), 120 + 110 * (i // 4)) for i in range(16)]
PAIR_PLACES = [PAIR_GRID[i] for i in (0, 10, 5, 15, 2, 8, 7, 13, 1, 11, 4, 14, 3, 9, 6, 12)]


# The glass's pane and the magnifier's view (both square, in pixels).
GLASS = 120
LUPA_VIEW = 80


# Each room: its sub-location (also its spot's number), game type, caption and text for the map, its
# background, its fields (a rectangle and the objects placed in it) and what the search list names.
# An object: name, type, picture, size, place, and optional extras (state mode, inventory icon,
# silhouette).
ROOMS = [
    dict(key="collect", sub=21, type=25, caption="The pantry", room=pantry,
         desc=None,
         fields=[((0, 0, 1024, 768), [
             ("pear", "pear", leaf((200, 200, 60, 255), (120, 140, 40, 255)), (56, 40), (220, 280), {}),
             ("jar", "jar", jar((200, 120, 60, 255), (90, 90, 100, 255)), (44, 52), (520, 424), {}),
             ("pantry_key", "pantry_key", key_shape((200, 170, 40, 255)), (64, 24), (700, 300),
              {"mode": "ToInventory", "icon": True}),
         ])],
         finds=["pear#1", "jar#1"]),
    dict(key="coincidence", sub=22, type=3, caption="The library", room=study,
         desc="A globe, a quill and an inkpot belong in the library: find them.",
         # Taking the loose book that tools/variantgen/library_objects.py adds shows the prompt it writes.
         params=["promts:find#lib_book%lib_behind_the_book"],
         # The chest and its key that library_objects.py adds are a find-and-open pair: each click on either
         # shows the pair's text for it in the click prompt at (500, 200); the key carries sparkles until found.
         find_open=[dict(find="lib_key", open="lib_chest", empty_click_text="The chest is locked.",
                         find_click_text="A small brass key lay under the table.",
                         open_click_text="The brass key opens the chest.", particle="sparkle",
                         dlg_pos=(500, 200))],
         fields=[((0, 0, 1024, 768), [
             ("globe", "globe", disc((50, 100, 190, 255), (150, 200, 240, 255)), (52, 52), (200, 340), {}),
             ("quill", "quill", leaf((240, 240, 230, 255), (160, 160, 150, 255)), (64, 28), (480, 370), {}),
             # The inkpot shines while the pointer rests on it, with a sound as the pointer comes onto it.
             ("inkpot", "inkpot", block((30, 30, 40, 255), (90, 90, 110, 255)), (36, 36), (700, 460),
              {"over": block((40, 60, 120, 255), (170, 190, 240, 255))}),
         ])],
         finds=["globe#1", "quill#1", "inkpot#1"]),
    dict(key="lantern", sub=23, type=6, caption="The cellar", room=cellar,
         desc=None,
         # The hint's sparkles are drawn dimmed in the dark.
         params=["hint_alpha:160"],
         fields=[((0, 0, 1024, 768), [
             ("wine", "wine", bottle((120, 20, 40, 255), (230, 220, 190, 255)), (28, 64), (240, 300), {}),
             ("cheese", "cheese", wedge((240, 200, 60, 255), (200, 160, 40, 255)), (56, 40), (560, 420), {}),
             ("oil_tin", "oil_tin", jar((160, 160, 170, 255), (90, 90, 100, 255)), (36, 44), (760, 240), {}),
         ])],
         finds=["wine#1", "cheese#1", "oil_tin#1"]),
    dict(key="silhouette", sub=24, type=2, caption="The toy room", room=toyroom,
         desc=None,
         fields=[((0, 0, 1024, 768), [
             ("toy_ball", "toy_ball", disc((220, 50, 60, 255), (250, 200, 200, 255)), (44, 44), (420, 300),
              {"silhouette": True}),
             ("duck", "duck", duck((250, 210, 40, 255), (240, 120, 30, 255)), (56, 48), (180, 420),
              {"silhouette": True}),
             # The same description placed twice: its silhouette row counts both.
             ("duck", "duck", duck((250, 210, 40, 255), (240, 120, 30, 255)), (56, 48), (640, 560),
              {"silhouette": True}),
             ("toy_block", "toy_block", block((60, 160, 220, 255), (30, 90, 150, 255)), (40, 40), (780, 380),
              {"silhouette": True}),
         ])],
         finds=["duck#2", "toy_ball#1", "toy_block#1"]),
    dict(key="difference", sub=25, type=4, caption="Two gardens", room=differences,
         desc=None,
         # A difference lies in one picture; a click at the same place of the other finds it too.
         fields=[((DIFF_LEFT[0], DIFF_LEFT[1], DIFF_LEFT[0] + DIFF_W, DIFF_LEFT[1] + DIFF_W), [
             ("bird", "bird", bird((80, 80, 90, 255), (140, 140, 150, 255)), (48, 32),
              (DIFF_LEFT[0] + 200, DIFF_LEFT[1] + 60), {}),
         ]), ((DIFF_RIGHT[0], DIFF_RIGHT[1], DIFF_RIGHT[0] + DIFF_W, DIFF_RIGHT[1] + DIFF_W), [
             ("flower", "flower", flower((230, 80, 160, 255), (250, 220, 60, 255)), (40, 48),
              (DIFF_RIGHT[0] + 150, DIFF_RIGHT[1] + 380), {}),
             ("stone", "stone", gem((140, 140, 140, 255), (190, 190, 190, 255)), (40, 32),
              (DIFF_RIGHT[0] + 400, DIFF_RIGHT[1] + 330), {}),
         ])],
         finds=["flower#1", "bird#1", "stone#1"]),
    # Eight things, each placed twice: a click picks one, a click on its twin takes the pair. The game wants
    # at least eight kinds on its list.
    dict(key="pairs", sub=26, type=7, caption="The parlour", room=parlour,
         desc="Everything here comes in twos: click a thing, then its twin.",
         fields=[((0, 0, 1024, 768), [
             (name, name, draw, size, PAIR_PLACES[index * 2 + twin], {})
             for index, (name, draw, size) in enumerate(PAIR_THINGS) for twin in (0, 1)])],
         finds=["{}#1".format(name) for name, draw, size in PAIR_THINGS]),
    # The scene seen through a pane of glass that follows the mouse.
    dict(key="glass", sub=27, type=9, caption="The conservatory", room=conservatory,
         desc=None,
         params=["glass:spt_glass", "width:{}".format(GLASS), "height:{}".format(GLASS), "dx:0", "dy:0"],
         fields=[((0, 0, 1024, 768), [
             ("watering_can", "watering_can", jar((90, 130, 90, 255), (60, 90, 60, 255)), (44, 48), (220, 330), {}),
             ("snail", "snail", disc((170, 120, 60, 255), (230, 200, 150, 255)), (36, 36), (560, 460), {}),
             ("trowel", "trowel", leaf((150, 150, 160, 255), (90, 60, 40, 255)), (56, 24), (780, 260), {}),
         ])],
         finds=["watering_can#1", "snail#1", "trowel#1"]),
    # The scene enlarged twice under a magnifier that follows the mouse; its view is centred on the mouse.
    dict(key="magnifier", sub=28, type=8, caption="The map room", room=map_room,
         desc=None,
         # Described by a picture of its three things in place of a text: the toolbar's description panel
         # shows the location sprite the record names.
         desc_picture=lambda x, y: map_room_things(x, y),
         params=["width:{}".format(LUPA_VIEW), "height:{}".format(LUPA_VIEW), "dx:{}".format(LUPA_VIEW // 2),
                 "dy:{}".format(LUPA_VIEW // 2), "scale:2", "radius:{}".format(LUPA_VIEW // 2)],
         fields=[((0, 0, 1024, 768), [
             ("compass", "compass", disc((200, 170, 60, 255), (250, 240, 200, 255)), (40, 40), (260, 240), {}),
             ("sextant", "sextant", gem((160, 120, 50, 255), (230, 200, 120, 255)), (44, 44), (600, 380), {}),
             ("scroll", "scroll", block((240, 230, 200, 255), (170, 140, 90, 255)), (48, 32), (420, 480), {}),
         ])],
         finds=["compass#1", "sextant#1", "scroll#1"]),
]


def objects(room):
    for rect, placed in room["fields"]:
        for entry in placed:
            yield entry


def object_name(room, name):
    return "var_{}_{}".format(room["key"], name)


def picture_name(room, name, extras):
    return "{}_{}".format(room["key"], extras.get("picture", name))


# The search list draws a row's picture from the row's top, at the top edge of the toolbar's panel: a
# silhouette's picture has this many clear rows above its shape, which keep the shape off the panel's frame.
SILHOUETTE_TOP = 8


def silhouette_of(draw, w, h):
    """The silhouette of a picture, SILHOUETTE_TOP rows lower: every pixel of its mask (where the picture is
    not clear) in a flat pale colour, which reads on the dark panel of the search list."""
    def pixel(x, y):
        if y < SILHOUETTE_TOP:
            return CLEAR
        return (236, 226, 200, 255) if draw(x, y - SILHOUETTE_TOP, w, h)[3] > 0 else CLEAR
    return pixel


# --- the lantern, the found sign and the map's spots -----------------------------------------------------

LANTERN = 128


def lantern(x, y):
    """Darkness with a clear disc in the middle; drawn 16 times larger around the mouse."""
    d = math.hypot(x + 0.5 - LANTERN / 2, y + 0.5 - LANTERN / 2)
    inner, outer = 6.0, 10.0
    if d <= inner:
        return CLEAR
    a = 255 if d >= outer else int(255 * (d - inner) / (outer - inner))
    return (0, 0, 0, a)


SIGN = 44


def glass_pane(x, y):
    """The glass: a faint pale blue pane with a brighter rim, drawn over the lens at a low alpha."""
    d = math.hypot(x + 0.5 - GLASS / 2, y + 0.5 - GLASS / 2)
    if d > GLASS / 2:
        return CLEAR
    return (230, 245, 255, 255) if d > GLASS / 2 - 4 else (170, 210, 250, 160)


# The search cursor of the difference room (drawn again in the left picture): a dark cross in a ring.
CROSS = 32


def cross_cursor(x, y):
    d = math.hypot(x + 0.5 - CROSS / 2, y + 0.5 - CROSS / 2)
    if 10 <= d <= 13:
        return (20, 20, 30, 255)
    if (abs(x + 0.5 - CROSS / 2) < 1.5 or abs(y + 0.5 - CROSS / 2) < 1.5) and d < 15:
        return (20, 20, 30, 255)
    if 9 <= d <= 14:
        return (250, 250, 250, 255)
    return CLEAR


# The magnifier's frame: a brass ring wide enough to cover the corners of the square enlarged view.
LUPA = 120


def lupa_frame(x, y):
    d = math.hypot(x + 0.5 - LUPA / 2, y + 0.5 - LUPA / 2)
    inner = LUPA_VIEW / 2 - 2
    outer = LUPA_VIEW / 2 * math.sqrt(2) + 2
    if d < inner or d > outer:
        return CLEAR
    shade = int(40 * (d - inner) / (outer - inner))
    return (190 - shade, 150 - shade, 60, 255)


def found_sign(x, y):
    """A red ring around a found difference."""
    d = math.hypot(x + 0.5 - SIGN / 2, y + 0.5 - SIGN / 2)
    return (230, 30, 30, 255) if SIGN / 2 - 5 <= d <= SIGN / 2 - 1 else CLEAR


def spot_looks(x, y):
    """Four 64 x 64 looks (open, pointed at, locked, not finished): a magnifying glass in a ring."""
    look = x // SPOT
    lx, ly = x % SPOT, y
    ring_colour = [(40, 90, 150, 255), (250, 200, 60, 255), (110, 110, 110, 255), (40, 90, 150, 255)][look]
    glass = [(200, 230, 250, 255), (230, 245, 255, 255), (170, 170, 170, 255), (120, 140, 160, 255)][look]
    d = math.hypot(lx + 0.5 - 32, ly + 0.5 - 32)
    if d > 31:
        return CLEAR
    if d > 27:
        return ring_colour
    g = math.hypot(lx + 0.5 - 28, ly + 0.5 - 28)
    if g < 11:
        return glass
    if g < 15:
        return (60, 50, 40, 255)
    if abs((lx - 28) - (ly - 28)) < 4 and 14 < (lx - 28) < 24:
        return (60, 50, 40, 255)
    return (240, 226, 190, 170)


# --- the shared files -------------------------------------------------------------------------------------

def replace_block(path, lines):
    """Puts the lines between the marker lines of a resource script: in place of an older block, else at the
    end."""
    text = read(path)
    block = "\n".join([BEGIN] + lines + [END])
    if BEGIN in text:
        write(path, text[:text.index(BEGIN)] + block + text[text.index(END) + len(END):])
        return
    if not text.endswith("\n"):
        text += "\n"
    write(path, text + block + "\n")


def recount(text, tag, item):
    """Sets the size of the first list `tag` to the number of `item` entries in the text."""
    count = text.count("<{}>".format(item))
    return re.sub(r'<{} size="\d+">'.format(tag), '<{} size="{}">'.format(tag, count), text, count=1)


def description_key(room):
    """What a room's record names as its description: the text key of its description, the location sprite
    of its description picture, or None for a room without one."""
    if room["desc"]:
        return "var_{}_desc".format(room["key"])
    if room.get("desc_picture"):
        return "spt_var_{}_desc".format(room["key"])
    return None


def sub_location(room):
    params = ["finds:" + "|".join(room["finds"]),
              "find_count:{}".format(sum(int(f.split("#")[1]) for f in room["finds"])),
              "click_score:100"] + room.get("params", [])
    return room_builder.sub_location(room["sub"], [game(
        0, "var_" + room["key"], "{}/{}.xml".format(DATA_ROOT, room["key"]), room["type"], level_time=900,
        Backgrounds=["spt_var_{}_room".format(room["key"])], game_params=params, game_behavior=["global_map", "game"],
        game_desc_local=description_key(room),
        find_open_objects=find_open_text(room.get("find_open")))])


# A find-and-open pair's elements in the order the schema reads them (TBlockFindOpen).
FIND_OPEN_FIELDS = ("find", "open", "empty_click_text", "find_click_text", "open_click_text", "particle", "dlg_pos")


def find_open_text(pairs):
    """The game's list of find-and-open pairs, or None for a game without one."""
    if not pairs:
        return None
    blocks = "".join("<block>{}</block>".format("".join(room_builder.value_text(tag, pair[tag])
                                                        for tag in FIND_OPEN_FIELDS if tag in pair))
                     for pair in pairs)
    return room_builder.Raw('<find_open_objects size="{}">{}</find_open_objects>'.format(len(pairs), blocks))


def update_main():
    path = os.path.join(DEMO, "main.xml")
    text = read(path)
    ours = {room["sub"] for room in ROOMS}
    # An older run's sub-locations go first; the new ones take the place of the first of them (at the top
    # of the list on a first run), so a new run leaves the others' entries where they are.
    pattern = r"        <SubLocation>\n            <n>(\d+)</n>.*?</SubLocation>\n"
    older = [m.start() for m in re.finditer(pattern, text, flags=re.S) if int(m.group(1)) in ours]
    text = re.sub(pattern, lambda m: "" if int(m.group(1)) in ours else m.group(0), text, flags=re.S)
    at = older[0] if older else text.index("        <SubLocation>\n")
    text = text[:at] + "".join(sub_location(room) for room in ROOMS) + text[at:]
    # The outer list of sub-locations is the second "Location" element of the file.
    count = text.count("<SubLocation>")
    text = re.sub(r'(<Location size=")\d+(">\s*<SubLocation>)', r"\g<1>{}\g<2>".format(count), text, count=1)
    write(path, text)


def spot(room, index):
    return (
        "                <sub><name>{caption}</name><sub_location>{sub}</sub_location><start_game>0</start_game>\n"
        "                    <default_name_desc>{caption}</default_name_desc><n>{sub}</n>\n"
        "                    <state_general><sprite>spt_map_spot_small_general</sprite><font>fnt_main</font>"
        "</state_general>\n"
        "                    <state_over><sprite>spt_map_spot_small_over</sprite><font>fnt_main</font></state_over>\n"
        "                    <state_inactive><sprite>spt_map_spot_small_inactive</sprite><font>fnt_suggest</font>"
        "</state_inactive>\n"
        "                    <state_no_finished><sprite>spt_map_spot_small_no_finished</sprite><font>fnt_main</font>"
        "</state_no_finished>\n"
        "                    <position><x>{x}</x><y>{y}</y></position>\n"
        "                    <rect><left>0</left><top>0</top><right>{s}</right><bottom>{s}</bottom></rect>\n"
        "                    <disable_caption>Not yet</disable_caption><disable_text>This room is locked for now."
        "</disable_text>\n"
        "                    <finish_caption>Searched</finish_caption><finish_text>Nothing is left to find here."
        "</finish_text>\n"
        "                </sub>\n").format(caption=room["caption"], sub=room["sub"], x=SPOT_X,
                                           y=SPOT_Y0 + SPOT_STEP * index, s=SPOT)


def update_map():
    path = os.path.join(DATA, "Scripts", "Game", "Maps.xml")
    text = read(path)
    older = []
    for room in ROOMS:
        pattern = r"                <sub><name>[^<]*</name><sub_location>{}</sub_location>.*?</sub>\n".format(
            room["sub"])
        found = re.search(pattern, text, flags=re.S)
        if found:
            older.append(found.start())
            text = text[:found.start()] + text[found.end():]
    at = min(older) if older else text.index("            </location>")
    text = text[:at] + "".join(spot(room, i) for i, room in enumerate(ROOMS)) + text[at:]
    write(path, recount(text, "location", "sub"))

    path = os.path.join(DATA, "Maps", "Global_Map_Locations.xml")
    lines = read(path).splitlines(True)
    marks = ["<sub_location>{}</sub_location>".format(room["sub"]) for room in ROOMS]
    older = [i for i, line in enumerate(lines) if any(mark in line for mark in marks)]
    lines = [line for line in lines if not any(mark in line for mark in marks)]
    at = older[0] if older else next(i for i, line in enumerate(lines) if "    </location>" in line)
    lines[at:at] = [("        <sub><name>{}</name><sub_location>{}</sub_location><start_game>0</start_game>"
                     "<n>{}</n></sub>\n").format(room["caption"], room["sub"], room["sub"]) for room in ROOMS]
    write(path, "".join(lines))
    write(path, recount(read(path), "location", "sub"))


def object_file(room, name, type_, size, extras):
    picture = "{}/Pictures/{}.png".format(DATA_ROOT, picture_name(room, name, extras))
    state = "            <sprite>{}</sprite>\n".format(picture)
    if extras.get("mode"):
        state += "            <mode>{}</mode>\n            <sound_fx>pick_up</sound_fx>\n".format(extras["mode"])
    if extras.get("over"):
        state += ("            <over_sprite>{}/Pictures/{}_over.png</over_sprite>\n"
                  "            <over_sprite_sound>{}_over</over_sprite_sound>\n").format(
                      DATA_ROOT, picture_name(room, name, extras), object_name(room, name))
    more = ""
    # In the order of the description's schema.
    if extras.get("silhouette"):
        more += "    <sprite_silhouette>spt_var_{}_silhouette</sprite_silhouette>\n".format(
            picture_name(room, name, extras))
    if extras.get("icon"):
        more += "    <sprite_icon>spt_var_{}_icon</sprite_icon>\n".format(picture_name(room, name, extras))
    return ("<Object>\n    <name>{obj}</name>\n    <name_desc>var_find_{type}</name_desc>\n    <type>{type}</type>\n"
            "    <states>\n        <state>\n{state}        </state>\n    </states>\n"
            "    <sprite>{picture}</sprite>\n{more}    <layer>4</layer>\n    <decor>{decor}</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(
                obj=object_name(room, name), type=type_, state=state, picture=picture, more=more,
                decor=1 if extras.get("mode") else 0)


def layout(room):
    fields = []
    for index, (rect, placed) in enumerate(room["fields"]):
        rows = "".join(
            "                <object><name>{}</name><position><x>{}</x><y>{}</y></position><rotation>0</rotation>"
            "<hide>0</hide><type>0</type></object>\n".format(object_name(room, name), at[0], at[1])
            for name, type_, draw, size, at, extras in placed)
        fields.append(
            "        <field>\n            <index>{}</index>\n"
            "            <rect><left>{}</left><top>{}</top><right>{}</right><bottom>{}</bottom></rect>\n"
            "            <objects size=\"{}\">\n{}            </objects>\n        </field>\n".format(
                index + 1, rect[0], rect[1], rect[2], rect[3], len(placed), rows))
    return '<?xml version="1.0" ?>\n<Scene>\n    <fields size="{}">\n{}    </fields>\n</Scene>\n'.format(
        len(fields), "".join(fields))


def names_text():
    """The texts of the rooms: what each object is called in the search list, and the descriptions."""
    entries = []
    for room in ROOMS:
        for name, type_, draw, size, at, extras in objects(room):
            token = "var_find_{}".format(type_)
            text = type_.replace("_", " ").capitalize()
            if token not in [e[0] for e in entries]:
                entries.append((token, text))
        if room["desc"]:
            entries.append(("var_{}_desc".format(room["key"]), room["desc"]))
    return entries


def update_localization():
    path = os.path.join(DEMO, "Localization.xml")
    drop_lines(path, "<Token>var_")
    for token, text in names_text():
        add_line_once(path, "    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(token, text),
                      "</Localization>")


def update_objects_list():
    path = os.path.join(DEMO, "Objects.xml")
    drop_lines(path, DATA_ROOT + "/Objects/")
    for room in ROOMS:
        for name, type_, draw, size, at, extras in objects(room):
            add_line_once(path, "    <Object>{}/Objects/{}.xml</Object>\n".format(DATA_ROOT, object_name(room, name)),
                          "</Objects>")


def update_resources():
    location = []
    for room in ROOMS:
        location.append('Texture tex_var_{0}_room {{ filename = "{1}/Pictures/{0}_room.png" }}'.format(
            room["key"], DATA_ROOT))
        location.append("Sprite spt_var_{0}_room {{ texture = tex_var_{0}_room rect = 0,0,1024,768 }}".format(
            room["key"]))
    replace_block(os.path.join(DEMO, "location.res"), location)

    objects_res = []
    for room in ROOMS:
        # A description picture is one of the location's sprites, which the play screen looks up by name.
        if room.get("desc_picture"):
            objects_res.append('Texture tex_var_{0}_desc {{ filename = "{1}/Pictures/{0}_desc.png" }}'.format(
                room["key"], DATA_ROOT))
            objects_res.append("Sprite spt_var_{0}_desc {{ texture = tex_var_{0}_desc rect = 0,0,{1},{2} }}"
                               .format(room["key"], DESC_W, DESC_H))
        done = set()
        for name, type_, draw, (w, h), at, extras in objects(room):
            picture = picture_name(room, name, extras)
            if picture in done:
                continue
            done.add(picture)
            if extras.get("icon"):
                objects_res.append('Texture tex_var_{0}_icon {{ filename = "{1}/Pictures/{0}.png" }}'.format(
                    picture, DATA_ROOT))
                objects_res.append("Sprite spt_var_{0}_icon {{ texture = tex_var_{0}_icon rect = 0,0,{1},{2} }}"
                                   .format(picture, w, h))
            if extras.get("silhouette"):
                objects_res.append(
                    'Texture tex_var_{0}_silhouette {{ filename = "{1}/Pictures/{0}_silhouette.png" }}'.format(
                        picture, DATA_ROOT))
                objects_res.append(
                    "Sprite spt_var_{0}_silhouette {{ texture = tex_var_{0}_silhouette rect = 0,0,{1},{2} }}"
                    .format(picture, w, h + SILHOUETTE_TOP))
    replace_block(os.path.join(DEMO, "Objects.res"), objects_res)

    replace_block(os.path.join(DATA, "main.res"), [
        'Texture tex_lantern { filename = "Data/Maps/Demo/Variants/Pictures/lantern.png" }',
        "Sprite spt_lantern {{ texture = tex_lantern rect = 0,0,{0},{0} }}".format(LANTERN),
        'Texture tex_sign_found { filename = "Data/Maps/Demo/Variants/Pictures/sign_found.png" }',
        "Sprite spt_sign_found {{ texture = tex_sign_found rect = 0,0,{0},{0} hotspot = {1},{1} }}".format(
            SIGN, SIGN // 2),
        'Texture tex_glass { filename = "Data/Maps/Demo/Variants/Pictures/glass.png" }',
        "Sprite spt_glass {{ texture = tex_glass rect = 0,0,{0},{0} hotspot = {1},{1} }}".format(GLASS, GLASS // 2),
        'Texture tex_cursor_shot { filename = "Data/Maps/Demo/Variants/Pictures/cursor_shot.png" }',
        "Sprite spt_cursor_shot {{ texture = tex_cursor_shot rect = 0,0,{0},{0} hotspot = {1},{1} }}".format(
            CROSS, CROSS // 2),
        'Texture tex_lupa { filename = "Data/Maps/Demo/Variants/Pictures/lupa.png" }',
        "Sprite spt_lupa {{ texture = tex_lupa rect = 0,0,{0},{0} hotspot = {1},{1} }}".format(LUPA, LUPA // 2),
    ])

    looks = ["general", "over", "inactive", "no_finished"]
    replace_block(os.path.join(DATA, "Gui", "GlobalMap", "global_map.res"), [
        'Texture tex_map_spot_small { filename = "Data/Gui/GlobalMap/Pictures/spots_small.png" }'] + [
        "Sprite spt_map_spot_small_{} {{ texture = tex_map_spot_small rect = {},0,{},{} }}".format(
            look, i * SPOT, SPOT, SPOT) for i, look in enumerate(looks)])


def update_sounds():
    """The hover sounds of the objects that have one: the click's sound, in the sound effects' group."""
    path = os.path.join(DATA, "Scripts", "Sounds", "SettingsSounds.xml")
    drop_lines(path, "<Name>var_")
    for room in ROOMS:
        for name, type_, draw, size, at, extras in objects(room):
            if extras.get("over"):
                add_line_once(path, "    <Item><Name>{}_over</Name><Value>Data/Sounds/click.wav</Value>"
                              "<Group>1</Group></Item>\n".format(object_name(room, name)), "</Settings>")


def update_play_screen():
    # The right menu holds the coincidence room's description, shown at the top of the screen (the scene's
    # start hides it in every other room), and the way back to the location map from a room whose game is
    # over (the location's other sub-locations are still to be played, so the room stays after its level
    # end). Each is added once, by name: tools/guigen/play_screen_gui.py later places and dresses the button.
    add_ctrls_once(os.path.join(DATA, "Gui", "Hiding", "right_menu.xml"), [
        '<ctrl><name>place_desc</name><type>Text</type><pos x="-896" y="-548"/><width>760</width>'
        '<height>24</height><font_name>fnt_main</font_name><align>0</align><visible>0</visible></ctrl>',
        '<ctrl><name>ButtonGlobalMap</name><type>Button</type><unique_name>global_map</unique_name>'
        '<pos x="-32" y="64"/><sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt>'
        '<spt>spt_btn_pressed</spt><spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>'
        '<width>40</width><height>40</height></ctrl>'])
    # The lantern's darkness is drawn opaque.
    add_line_once(os.path.join(DATA, "Game_Param.xml"),
                  "    <finding_with_lantern_alpha>255</finding_with_lantern_alpha>\n", "<max_false_clicks>")


def main():
    for folder in (PICTURES, OBJECTS):
        os.makedirs(folder, exist_ok=True)
    for room in ROOMS:
        write_png(os.path.join(PICTURES, "{}_room.png".format(room["key"])), 1024, 768, room["room"])
        if room.get("desc_picture"):
            write_png(os.path.join(PICTURES, "{}_desc.png".format(room["key"])), DESC_W, DESC_H,
                      room["desc_picture"])
        written = set()
        for name, type_, draw, (w, h), at, extras in objects(room):
            picture = picture_name(room, name, extras)
            if picture not in written:
                written.add(picture)
                write_png(os.path.join(PICTURES, picture + ".png"), w, h, lambda x, y, d=draw: d(x, y, w, h))
                if extras.get("silhouette"):
                    write_png(os.path.join(PICTURES, picture + "_silhouette.png"), w, h + SILHOUETTE_TOP,
                              silhouette_of(draw, w, h))
                if extras.get("over"):
                    write_png(os.path.join(PICTURES, picture + "_over.png"), w, h,
                              lambda x, y, d=extras["over"]: d(x, y, w, h))
            write(os.path.join(OBJECTS, object_name(room, name) + ".xml"), object_file(room, name, type_, (w, h),
                                                                                      extras))
        write(os.path.join(ROOT, room["key"] + ".xml"), layout(room))
    write_png(os.path.join(PICTURES, "lantern.png"), LANTERN, LANTERN, lantern)
    write_png(os.path.join(PICTURES, "sign_found.png"), SIGN, SIGN, found_sign)
    write_png(os.path.join(PICTURES, "glass.png"), GLASS, GLASS, glass_pane)
    write_png(os.path.join(PICTURES, "lupa.png"), LUPA, LUPA, lupa_frame)
    write_png(os.path.join(PICTURES, "cursor_shot.png"), CROSS, CROSS, cross_cursor)
    write_png(os.path.join(DATA, "Gui", "GlobalMap", "Pictures", "spots_small.png"), SPOT * 4, SPOT, spot_looks)
    update_objects_list()
    update_localization()
    update_resources()
    update_sounds()
    update_main()
    update_map()
    update_play_screen()


if __name__ == "__main__":
    main()
