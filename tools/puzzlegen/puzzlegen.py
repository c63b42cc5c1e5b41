#!/usr/bin/env python3
"""Writes the demo's puzzle room into "data/Data/Maps/Demo/Puzzles": a sub-location of its own with a spot on
the location map, whose games follow each other, each a board game played as a scene of its own: the
combination lock, the barn gate, the bas-relief, the rotating boxes, the card pairs, the clock, the sliding
collector, the jointed doll, the dials door, the crossed bars door and the garden door, the later boards,
then a scene whose box of paints, brush and two paints go into the palette (tools/palettegen), the
painted flower and the poppy painted in stages, played with them. It draws their
pictures, writes their descriptions, lists their sprites in the location's resource script between two
marker lines, and adds the sub-location to the location file and its spot to the two map files; a new run
replaces what an earlier run added.

The board positions below are what the end-to-end run clicks: keep tests/minigames/puzzles_e2e_test.cpp in
step when they change.

Run from the project root: tools/puzzlegen/puzzlegen.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import read, recount, write  # noqa: E402
from room_builder import build, game  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
ROOT = os.path.join(DEMO, "Puzzles")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Maps/Demo/Puzzles"
SUB_LOCATION = 31
SPOT = (200, 540)
BEGIN = "; -- puzzle room (tools/puzzlegen) --"
END = "; -- end of puzzle room --"
CLEAR = (0, 0, 0, 0)
JIGSAW_AT = (332, 160)   # the assembled picture's corner
JIGSAW_HEAP = (170, 600)  # where every piece starts
FLOWER_ORIGIN = (140, 160)  # the flower's board, left of the palette's big panel
FLOWER_CENTRE = (260, 220)  # on the board
POPPY_ORIGIN = (140, 160)  # the poppy's board, left of the palette's big panel
POPPY_CENTRE = (260, 240)  # on the board
POPPY_RADIUS = 110  # from the centre to each petal's middle

sprites = []  # (name, file, width, height, hot x, hot y)


def picture(name, width, height, pixel, hot=(0, 0)):
    write_png(os.path.join(PICTURES, name + ".png"), width, height, pixel)
    sprites.append(("spt_pz_" + name, name + ".png", width, height, hot[0], hot[1]))
    return "spt_pz_" + name


# ---- shapes ----

def disc(cx, cy, r, colour, edge=None, width=3):
    def inside(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if d > r:
            return None
        if edge and d > r - width:
            return edge
        return colour
    return inside


def box(x0, y0, x1, y1, colour, edge=None, width=3):
    def inside(x, y):
        if not (x0 <= x < x1 and y0 <= y < y1):
            return None
        if edge and (x < x0 + width or y < y0 + width or x >= x1 - width or y >= y1 - width):
            return edge
        return colour
    return inside


def segment(ax, ay, bx, by, half, colour):
    """A thick line from a to b."""
    def inside(x, y):
        px, py = x + 0.5 - ax, y + 0.5 - ay
        dx, dy = bx - ax, by - ay
        length2 = dx * dx + dy * dy
        t = max(0.0, min(1.0, (px * dx + py * dy) / length2)) if length2 else 0.0
        if math.hypot(px - t * dx, py - t * dy) <= half:
            return colour
        return None
    return inside


def layers(*shapes):
    """The first shape (from the top) that covers a pixel gives its colour."""
    def pixel(x, y):
        for shape in reversed(shapes):
            c = shape(x, y)
            if c is not None:
                return c if len(c) == 4 else c + (255,)
        return CLEAR
    return pixel


def pips(n, size, colour):
    """n dots in a row across the middle of a square."""
    shapes = []
    step = size / (n + 1)
    for k in range(n):
        shapes.append(disc(step * (k + 1), size / 2, size / 10, colour))
    return shapes


# ---- the games ----

def lock():
    keys = []
    for k in range(1, 5):
        keys.append(picture("key_{}".format(k), 80, 80,
                            layers(box(0, 0, 80, 80, (150, 130, 90), (70, 55, 35), 5), *pips(k, 80, (40, 30, 20)))))
    entries = []
    for k in range(1, 5):
        x = 100 * (k - 1)
        entries.append(sprite_entry([keys[k - 1]], (x, 0), mutex=k, need=(x, 14)))
    return words_desc((332, 300), entries, words="3|1|4")


def gate():
    bar = picture("bar", 60, 300, layers(box(0, 0, 60, 300, (120, 80, 40), (70, 45, 20), 4),
                                          box(20, 10, 40, 290, (140, 95, 50))))
    entries = [sprite_entry([bar], (80 * i, 0)) for i in range(5)]
    return words_desc((312, 200), entries, points=[(w, 0) for w in (1, 0, 1, 1, 0)])


def relief():
    looks = []
    for n, colour in enumerate(((180, 160, 120), (160, 150, 140), (150, 170, 130))):
        looks.append(picture("relief_{}".format(n), 160, 160, layers(
            disc(80, 80, 76, colour, (90, 80, 60), 5),
            segment(80, 80, 150, 80, 9, (70, 50, 30)),
            disc(80, 80, 12, (70, 50, 30))), hot=(80, 80)))
    # kind, look, first angle, target angle (as the relief reads it), the second kind it turns
    pieces = [(1, 0, 0, 90, 0), (1, 0, 90, 180, 0), (2, 1, 0, 44, 3), (3, 2, 270, 0, 0)]
    entries = []
    for i, (kind, look, first, target, second) in enumerate(pieces):
        at = (100 + 200 * (i % 2), 100 + 200 * (i // 2))
        entries.append(sprite_entry([looks[look]], at, mutex=kind, need_state=second, first_angle=first,
                                    angles=target))
    return words_desc((312, 184), entries)


def boxes():
    def look(colour):
        return layers(box(0, 0, 80, 80, colour, (60, 60, 70), 4), segment(40, 40, 40, 10, 6, (230, 230, 240)),
                      disc(40, 40, 8, (230, 230, 240)))
    plain = picture("box", 80, 80, look((100, 100, 120)), hot=(40, 40))
    normal = picture("box_normal", 80, 80, look((110, 90, 90)), hot=(40, 40))
    right = picture("box_right", 80, 80, look((80, 140, 90)), hot=(40, 40))
    # The clicks that solve it: box 5 and box 10, each turning its group a quarter.
    start = [0] * 16
    for group in ((5, 4, 1), (10, 11, 14)):
        for b in group:
            start[b] = 3
    entries = []
    for i in range(16):
        at = (40 + 84 * (i % 4), 40 + 84 * (i // 4))
        entries.append(sprite_entry([plain, normal, right], at, first_state=start[i]))
    return words_desc((344, 216), entries)


def cards():
    back = picture("card_back", 100, 140, layers(box(0, 0, 100, 140, (60, 70, 130), (230, 230, 240), 5)))
    lit = picture("card_lit", 100, 140, layers(box(0, 0, 100, 140, (90, 100, 170), (255, 230, 120), 5)))
    faces = []
    for k, colour in enumerate(((200, 60, 50), (60, 160, 80), (230, 190, 50)), start=1):
        faces.append(picture("card_face_{}".format(k), 100, 140, layers(
            box(0, 0, 100, 140, (240, 235, 220), (120, 110, 100), 5), disc(50, 70, 30, colour))))
    kinds = [1, 2, 3, 2, 1, 3]
    entries = []
    for i, k in enumerate(kinds):
        at = (140 * (i % 3), 180 * (i // 3))
        entries.append(sprite_entry([back, back, lit, faces[k - 1]], at, mutex=k))
    return words_desc((302, 220), entries)


def clock():
    # The face is the board's back picture; the hands turn over it.
    face = picture("clock_face", 400, 400, layers(disc(200, 200, 196, (235, 225, 200), (90, 70, 50), 8),
                                                   *[disc(200 + 170 * math.cos(math.radians(30 * k)),
                                                          200 + 170 * math.sin(math.radians(30 * k)), 7,
                                                          (90, 70, 50)) for k in range(12)]))
    entries = []
    for kind, length, half, colour in ((0, 70, 8, (40, 40, 50)), (1, 150, 5, (140, 40, 40))):
        for n in range(1, 13):
            a = math.radians((n - 3) * 30)
            hand = picture("hand_{}_{}".format(kind, n), 320, 320, layers(
                segment(160, 160, 160 + length * math.cos(a), 160 + length * math.sin(a), half, colour)),
                hot=(160, 160))
            entries.append(sprite_entry([hand], (200, 200), mutex=kind))
    return words_desc((312, 184), entries, back=face, points=[(3, 12), (9, 6)])


def collector():
    rail = picture("rail", 480, 20, layers(box(0, 0, 480, 20, (110, 110, 120), (70, 70, 80), 3)))
    piece = []
    for n, colour in enumerate(((190, 90, 60), (230, 150, 90), (90, 180, 90))):
        piece.append(picture("slider_{}".format(n), 80, 80, layers(disc(40, 40, 38, colour, (60, 40, 30), 4))))
    entries = [sprite_entry([rail], (0, 30)), sprite_entry([rail], (0, 230))]
    # two pieces: each rail runs from x 0 to 400 of its row, the targets at 300 and 400
    for kind, y, target in ((1, 0, 300), (2, 200, 400)):
        entries.append(sprite_entry([piece[0], piece[0], piece[1], piece[2]], (0, y), mutex=kind, need=(target, y),
                                    min_length=10, particle_fx_delta=(0, y), particle_fx_highlight_delta=(400, y)))
    return words_desc((262, 184), entries)


def doll():
    torso = picture("torso", 60, 160, layers(box(0, 0, 60, 160, (200, 170, 140), (120, 90, 70), 4)), hot=(30, 0))
    limb = picture("limb", 80, 20, layers(box(0, 0, 80, 20, (210, 180, 150), (120, 90, 70), 3)), hot=(0, 10))
    entries = [
        sprite_entry([torso], (100, 40), mutex=1),
        sprite_entry([limb], (20, 20), mutex=2, need_state=2, sequence=1, Animations=["0", "45", "90"]),
        sprite_entry([limb], (80, 0), mutex=3, need_state=1, sequence=2, Animations=["0", "90"]),
    ]
    return words_desc((412, 184), entries)


def dials():
    look = picture("dial", 120, 120, layers(disc(60, 60, 58, (170, 170, 185), (70, 70, 80), 5),
                                             segment(60, 60, 110, 60, 6, (200, 60, 40))), hot=(60, 60))
    # first angle, wanted angle: the first two are swapped, the third is turned back by 20 degrees
    entries = []
    for i, (first, want) in enumerate(((90, 0), (0, 90), (200, 180))):
        entries.append(sprite_entry([look], (80 + 160 * i, 100), first_angle=first, angles=want))
    return words_desc((232, 284), entries, points=[(-10, 10)])


def bars():
    bar = [picture("crossbar_{}".format(n), 240, 16, layers(box(0, 0, 240, 16, colour, (60, 40, 20), 3)),
                   hot=(120, 8)) for n, colour in enumerate(((150, 100, 50), (190, 140, 80), (120, 80, 40)))]
    contact = picture("contact", 24, 24, layers(disc(12, 12, 11, (220, 200, 60), (90, 80, 20), 3)))
    states = [bar[0], bar[0], bar[1], bar[2]]
    entries = [sprite_entry(states, (120, 100), mutex=1), sprite_entry(states, (300, 250), mutex=1),
               sprite_entry([contact], (8, 88), mutex=2), sprite_entry([contact], (188, 318), mutex=2)]
    return words_desc((312, 184), entries, steam_time=1, type_no_demo=1)


def garden():
    flower = picture("flower", 60, 60, layers(disc(30, 30, 28, (220, 120, 160), (120, 50, 80), 4),
                                               disc(30, 30, 9, (250, 220, 90))))
    placed = picture("flower_set", 60, 60, layers(box(0, 0, 60, 60, (90, 70, 50)),
                                                   disc(30, 30, 26, (220, 120, 160), (120, 50, 80), 4),
                                                   disc(30, 30, 9, (250, 220, 90))))
    socket = picture("socket", 60, 60, layers(box(0, 0, 60, 60, (80, 60, 45), (50, 35, 25), 5)))
    # The door with its two sockets is the board's back picture; the tray lies below it.
    door = picture("garden_door", 400, 400, layers(
        box(150, 0, 410, 140, (70, 110, 60), (40, 70, 35), 6),
        box(200, 50, 260, 110, (80, 60, 45), (50, 35, 25), 5), box(300, 50, 360, 110, (80, 60, 45), (50, 35, 25), 5),
        box(0, 290, 160, 370, (150, 120, 80), (90, 70, 45), 4)))
    entries = [sprite_entry([flower], (0, 300)), sprite_entry([flower], (80, 300)),
               sprite_entry([placed], (200, 50), mutex=1), sprite_entry([placed], (300, 50), mutex=1),
               sprite_entry([socket], (200, 50), mutex=101), sprite_entry([socket], (300, 50), mutex=101)]
    return words_desc((262, 184), entries, back=door, points=[(0, 0), (0, 2)], max_count=2)


def jigsaw_owner(x, y, columns, rows, size, flip):
    """The cell a pixel of the jigsaw belongs to: its grid cell, unless it lies in a knob, a disc on an
    inner edge's middle that belongs to the cell on one side (alternating along the grid; flip swaps the
    sides)."""
    cx, cy = min(x // size, columns - 1), min(y // size, rows - 1)
    for (ax, ay, bx, by) in ((cx - 1, cy, cx, cy), (cx, cy, cx + 1, cy), (cx, cy - 1, cx, cy), (cx, cy, cx, cy + 1)):
        if not (0 <= ax < columns and 0 <= bx < columns and 0 <= ay < rows and 0 <= by < rows):
            continue
        if ax != bx:
            mx, my = bx * size, ay * size + size // 2
        else:
            mx, my = ax * size + size // 2, by * size
        if math.hypot(x + 0.5 - mx, y + 0.5 - my) <= size * 0.13:
            return (ax, ay) if (ax + ay + flip) % 2 == 0 else (bx, by)
    return (cx, cy)


def jigsaw_mask(columns, rows, size, flip):
    """White pieces parted by black lines along the cells' edges and knobs."""
    width, height = columns * size, rows * size
    owner = [[jigsaw_owner(x, y, columns, rows, size, flip) for x in range(width)] for y in range(height)]

    def pixel(x, y):
        me = owner[y][x]
        for nx, ny in ((x + 1, y), (x, y + 1)):
            if nx < width and ny < height and owner[ny][nx] != me:
                return (0, 0, 0, 255)
        if x == 0 or y == 0 or x == width - 1 or y == height - 1:
            return (0, 0, 0, 255)
        return (255, 255, 255, 255)
    return pixel


