#!/usr/bin/env python3
"""Writes the demo's "discs" room into "data/Data/Maps/Demo/Discs": a sub-location with a small spot of its
own on the location map, whose games follow each other, each played as a scene of its own: three discs
turned by dragging (four and six steps, two of them linked the opposite way), pieces moved round two
pivots, spheres turned a quarter per click, three shields slid behind a window (by their arrow buttons
or by dragging) and three stones slid along nine lines until every line is lit. It draws their pictures, writes their descriptions, lists
their sprites in the location's resource script between two marker lines, and adds the sub-location to the
location file and its spot to the two map files; a new run replaces what an earlier run added.

The board positions below are what the end-to-end run drags and clicks: keep
tests/minigames/discs_e2e_test.cpp in step when they change.

Run from the project root: tools/discgen/discgen.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import write, replace_sprite_block  # noqa: E402
from room_builder import build, game  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
ROOT = os.path.join(DEMO, "Discs")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Maps/Demo/Discs"
SUB_LOCATION = 42
SPOT = (936, 80)
BEGIN = "; -- discs (tools/discgen) --"
END = "; -- end of discs --"

# The discs' field; each disc's centre, its steps, its starting step, the disc it turns (an index past
# the list for none) and whether that one turns the same way.
DISCS_AT = (512, 384)
DISCS = [((-260, 0), 4, 1, 3, True), ((0, 0), 6, 2, 2, False), ((260, 0), 6, 4, 5, True)]
DISC_RADIUS = 100
# The pivots' field: six pieces 80 apart in two rows, two pivots between them. The player turns the
# pivots in SOLUTION order (clockwise); the pieces start where the opposite turns put them.
PIVOT_AT = (392, 304)
PIECES = [(0, 0), (80, 0), (160, 0), (0, 80), (80, 80), (160, 80)]
PIVOTS = [(40, 40), (120, 40)]
SOLUTION = [0, 1, 0]
# The spheres' field: four spheres 180 apart, turned a quarter per click; the last cannot be turned.
SPHERES_AT = (242, 384)
SPHERES = [(90, False), (180, False), (270, False), (0, True)]  # starting degrees, fixed

# The shields' field: a window 300 x 240 at the field's corner; three shields 480 x 80, one per band of
# 80, each at a start x and wanting x -90; their arrow buttons (40 x 40) left and right of the window.
SHIELDS_AT = (362, 264)
SHIELD_WINDOW = (300, 240)
SHIELD_SIZE = (480, 80)
SHIELD_STARTS = [-150, -30, -170]
SHIELD_HOME = -90
SHIELD_BUTTONS = [(-60, 20), (320, 20)]  # towards smaller x, towards larger x; y within the band
# The stones' field: fourteen points and the nine lines between them (start, end); three stones start at
# points 8, 9 and 1 and light every line from points 13, 10 and the crossing (300, 250).
STONES_AT = (212, 109)
STONE_POINTS = [(100, 250), (300, 50), (250, 250), (300, 450), (150, 50), (350, 250), (300, 50),
                (500, 250), (100, 250), (500, 250), (500, 450), (450, 450), (300, 450), (100, 50)]
STONE_LINES = [(8, 9), (6, 13), (0, 13), (1, 12), (7, 10), (5, 10), (4, 11), (2, 13), (3, 10)]
STONE_STARTS = [(100, 250), (500, 250), (300, 50)]
STONE_RADIUS = 40

sprites = []  # (name, file, width, height, hot spot)


def picture(name, width, height, pixel, hot=None):
    write_png(os.path.join(PICTURES, name + ".png"), width, height, pixel)
    sprites.append(("spt_dg_" + name, name + ".png", width, height, hot))
    return "spt_dg_" + name


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def dial(radius, colour, steps):
    """A round plate with a bright pointer towards +x and a tick at each step."""
    size = 2 * radius

    def pixel(x, y):
        dx, dy = x + 0.5 - radius, y + 0.5 - radius
        d = math.hypot(dx, dy)
        if d > radius - 1:
            return (0, 0, 0, 0)
        if d > radius - 6:
            return (50, 40, 30, 255)
        if dx > 0 and abs(dy) < 6 and d > 12:
            return (250, 240, 200, 255)
        a = math.atan2(dy, dx) % (2 * math.pi)
        tick = (a * steps / (2 * math.pi)) % 1.0
        if d > radius - 16 and (tick < 0.02 or tick > 0.98):
            return (30, 25, 20, 255)
        ring = 1.15 if int(d // 14) % 2 else 0.9
        return shade(colour, ring) + (255,)
    return size, size, pixel


def entry(states, at, mutex, extra="", before=""):
    """An element; the description is read in its members' order, so "before" holds the members that come
    ahead of "position" (the mask) and "extra" those after it, each in that order."""
    return ("        <Sprite>\n"
            "            <States size=\"1\"><action>{s}</action></States>\n"
            "            <mutex>{m}</mutex>\n"
            "{before}"
            "            <position><x>{x}</x><y>{y}</y></position>\n"
            "{extra}"
            "        </Sprite>\n").format(s=states, m=mutex, x=at[0], y=at[1], extra=extra, before=before)


def board(at, entries, members=""):
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "{members}"
            "</TWordsDesc>\n").format(x=at[0], y=at[1], n=len(entries), entries="".join(entries), members=members)


# ---- the discs ----

DISC_COLOURS = [(170, 90, 60), (70, 130, 170), (120, 160, 80)]


def discs():
    entries = []
    for k, (at, steps, first, link, same_way) in enumerate(DISCS):
        w, h, pixel = dial(DISC_RADIUS, DISC_COLOURS[k], steps)
        name = picture("disc_{}".format(k), w, h, pixel, (DISC_RADIUS, DISC_RADIUS))
        extra = ("            <accept_good_state>{}</accept_good_state>\n"
                 "            <angles>{}</angles>\n"
                 "            <first_angle>{}</first_angle>\n").format(1 if same_way else 0, steps, first)
        entries.append(entry(name, at, link, extra))
    return board(DISCS_AT, entries, "    <coeff_swap>3</coeff_swap>\n")


# ---- the pivots ----

PIECE_COLOURS = [(200, 70, 60), (230, 170, 50), (90, 170, 90), (60, 120, 200), (150, 90, 190), (220, 220, 220)]


def turn(places, pivot, clockwise):
    """The places after one turn round the pivot: the piece in each quarter moves to the next quarter."""
    cx, cy = pivot
    order = [(-1, -1), (1, -1), (1, 1), (-1, 1)]  # top-left, top-right, bottom-right, bottom-left
    if not clockwise:
        order = [order[0], order[3], order[2], order[1]]
    quarter = {}
    for k, (x, y) in enumerate(places):
        if math.hypot(x - cx, y - cy) < 60 and x != cx and y != cy:
            quarter[(1 if x > cx else -1, 1 if y > cy else -1)] = k
    moved = list(places)
    for i, q in enumerate(order):
        moved[quarter[q]] = places[quarter[order[(i + 1) % 4]]]
    return moved


def pivots():
    places = list(PIECES)
    for pivot in reversed(SOLUTION):
        places = turn(places, PIVOTS[pivot], False)
    entries = []
    for k, home in enumerate(PIECES):
        colour = PIECE_COLOURS[k]

        def pixel(x, y, colour=colour):
            if x < 3 or y < 3 or x >= 73 or y >= 73:
                return (40, 30, 25, 255)
            return shade(colour, 1.1 if (x // 12 + y // 12) % 2 else 0.9) + (255,)
        name = picture("piece_{}".format(k), 76, 76, pixel, (38, 38))
        extra = "            <need_position><x>{}</x><y>{}</y></need_position>\n".format(*home)
        entries.append(entry(name, places[k], 15, extra))

    def knob(x, y):
        d = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        if d > 15:
            return (0, 0, 0, 0)
        return (60, 50, 40, 255) if d > 11 else (230, 210, 150, 255)
    name = picture("pivot", 32, 32, knob, (16, 16))
    entries += [entry(name, at, 5) for at in PIVOTS]
    return board(PIVOT_AT, entries, "    <type_no_demo>1</type_no_demo>\n    <step>100</step>\n")


# ---- the spheres ----

def spheres():
    entries = []
    for k, (degrees, fixed) in enumerate(SPHERES):
        colour = (120, 120, 130) if fixed else (90 + 40 * k, 150, 200 - 40 * k)
        w, h, pixel = dial(70, colour, 4)
        name = picture("sphere_{}".format(k), w, h, pixel, (70, 70))
        extra = "            <need_state>0</need_state>\n            <rotate>{}</rotate>\n".format(degrees)
        entries.append(entry(name, (180 * k, 0), 100 if fixed else 0, extra))
    return board(SPHERES_AT, entries, "    <points size=\"1\"><point><x>90</x><y>0</y></point></points>\n")


# ---- the shields ----

SHIELD_COLOURS = [(180, 70, 60), (70, 140, 90), (70, 90, 170)]


def shield_pixel(band, factor, rim):
    """A band of the picture the three shields make together when each stands at SHIELD_HOME: rings round
    the window's middle, so a shield off its place breaks them."""
    w, h = SHIELD_SIZE

    def pixel(x, y):
        if rim and (x < 4 or y < 4 or x >= w - 4 or y >= h - 4):
            return (250, 210, 90, 255)
        fx, fy = x + SHIELD_HOME, y + 80 * band
        d = math.hypot(fx - SHIELD_WINDOW[0] / 2, fy - SHIELD_WINDOW[1] / 2)
        colour = SHIELD_COLOURS[int(d // 24) % 3]
        if y < 2 or y >= h - 2:
            colour = (40, 30, 25)
        return shade(colour, factor) + (255,)
    return pixel


def arrow(direction, colour):
    def pixel(x, y):
        lx = x if direction > 0 else 39 - x
        if abs(y - 20) <= lx / 2 and 6 <= lx <= 34:
            return colour + (255,)
        if x < 2 or y < 2 or x >= 38 or y >= 38:
            return (40, 35, 30, 255)
        return (120, 110, 100, 255)
    return pixel


def shields():
    entries = []
    for k, start in enumerate(SHIELD_STARTS):
        looks = [picture("shield_{}_{}".format(k, look), SHIELD_SIZE[0], SHIELD_SIZE[1],
                         shield_pixel(k, factor, rim))
                 for look, factor, rim in (("normal", 1.0, False), ("held", 1.25, False), ("placed", 1.0, True))]
        extra = ("            <need_position><x>{}</x><y>{}</y></need_position>\n"
                 "            <min_length>8</min_length>\n").format(SHIELD_HOME, 80 * k)
        entries.append(entry_looks([looks[0]] + looks, (start, 80 * k), k, extra))
    # The frame over the shields, open where the window is.
    fw, fh = SHIELD_SIZE[0] + 180, SHIELD_WINDOW[1] + 40

    def frame(x, y):
        wx, wy = x - 180, y - 20
        if 0 <= wx < SHIELD_WINDOW[0] and 0 <= wy < SHIELD_WINDOW[1]:
            return (0, 0, 0, 0)
        edge = 0 <= wx + 6 < SHIELD_WINDOW[0] + 12 and 0 <= wy + 6 < SHIELD_WINDOW[1] + 12
        return (90, 70, 50, 255) if edge else (58, 50, 44, 255)
    entries.append(entry(picture("shield_frame", fw, fh, frame), (-180, -20), 50))
    looks = {}
    for d in (0, 1):
        step = -1 if d == 0 else 1
        looks[d] = [picture("arrow_{}_{}".format(d, look), 40, 40, arrow(step, colour))
                    for look, colour in (("normal", (230, 220, 200)), ("over", (255, 255, 255)),
                                         ("pressed", (250, 200, 80)), ("disabled", (90, 85, 80)))]
    for k in range(len(SHIELD_STARTS)):
        for d, (bx, by) in enumerate(SHIELD_BUTTONS):
            entries.append(entry_looks([looks[d][0]] + looks[d], (bx, 80 * k + by), 100 * (k + 1) + d))
    points = "".join("<point><x>{}</x><y>{}</y></point>".format(*p)
                     for p in ((0, SHIELD_WINDOW[0]), (0, SHIELD_WINDOW[1])))
    return board(SHIELDS_AT, entries, "    <points size=\"2\">{}</points>\n".format(points))


def entry_looks(states, at, mutex, extra=""):
    return ("        <Sprite>\n"
            "            <States size=\"{n}\">{s}</States>\n"
            "            <mutex>{m}</mutex>\n"
            "            <position><x>{x}</x><y>{y}</y></position>\n"
            "{extra}"
            "        </Sprite>\n").format(n=len(states), s="".join("<action>{}</action>".format(s) for s in states),
                                         m=mutex, x=at[0], y=at[1], extra=extra)


# ---- the stones ----

def segment_distance(px, py, a, b):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def stones():
    entries = []
    margin = 8
    # The lines' pictures, lit, each over its own box.
    for k, (s, e) in enumerate(STONE_LINES):
        a, b = STONE_POINTS[s], STONE_POINTS[e]
        left, top = min(a[0], b[0]) - margin, min(a[1], b[1]) - margin
        w, h = abs(a[0] - b[0]) + 2 * margin, abs(a[1] - b[1]) + 2 * margin

        def lit(x, y, a=a, b=b, left=left, top=top):
            d = segment_distance(x + left + 0.5, y + top + 0.5, a, b)
            if d < 3:
                return (255, 240, 160, 255)
            if d < 7:
                return (250, 200, 80, int(200 * (7 - d) / 4))
            return (0, 0, 0, 0)
        entries.append(entry(picture("line_{}".format(k), w, h, lit), (left, top), 0))
    # The unlit network under them.
    left, top, w, h = 80, 30, 440, 440

    def network(x, y):
        fx, fy = x + left + 0.5, y + top + 0.5
        if min(segment_distance(fx, fy, STONE_POINTS[s], STONE_POINTS[e]) for s, e in STONE_LINES) < 3:
            return (70, 60, 50, 255)
        if min(math.hypot(fx - px, fy - py) for px, py in STONE_POINTS) < 7:
            return (70, 60, 50, 255)
        return (0, 0, 0, 0)
    entries.insert(0, entry(picture("lines", w, h, network), (left, top), 2))

    def stone(x, y):
        d = math.hypot(x + 0.5 - 22, y + 0.5 - 22)
        if d > 21:
            return (0, 0, 0, 0)
        return shade((150, 150, 160), 1.2 - d / 40) + (255,)
    look = picture("stone", 44, 44, stone, (22, 22))
    mask = picture("stone_mask", STONE_RADIUS, STONE_RADIUS,
                   lambda x, y: (255, 255, 255, 255 if math.hypot(x + 0.5 - 20, y + 0.5 - 20) < 20 else 0),
                   (STONE_RADIUS // 2, STONE_RADIUS // 2))
    for at in STONE_STARTS:
        entries.append(entry(look, at, 1, before="            <mask_spt>{}</mask_spt>\n".format(mask)))
    points = "".join("<point><x>{}</x><y>{}</y></point>".format(*p) for p in STONE_POINTS)
    return board(STONES_AT, entries, "    <points size=\"{}\">{}</points>\n".format(len(STONE_POINTS), points))


# ---- the room ----

# The games in the order they are played, with their game types.
GAMES = [("discs", 60, discs), ("pivots", 63, pivots), ("spheres", 47, spheres), ("shields", 49, shields),
         ("stones", 32, stones)]


def background(x, y):
    """Dark slate with faint concentric rings."""
    d = math.hypot(x - 512, y - 384)
    tone = 62 + (8 if int(d // 48) % 2 else 0)
    return (tone, tone + 4, tone + 12, 255)


def update_resource_script():
    replace_sprite_block(os.path.join(DEMO, "location.res"), BEGIN, END, DATA_ROOT, sprites)


def update_location():
    build({"sub": SUB_LOCATION,
           "games": [game(n, "discs_" + name, "{}/{}.xml".format(DATA_ROOT, name), kind, Backgrounds=["spt_dg_back"],
                          game_behavior=["game"]) for n, (name, kind, _) in enumerate(GAMES)]})


def update_maps():
    build({"sub": SUB_LOCATION, "spot": ("Discs", SPOT)})


def main():
    os.makedirs(PICTURES, exist_ok=True)
    picture("back", 1024, 768, background)
    for name, _, make in GAMES:
        write(os.path.join(ROOT, name + ".xml"), make())
    update_resource_script()
    update_location()
    update_maps()


if __name__ == "__main__":
    main()