def jigsaw():
    width, height = 360, 240

    def art(x, y):
        r = 90 + x * 140 // width
        g = 120 + y * 100 // height
        b = 200 - (x + y) * 120 // (width + height)
        if math.hypot(x - 120, y - 110) < 60:
            r, g, b = 240, 210, 80
        if abs((x - 200) - (y - 40)) < 10 and x > 200:
            r, g, b = 60, 90, 60
        return (r, g, b, 255)
    write_png(os.path.join(PICTURES, "jigsaw_picture.png"), width, height, art)
    # Two cut patterns of 3 x 2 pieces of 120, their knobs on opposite sides.
    for pattern in (1, 2):
        mask = jigsaw_mask(3, 2, 120, pattern - 1)
        write_png(os.path.join(PICTURES, "jigsaw_cut{}.png".format(pattern)), width, height, mask)
        write_png(os.path.join(PICTURES, "jigsaw_blur{}.png".format(pattern)), width, height, mask)
    files = {}
    for n in (1, 2, 3, 4):
        pattern = 1 if n % 2 else 2
        files["mask_alghorithm{}".format(n)] = "{}/Pictures/jigsaw_cut{}.png".format(DATA_ROOT, pattern)
        files["mask_blur{}".format(n)] = "{}/Pictures/jigsaw_blur{}.png".format(DATA_ROOT, pattern)
    members = "".join("    <{0}>{1}</{0}>\n".format(k, files[k]) for k in
                      ["mask_alghorithm1", "mask_blur1", "mask_alghorithm2", "mask_blur2", "mask_alghorithm3",
                       "mask_blur3", "mask_alghorithm4", "mask_blur4"])
    # Every piece starts at one point below the board, so each lies where the run can find it.
    return ('<?xml version="1.0" ?>\n<Puzzle>\n    <back></back>\n    <back_delta><x>0</x><y>0</y></back_delta>\n'
            '    <Name_Puzzle>{root}/Pictures/jigsaw_picture.png</Name_Puzzle>\n{members}'
            '    <position><x>{x}</x><y>{y}</y></position>\n    <width>{w}</width>\n    <height>{h}</height>\n'
            '    <position_mini><x>40</x><y>40</y></position_mini>\n    <scale_mini>0.3</scale_mini>\n'
            '    <alpha_back>40</alpha_back>\n    <particle></particle>\n    <particle_time>0</particle_time>\n'
            '    <rects size="1"><rect><left>{px}</left><top>{py}</top><right>{px}</right><bottom>{py}</bottom></rect>'
            '</rects>\n</Puzzle>\n').format(root=DATA_ROOT, members=members, x=JIGSAW_AT[0], y=JIGSAW_AT[1], w=width,
                                              h=height, px=JIGSAW_HEAP[0], py=JIGSAW_HEAP[1])


# ---- the second row of games: switches, sliders, gears and chains ----

def eyes():
    closed = picture("eye_closed", 80, 80, layers(disc(40, 40, 38, (120, 100, 90), (60, 45, 40), 4),
                                                  box(10, 36, 70, 44, (60, 45, 40))))
    opened = picture("eye_open", 80, 80, layers(disc(40, 40, 38, (240, 240, 230), (60, 45, 40), 4),
                                                disc(40, 40, 16, (60, 120, 170)), disc(40, 40, 6, (20, 20, 30))))
    # Eye 0 closes eye 1; eye 1 opens eye 2 with it.
    links = [("1", ""), ("", "2"), ("", "")]
    entries = [sprite_entry([closed, closed, opened], (120 * i, 0), mutex=1, drop_spt=close, neighbors=opens)
               for i, (close, opens) in enumerate(links)]
    return words_desc((352, 344), entries)


def keys():
    key = [picture("code_key_{}".format(k), 80, 80, layers(box(0, 0, 80, 80, (170, 160, 140), (80, 70, 60), 5),
                                                           *pips(k, 80, (50, 40, 30)))) for k in (1, 2, 3)]
    lit = picture("code_key_lit", 80, 80, layers(box(0, 0, 80, 80, (230, 210, 150), (80, 70, 60), 5)))
    empty = picture("code_slot", 80, 30, layers(box(0, 0, 80, 30, (60, 60, 70), (30, 30, 40), 3)))
    full = picture("code_slot_full", 80, 30, layers(box(0, 0, 80, 30, (90, 200, 110), (30, 30, 40), 3)))
    wrong = picture("code_wrong", 280, 24, layers(box(0, 0, 280, 24, (210, 50, 40), (90, 20, 20), 3)))
    entries = [sprite_entry([key[k], key[k], lit], (100 * k, 0), mutex=k + 1) for k in range(3)]
    entries += [sprite_entry([empty, full], (100 * k, 110), mutex=101 + k) for k in range(3)]
    entries.append(sprite_entry([wrong], (0, 170), mutex=1000))
    return words_desc((372, 300), entries, points=[(2, 0), (3, 0), (1, 0)])


def heights():
    def look(colour):
        return layers(box(0, 0, 60, 40, colour, (50, 50, 60), 4))
    plain = picture("slider", 60, 40, look((140, 140, 160)))
    over = picture("slider_over", 60, 40, look((180, 180, 200)))
    placed = picture("slider_placed", 60, 40, look((100, 190, 110)))
    # Two sliders from y 300: the first wanted at 200, the second at 160; both between 20 and 340.
    entries = [sprite_entry([plain, plain, over, placed], (150 * i, 300), need=(150 * i, want), min_height=20,
                            max_height=340, min_length=8) for i, want in enumerate((200, 160))]
    return words_desc((412, 184), entries)


def gather():
    def look(colour, edge):
        return layers(disc(40, 40, 38, colour, edge, 5))
    kinds = [(look((200, 80, 70), (90, 30, 30)), look((240, 130, 120), (90, 30, 30)), look((250, 200, 190),
                                                                                           (250, 240, 120))),
             (look((70, 110, 200), (30, 40, 90)), look((120, 160, 240), (30, 40, 90)), look((190, 210, 250),
                                                                                            (250, 240, 120)))]
    pictures = []
    for k, (plain, over, picked) in enumerate(kinds, start=1):
        pictures.append([picture("token_{}".format(k), 80, 80, plain), picture("token_{}_over".format(k), 80, 80, over),
                         picture("token_{}_picked".format(k), 80, 80, picked)])
    # Kind 1 gathers in the left column, kind 2 in the right: the bottom row stands swapped.
    tokens = [(1, (100, 0)), (2, (200, 0)), (2, (100, 100)), (1, (200, 100))]
    entries = []
    for kind, at in tokens:
        plain, over, picked = pictures[kind - 1]
        entries.append(sprite_entry([plain, plain, over, picked], at, mutex=kind))
    return words_desc((262, 284), entries, coeff_swap=100, max_count=2, step=100)


def locker():
    bolt = picture("bolt", 60, 120, layers(box(0, 0, 60, 120, (150, 150, 160), (70, 70, 80), 5)))
    bolt_over = picture("bolt_over", 60, 120, layers(box(0, 0, 60, 120, (190, 190, 200), (70, 70, 80), 5)))
    button = picture("bolt_reset", 80, 80, layers(disc(40, 40, 38, (200, 170, 60), (100, 80, 20), 5)))
    # The middle bolt stays; the outer two are drawn back. The button pushes every bolt out again.
    entries = [sprite_entry([bolt, bolt, bolt_over], (100 * i, 0), mutex=1, accept_good_state=wanted)
               for i, wanted in enumerate((0, 1, 0))]
    entries.append(sprite_entry([button, button, button, button], (320, 20), mutex=2))
    return words_desc((362, 300), entries)


def lockgate():
    part = picture("gate_wheel", 120, 120, layers(disc(60, 60, 58, (160, 130, 90), (80, 60, 40), 5),
                                                   segment(60, 60, 115, 60, 7, (60, 40, 25))), hot=(60, 60))
    # Both wheels must stand an eighth turn off the quarter marks.
    entries = [sprite_entry([part], (60 + 200 * i, 60), mutex=i + 1) for i in range(2)]
    return words_desc((352, 324), entries, points=[(45, 45)])


def gears():
    gear = picture("gear", 90, 90, layers(disc(45, 45, 44, (170, 150, 90), (90, 70, 30), 6),
                                           disc(45, 45, 8, (90, 70, 30))), hot=(45, 45))
    spot = picture("gear_spot", 16, 16, layers(disc(8, 8, 7, (60, 50, 40), (230, 220, 200), 2)), hot=(8, 8))
    # Three spots 80 apart on a row (two neighbours' gears overlap by 10), the gears below them.
    entries = [sprite_entry([spot], (100 + 80 * i, 100), mutex=1) for i in range(3)]
    entries += [sprite_entry([gear], (100 + 120 * i, 280), mutex=0) for i in range(3)]
    return words_desc((312, 184), entries, points=[(5, 20)])


def lift():
    shaft = picture("lift_track", 40, 320, layers(box(0, 0, 40, 320, (90, 80, 70), (50, 40, 30), 3)))
    handle = picture("lift_handle", 30, 30, layers(disc(15, 15, 14, (200, 60, 50), (90, 20, 20), 3)), hot=(15, 15))
    handle_held = picture("lift_handle_held", 30, 30, layers(disc(15, 15, 14, (250, 120, 90), (90, 20, 20), 3)),
                          hot=(15, 15))
    car = picture("lift_car", 100, 60, layers(box(0, 0, 100, 60, (120, 140, 170), (50, 60, 80), 4)), hot=(50, 30))
    # The handle runs up the track from its foot; brought above y 60 it lifts the car to the top.
    entries = [sprite_entry([shaft, shaft, shaft], (100, 0), mutex=2),
               sprite_entry([car], (120, 290), mutex=1),
               sprite_entry([handle, handle, handle_held], (120, 290), mutex=3, min_height=60)]
    return words_desc((392, 204), entries)


def levers():
    lever = picture("lever", 40, 100, layers(box(15, 0, 25, 100, (90, 80, 70)), disc(20, 14, 13, (180, 60, 50))))
    lever_over = picture("lever_over", 40, 100, layers(box(15, 0, 25, 100, (90, 80, 70)),
                                                       disc(20, 14, 13, (240, 110, 90))))
    lamp = [picture("lamp_{}".format(n), 60, 60, layers(disc(30, 30, 28, colour, (50, 50, 50), 4)))
            for n, colour in enumerate(((70, 70, 80), (200, 160, 60), (90, 210, 100)))]
    # Lever 1 lights lamps 1 and 2 at once, lever 2 steps lamp 3 twice to its last light.
    entries = [sprite_entry([lever, lever, lever_over], (0, 0), mutex=1),
               sprite_entry([lever, lever, lever_over], (80, 0), mutex=2),
               sprite_entry([lamp[0], lamp[0], lamp[2]], (200, 20), first_state=1, sequence=1),
               sprite_entry([lamp[0], lamp[0], lamp[2]], (280, 20), first_state=1, sequence=1),
               sprite_entry([lamp[0], lamp[0], lamp[1], lamp[2]], (360, 20), first_state=1, sequence=2)]
    return words_desc((282, 334), entries)


def links():
    def look(colour):
        return layers(disc(15, 15, 14, colour, (40, 40, 40), 3))
    point = picture("link_point", 30, 30, look((200, 200, 210)), hot=(15, 15))
    over = picture("link_point_over", 30, 30, look((240, 240, 150)), hot=(15, 15))
    joined = picture("link_point_joined", 30, 30, look((90, 200, 110)), hot=(15, 15))
    spark = picture("link_spark", 30, 30, layers(disc(15, 15, 10, (250, 140, 40))), hot=(15, 15))
    looks = [point, point, over, joined]
    # Two chains of three: each point names the one before it, the last also -1.
    entries = []
    for chain in range(2):
        for k in range(3):
            before = "" if k == 0 else str(3 * chain + k - 1) + ("|-1" if k == 2 else "")
            entries.append(sprite_entry(looks, (120 * k, 150 * chain), mutex=chain + 1, neighbors=before))
    entries.append(sprite_entry([spark], (600, 400), mutex=100, max_height=1))
    return words_desc((392, 284), entries)


def rings():
    shape = picture("ring_shape", 30, 30, layers(box(0, 0, 30, 30, (120, 90, 160), (60, 40, 90), 3)), hot=(15, 15))
    centre = picture("ring_centre", 20, 20, layers(disc(10, 10, 9, (230, 230, 240))), hot=(10, 10))
    loose = picture("ring_point", 20, 20, layers(disc(10, 10, 9, (200, 120, 60))), hot=(10, 10))
    snapped = picture("ring_point_set", 20, 20, layers(disc(10, 10, 9, (90, 200, 110))), hot=(10, 10))
    # Three shapes on a circle of 100 round (300, 150); the ring of three points waits round (100, 300).
    entries = []
    for a in (-90, 30, 150):
        at = (round(300 + 100 * math.cos(math.radians(a))), round(150 + 100 * math.sin(math.radians(a))))
        entries.append(sprite_entry([shape], at, mutex=1))
    entries.append(sprite_entry([centre, loose, snapped], (100, 300), need=(100, 200), mutex=2, min_length=20,
                                first_state=3))
    return words_desc((312, 234), entries)


def energy():
    source = picture("energy_source", 70, 60, layers(box(0, 0, 70, 60, (220, 190, 60), (110, 90, 20), 4)))
    target = picture("energy_target", 60, 60, layers(box(0, 0, 60, 60, (120, 120, 130), (60, 60, 70), 4)))
    stub = picture("energy_stub", 60, 60, layers(box(0, 20, 60, 40, (150, 110, 70))))
    long_bar = picture("energy_bar", 130, 60, layers(box(0, 20, 130, 40, (150, 110, 70))))
    dark = picture("energy_joint", 20, 20, layers(box(0, 0, 20, 20, (70, 70, 80))))
    lit = picture("energy_joint_lit", 20, 20, layers(box(0, 0, 20, 20, (250, 240, 120))))
    # The piece reaches the target only turned to its long picture; the joints lie where the pieces meet.
    entries = [sprite_entry([source], (0, 0), mutex=1),
               sprite_entry([stub, long_bar], (60, 0), mutex=0, need_state=1),
               sprite_entry([target], (180, 0), mutex=2),
               sprite_entry([dark, lit], (55, 20), mutex=3),
               sprite_entry([dark, lit], (175, 20), mutex=3)]
    return words_desc((392, 354), entries)


def flower():
    """Two rings of six petals round a centre; each petal's six looks: shown, plain, under the brush,
    painted, wrong and its ring done."""
    def petal(size, colour, edge):
        return layers(disc(size / 2, size / 2, size / 2 - 1, colour, edge))
    rings = [("inner", 36, 60, [(245, 240, 230), (250, 225, 225), (215, 50, 50), (90, 80, 80), (170, 20, 40)]),
             ("outer", 44, 130, [(240, 240, 235), (250, 245, 210), (240, 200, 40), (90, 90, 80), (230, 150, 20)])]
    entries = [sprite_entry([picture("flower_centre", 60, 60, layers(disc(30, 30, 29, (120, 80, 30))))],
                            (FLOWER_CENTRE[0] - 30, FLOWER_CENTRE[1] - 30), mutex=2)]
    for ring, (name, size, radius, colours) in enumerate(rings):
        plain, under, painted, wrong, done = [picture("petal_{}_{}".format(name, look), size, size,
                                                      petal(size, c, (120, 110, 100)))
                                              for look, c in zip(("plain", "under", "painted", "wrong", "done"),
                                                                 colours)]
        for k in range(6):
            # Petal k of a ring sits at k sixths of a turn; its place in the painting order is k.
            x, y = flower_petal(ring, k)
            entries.append(sprite_entry([plain, plain, under, painted, wrong, done],
                                        (x - size // 2, y - size // 2), mutex=ring, sequence=k))
    return words_desc(FLOWER_ORIGIN, entries)


def flower_petal(ring, k):
    """The centre of petal k of a ring on the board."""
    radius = (60, 130)[ring]
    a = math.radians(-90 + 60 * k + 30 * ring)
    return (round(FLOWER_CENTRE[0] + radius * math.cos(a)), round(FLOWER_CENTRE[1] + radius * math.sin(a)))


def poppy():
    """A poppy painted red in three stages with the palette's brush: its middle, then the four petals along
    the axes from the top round to the left, then the four between them from the top right. Red, because
    the brush comes from the painted flower dipped in red and stays so while the palette is open. Each
    part's looks: plain (at rest), the brush over it, sketched (a later stage, and the moment of a press)
    and painted."""
    def looks(name, size, painted):
        r = size / 2
        return [picture("poppy_{}_{}".format(name, look), size, size, layers(disc(r, r, r - 1, colour, edge)))
                for look, colour, edge in (("plain", (245, 240, 225), (140, 130, 110)),
                                           ("over", (250, 225, 215), (220, 60, 50)),
                                           ("sketch", (200, 198, 192), (160, 155, 150)),
                                           ("painted", painted, (90, 20, 20)))]
    entries = [poppy_entry(looks("middle", 80, (120, 20, 30)), POPPY_CENTRE, 80, stage=0)]
    petal = looks("petal", 56, (215, 40, 40))
    for stage in (1, 2):
        for k in range(4):
            entries.append(poppy_entry(petal, poppy_petal(stage, k), 56, stage=stage))
    return words_desc(POPPY_ORIGIN, entries, wait_press_demo=0.3, wait_demo_step=0.3, pause_time=0.3)


def poppy_petal(stage, k):
    """The middle of petal k of a stage on the board: the first stage's from the top clockwise a quarter
    turn apart, the second's an eighth further on."""
    a = math.radians(-90 + 90 * k + 45 * (stage - 1))
    return (round(POPPY_CENTRE[0] + POPPY_RADIUS * math.cos(a)),
            round(POPPY_CENTRE[1] + POPPY_RADIUS * math.sin(a)))


def poppy_entry(looks, centre, size, stage):
    plain, over, sketch, painted = looks
    # Every part wants brush 1 dipped in paint 1, the palette's red.
    return sprite_entry([plain], (centre[0] - size // 2, centre[1] - size // 2), mutex=stage,
                        States_Over=[over], States_Press=[sketch], States_Finished=[painted], brush=1, paint=1)


# ---- the paints: a scene whose box, brush and pots go into the palette as it opens, and a seed packet to
# find ----

PAINT_OBJECTS = [("paintbox", "CreatePalette", "", (150, 330)), ("brush", "ToBrush", "1", (330, 300)),
                 ("red", "ToPaint", "1", (520, 360)), ("yellow", "ToPaint", "2", (640, 360)),
                 ("seeds", "", "", (800, 260))]


def paint_object_picture(name):
    if name == "paintbox":
        return picture("obj_paintbox", 90, 60, layers(box(0, 0, 90, 60, (170, 130, 85), (90, 60, 30), 4),
                                                       disc(25, 30, 10, (200, 40, 40)),
                                                       disc(65, 30, 10, (235, 200, 40))))
    if name == "brush":
        return picture("obj_brush", 30, 100, layers(box(11, 24, 19, 100, (110, 70, 35)),
                                                     box(2, 0, 28, 26, (225, 210, 170))))
    if name == "seeds":
        return picture("obj_seeds", 50, 70, layers(box(0, 0, 50, 70, (120, 170, 90), (60, 90, 40), 3),
                                                    disc(25, 35, 12, (240, 200, 60))))
    colour = {"red": (200, 40, 40), "yellow": (235, 200, 40)}[name]
    return picture("obj_" + name, 56, 56, layers(disc(28, 28, 27, colour, (60, 50, 40))))


def paint_object(name, mode, param):
    """The object's description; an object that flies into the palette leaves the scene, the brush goes to
    an empty state."""
    path = "{}/Pictures/obj_{}.png".format(DATA_ROOT, name)
    state = "        <state>\n            <sprite>{}</sprite>\n".format(path)
    if mode:
        state += "            <mode>{}</mode>\n".format(mode)
    if param:
        state += "            <mode_param>{}</mode_param>\n".format(param)
    if mode:
        # The palette's things act as the scene opens: a flight into the palette leaves the inventory opening
        # for it, which would hold off the clicks on the others.
        state += "            <auto_play>1</auto_play>\n"
    state += "        </state>\n"
    if mode == "ToBrush":
        state += "        <state>\n            <sprite>{}/Pictures/obj_none.png</sprite>\n        </state>\n".format(
            DATA_ROOT)
    return ("<Object>\n    <name>pz_{0}</name>\n    <name_desc>pz_find_{0}</name_desc>\n    <type>pz_{0}</type>\n"
            "    <states>\n{1}    </states>\n    <sprite>{2}</sprite>\n    <layer>4</layer>\n    <decor>0</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(name, state, path)


def paints():
    os.makedirs(os.path.join(ROOT, "Objects"), exist_ok=True)
    picture("obj_none", 1, 1, lambda x, y: CLEAR)
    lines = []
    for name, mode, param, at in PAINT_OBJECTS:
        paint_object_picture(name)
        write(os.path.join(ROOT, "Objects", "pz_{}.xml".format(name)), paint_object(name, mode, param))
        lines.append("                <object><name>pz_{}</name><position><x>{}</x><y>{}</y></position>"
                     "<rotation>0</rotation><hide>0</hide><type>0</type></object>".format(name, at[0], at[1]))
    return ('<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n            <index>1</index>\n'
            '            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n'
            '            <objects size="{}">\n{}\n            </objects>\n        </field>\n    </fields>\n'
            '</Scene>\n').format(len(lines), "\n".join(lines))


# ---- description text ----

# The members of a board element and of a description in the order the reader takes them: a member out of
# this order would be skipped.
ELEMENT_ORDER = ["States", "States_Over", "States_Press", "States_Finished", "mutex", "sequence", "brush", "paint",
                 "dialog", "error_dialog", "position", "need_position",
                 "min_height", "max_height", "min_length", "first_state", "need_state", "accept_good_state",
                 "angles", "first_angle", "drop_spt", "particle_fx_delta", "particle_fx_highlight_delta",
                 "neighbors", "Animations"]
DESC_ORDER = ["points", "coeff_swap", "max_count", "steam_time", "wait_press_demo", "wait_demo_step", "pause_time",
              "words", "type_no_demo", "bonus_matrix", "step"]


def actions(tag, names):
    return '<{0} size="{1}">{2}</{0}>'.format(tag, len(names), "".join("<action>{}</action>".format(n) for n in names))


def vector(tag, at):
    return "<{0}><x>{1}</x><y>{2}</y></{0}>".format(tag, at[0], at[1])


def sprite_entry(states, at, mutex=0, need=None, first_state=0, need_state=0, **members):
    """One board element; members holds further members by name (numbers, points as pairs, lists)."""
    values = dict(members)
    values.update(States=states, mutex=mutex, position=at, need_position=need or at, first_state=first_state,
                  need_state=need_state)
    text = "        <Sprite>"
    for name in ELEMENT_ORDER:
        if name not in values:
            continue
        value = values.pop(name)
        if isinstance(value, list):
            text += actions(name, value)
        elif isinstance(value, tuple):
            text += vector(name, value)
        else:
            text += "<{0}>{1}</{0}>".format(name, value)
    assert not values, "members out of the known order: {}".format(values)
    return text + "</Sprite>"


def words_desc(origin, entries, back=None, **members):
    """A board description at the board origin with its elements, the board's back picture (drawn at the
    origin) and further members by name."""
    text = ('<?xml version="1.0" ?>\n<TWordsDesc>\n    <Puzzle>\n        <field_data><position><x>{}</x><y>{}</y>'
            '</position></field_data>\n'.format(*origin))
    if back:
        text += "        <back_image>{}</back_image>\n".format(back)
    text += "    </Puzzle>\n"
    text += '    <Sprites_Desc_States size="{}">\n{}\n    </Sprites_Desc_States>\n'.format(len(entries),
                                                                                         "\n".join(entries))
    for name in DESC_ORDER:
        if name not in members:
            continue
        value = members.pop(name)
        if isinstance(value, list):
            text += '    <{0} size="{1}">{2}</{0}>\n'.format(name, len(value),
                                                           "".join(vector("qel_vector", v) for v in value))
        else:
            text += "    <{0}>{1}</{0}>\n".format(name, value)
    assert not members, "members out of the known order: {}".format(members)
    return text + "</TWordsDesc>\n"


# ---- the room ----

# The games in the order they are played, with their game types.
GAMES = [("lock", 70, lock), ("gate", 40, gate), ("relief", 38, relief), ("boxes", 52, boxes),
         ("cards", 54, cards), ("clock", 36, clock), ("collector", 66, collector), ("doll", 69, doll),
         ("dials", 42, dials), ("bars", 50, bars), ("garden", 35, garden), ("jigsaw", 13, jigsaw),
         ("eyes", 58, eyes), ("keys", 45, keys), ("heights", 28, heights), ("gather", 61, gather),
         ("locker", 33, locker), ("lockgate", 39, lockgate), ("gears", 41, gears), ("lift", 48, lift),
         ("levers", 62, levers), ("links", 56, links), ("rings", 68, rings), ("energy", 31, energy),
         ("paints", 0, paints), ("flower", 46, flower), ("poppy", 44, poppy)]

# What a game's record adds after its behaviour: the paints scene's list of things to find and the big
# palette of the games painted with it.
RECORD_EXTRA = {
    "paints": {"game_params": ["finds:pz_seeds#1", "find_count:1", "click_score:100"]},
    "flower": {"palette_on": 1},
    "poppy": {"palette_on": 1},
}


def background(x, y):
    """A panelled wall: warm stripes of wood with darker seams."""
    shade = 70 + (x * 7 + y * 3) // 64 % 18
    if x % 128 < 4 or y % 192 < 3:
        return (40, 28, 20, 255)
    return (shade + 40, shade + 15, shade - 15, 255)


MAP_SPOT = """                <sub><name>Puzzles</name><sub_location>{n}</sub_location><start_game>0</start_game>
                    <default_name_desc>The puzzle room</default_name_desc><n>{n}</n>
                    <state_general><sprite>spt_map_spot_general</sprite><font>fnt_main</font></state_general>
                    <state_over><sprite>spt_map_spot_over</sprite><font>fnt_main</font></state_over>
                    <state_inactive><sprite>spt_map_spot_inactive</sprite><font>fnt_suggest</font></state_inactive>
                    <state_no_finished><sprite>spt_map_spot_no_finished</sprite><font>fnt_main</font></state_no_finished>
                    <position><x>{x}</x><y>{y}</y></position>
                    <rect><left>0</left><top>0</top><right>128</right><bottom>128</bottom></rect>
                </sub>
"""

LEVEL_SPOT = "        <sub><name>Puzzles</name><sub_location>{n}</sub_location><start_game>0</start_game><n>{n}</n></sub>\n"


def update_resource_script():
    path = os.path.join(DEMO, "location.res")
    text = read(path)
    lines = [BEGIN]
    for name, file, w, h, hx, hy in sprites:
        texture = "tex" + name[3:]
        lines.append('Texture {} {{ filename = "{}/Pictures/{}" }}'.format(texture, DATA_ROOT, file))
        hot = " hotspot = {},{}".format(hx, hy) if hx or hy else ""
        lines.append("Sprite {} {{ texture = {} rect = 0,0,{},{}{} }}".format(name, texture, w, h, hot))
    lines.append(END)
    block = "\n".join(lines)
    # An earlier run's block is replaced where it stands; a first run appends it.
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + block + text[text.index(END) + len(END):]
    else:
        if not text.endswith("\n"):
            text += "\n"
        text += block + "\n"
    write(path, text)


def update_location():
    build({"sub": SUB_LOCATION,
           "games": [game(n, "puzzles_" + name, "{}/{}.xml".format(DATA_ROOT, name), kind, Backgrounds=["spt_pz_back"],
                          game_behavior=["game"], **RECORD_EXTRA.get(name, {}))
                     for n, (name, kind, _) in enumerate(GAMES)]})


def place_spot(text, entry, end_tag):
    """The spot's entry where an earlier run put it, else before the end tag; the list recounted."""
    spot = re.compile(r"[ ]*<sub><name>Puzzles</name>.*?</sub>\n", re.S)
    found = spot.search(text)
    if found:
        text = text[:found.start()] + entry + text[found.end():]
    else:
        at = text.index(end_tag)
        text = text[:at] + entry + text[at:]
    return recount(text, "location", "sub")


def update_maps():
    path = os.path.join("data", "Data", "Scripts", "Game", "Maps.xml")
    write(path, place_spot(read(path), MAP_SPOT.format(n=SUB_LOCATION, x=SPOT[0], y=SPOT[1]),
                           "            </location>"))
    path = os.path.join("data", "Data", "Maps", "Global_Map_Locations.xml")
    write(path, place_spot(read(path), LEVEL_SPOT.format(n=SUB_LOCATION), "    </location>"))


def update_objects_and_names():
    """The paints scene's objects in the demo's object list, and the seed packet's name in its list."""
    path = os.path.join(DEMO, "Objects.xml")
    lines = [line for line in read(path).splitlines(True) if DATA_ROOT + "/Objects/" not in line]
    at = lines.index("</Objects>\n") if "</Objects>\n" in lines else len(lines) - 1
    lines[at:at] = ["    <Object>{}/Objects/pz_{}.xml</Object>\n".format(DATA_ROOT, name)
                    for name, _, _, _ in PAINT_OBJECTS]
    write(path, "".join(lines))
    path = os.path.join(DEMO, "Localization.xml")
    lines = [line for line in read(path).splitlines(True) if "<Token>pz_find_" not in line]
    at = next(k for k, line in enumerate(lines) if "</Localization>" in line)
    lines[at:at] = ["    <Element><Token>pz_find_seeds</Token><Text>Seeds</Text></Element>\n"]
    write(path, "".join(lines))


def main():
    os.makedirs(PICTURES, exist_ok=True)
    picture("back", 1024, 768, background)
    for name, _, make in GAMES:
        write(os.path.join(ROOT, name + ".xml"), make())
    update_resource_script()
    update_objects_and_names()
    update_location()
    update_maps()


if __name__ == "__main__":
    main()
