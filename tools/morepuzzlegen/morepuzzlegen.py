#!/usr/bin/env python3
"""Writes the demo's "more puzzles" room into "data/Data/Maps/Demo/MorePuzzles": a sub-location with a spot
of its own on the location map, whose games follow each other, each played as a scene of its own: four
press buttons to press in the order they show, a 4 x 4 sliding fifteen and a 3 x 3 picture swap (each
picture in three looks: home, away, under the mouse), a lock whose two sockets take pegs of two kinds, and a brush with two pots of paint for two flowers. It draws their pictures, writes their descriptions,
lists their sprites in the location's resource script between two marker lines, and adds the sub-location
to the location file and its spot to the two map files; a new run replaces what an earlier run added.

It also writes the notepad (pages turned by two buttons), which is no game of this room: a notepad never
ends, so the room would never end after it. The workshop (tools/helpergen) opens it from its notebook in
its mini-game window, whose close button puts it away; its field is placed inside that window.

The board positions below are what the end-to-end run clicks: keep tests/minigames/more_puzzles_e2e_test.cpp
in step when they change.

Run from the project root: tools/morepuzzlegen/morepuzzlegen.py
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
ROOT = os.path.join(DEMO, "MorePuzzles")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Maps/Demo/MorePuzzles"
SUB_LOCATION = 41
SPOT = (860, 600)
BEGIN = "; -- more puzzles (tools/morepuzzlegen) --"
END = "; -- end of more puzzles --"

BUTTONS_AT = (322, 334)   # the press buttons' field: four buttons of 80, 100 apart
BUTTON_ORDER = "2 0 3 1"
FIFTEEN_AT = (352, 224)   # the fifteen's corner: tiles of 80
SWAP_AT = (362, 234)      # the swap picture's corner: tiles of 100
LOCK_AT = (312, 234)      # the lock's field: its body at (100, 0), sockets and parts below
LOCK_SOCKETS = [(140, 60), (220, 60)]
PAINT_AT = (262, 284)     # the brush at (0, 0), pots at (100, 40) and (180, 40), targets at (300, 0), (420, 0)
LOCK_PARTS = [(1, (-200, 0)), (1, (-200, 160)), (2, (420, 0)), (2, (420, 160))]  # kind, place
MAZE_AT = (0, 0)          # the maze's field is the screen: the board turns about (512, 384)
MAZE_CENTRE = (512, 384)
MAZE_BALL = (512, 350)
# The board's walls: rings (inner and outer radius) with a gap each, centred where the board's angle a
# brings it under the middle (the ball falls straight down), half 0.3 radians wide.
MAZE_RINGS = [(60, 72, 0.6), (120, 132, -0.5), (180, 196, 0.9)]
MAZE_BUTTONS = [(3, (690, 560)), (5, (164, 560)), (6, (164, 120))]  # kind, top-left corner; 80 x 80, clear of the play screen's buttons
LINKS_AT = (412, 284)     # the linked places' field: places (hot spot in their middle) 200 apart
LINK_PLACES = [(1, (0, 0), 2), (2, (200, 0), 3), (3, (200, 200), 4), (4, (0, 200), 1)]  # number, place, next
LINK_PIECES = [((200, 50, 40), 1, 3), ((50, 80, 200), 3, 1)]  # colour, place it starts on, place it wants
REACH_AT = (272, 184)     # the reachable places' field: a row of five places 120 apart, a sixth above
REACH_PLACES = [(1, (0, 200), "2"), (2, (120, 200), "1|3"), (3, (240, 200), "2|4|6"), (4, (360, 200), "3|5"),
                (5, (480, 200), "4"), (6, (240, 60), "3")]
REACH_PIECES = [((200, 50, 40), 1, 5), ((50, 80, 200), 5, 1)]  # colour, place it starts on, place it wants
# The notepad's field, from the corner of the workshop's mini-game window (640 x 420 at (112, 176), its close
# button at (600, 8) in it): pages of 400 x 300 at (0, 0), buttons of 80 below them.
NOTEPAD_AT = (120, 10)
NOTEPAD_PAGES = 3
NOTEPAD_BUTTONS = [(1, (0, 320)), (2, (320, 320))]  # kind (1 previous, 2 next), top-left corner

sprites = []  # (name, file, width, height, hot spot)


def picture(name, width, height, pixel, hot=(0, 0)):
    write_png(os.path.join(PICTURES, name + ".png"), width, height, pixel)
    sprites.append(("spt_mp_" + name, name + ".png", width, height, hot))
    return "spt_mp_" + name


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


# ---- the press buttons ----

BUTTON_COLOURS = [(200, 60, 50), (60, 160, 80), (60, 100, 200), (230, 190, 50)]


def button(colour, lit, ring):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
        if d > 38:
            return (0, 0, 0, 0)
        if d > 33:
            return ring + (255,)
        return shade(colour, lit) + (255,)
    return pixel


def press_buttons():
    entries = []
    for k, colour in enumerate(BUTTON_COLOURS):
        normal = picture("button_{}".format(k), 80, 80, button(colour, 0.7, (60, 50, 40)))
        over = picture("button_{}_over".format(k), 80, 80, button(colour, 0.85, (230, 230, 230)))
        pressed = picture("button_{}_pressed".format(k), 80, 80, button(colour, 1.25, (255, 255, 255)))
        error = picture("button_{}_error".format(k), 80, 80, button((220, 30, 30), 1.0, (120, 0, 0)))
        entries.append(
            "        <Sprite>\n"
            "            <States size=\"1\"><action>{n}</action></States>\n"
            "            <States_Over size=\"1\"><action>{o}</action></States_Over>\n"
            "            <States_Press size=\"1\"><action>{p}</action></States_Press>\n"
            "            <States_Error size=\"1\"><action>{e}</action></States_Error>\n"
            "            <position><x>{x}</x><y>0</y></position>\n"
            "        </Sprite>\n".format(n=normal, o=over, p=pressed, e=error, x=100 * k))
    mask = picture("press_mask", 400, 80, lambda x, y: (200, 30, 30, 140))
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"4\">\n{entries}    </Sprites_Desc_States>\n"
            "    <wait_press_demo>0.4</wait_press_demo>\n"
            "    <wait_demo_step>0.6</wait_demo_step>\n"
            "    <mask_spt>{mask}</mask_spt>\n"
            "    <mask_position><x>-10</x><y>0</y></mask_position>\n"
            "    <pause_time>0.5</pause_time>\n"
            "    <words>{order}</words>\n"
            "</TWordsDesc>\n").format(x=BUTTONS_AT[0], y=BUTTONS_AT[1], entries="".join(entries), mask=mask,
                                      order=BUTTON_ORDER)


# ---- the tile pictures ----

def digit_cells(n):
    """The cells of a 3 x 5 figure for the number's digits, side by side."""
    shapes = {"0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
              "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
              "8": "111101111101111", "9": "111101111001111"}
    cells = set()
    for i, ch in enumerate(str(n)):
        for k, bit in enumerate(shapes[ch]):
            if bit == "1":
                cells.add((i * 4 + k % 3, k // 3))
    return cells, len(str(n)) * 4 - 1


def tiles_picture(name, columns, rows, size, base, factor, numbered):
    figures = {}
    for t in range(columns * rows):
        figures[t] = digit_cells(t + 1)

    def pixel(x, y):
        c, r = x // size, y // size
        t = c + columns * r
        lx, ly = x % size, y % size
        if lx < 3 or ly < 3 or lx >= size - 3 or ly >= size - 3:
            return shade((40, 30, 25), factor) + (255,)
        colour = base(c, r, lx, ly)
        if numbered:
            cells, width = figures[t]
            unit = size // 10
            ox, oy = (size - width * unit) // 2, (size - 5 * unit) // 2
            if (lx - ox) >= 0 and (ly - oy) >= 0 and ((lx - ox) // unit, (ly - oy) // unit) in cells \
                    and (lx - ox) // unit < width and (ly - oy) // unit < 5:
                colour = (250, 245, 230)
        return shade(colour, factor) + (255,)
    return picture(name, columns * size, rows * size, pixel)


def fifteen_base(c, r, lx, ly):
    return (70 + 40 * c, 90 + 25 * r, 150 - 20 * c)


def swap_base(c, r, lx, ly):
    x, y = c * 100 + lx, r * 100 + ly
    d = math.hypot(x - 150, y - 150)
    band = int(d // 25) % 3
    return [(210, 120, 60), (90, 150, 200), (230, 200, 90)][band]


def tile_game(name, columns, rows, size, at, base, numbered, sounds=False):
    looks = [tiles_picture("{}_{}".format(name, look), columns, rows, size, base, factor, numbered)
             for look, factor in (("home", 1.0), ("away", 0.7), ("lit", 1.3))]
    return ("<TWordsDesc>\n"
            "    <Puzzle>\n"
            "        <field_data><width>{c}</width><height>{r}</height>"
            "<position><x>{x}</x><y>{y}</y></position></field_data>\n"
            "        <inactive_image>{l[0]}</inactive_image>\n"
            "        <active_image>{l[1]}</active_image>\n"
            "        <over_image>{l[2]}</over_image>\n"
            "    </Puzzle>\n"
            "    <step>400</step>\n"
            "</TWordsDesc>\n").format(c=columns, r=rows, x=at[0], y=at[1], l=looks)


def fifteen():
    return tile_game("fifteen", 4, 4, 80, FIFTEEN_AT, fifteen_base, True)


def swap():
    return tile_game("swap", 3, 3, 100, SWAP_AT, swap_base, False)


# ---- the lock ----

def peg(colour):
    def pixel(x, y):
        if x < 4 or x >= 36 or y < 4 or y >= 76:
            return (0, 0, 0, 0)
        if (x - 20) ** 2 + (y - 22) ** 2 < 64:
            return (30, 25, 20, 255)
        ridge = 1.2 if y % 12 < 3 else 1.0
        return shade(colour, ridge) + (255,)
    return pixel


def lock():
    def body(x, y):
        for sx, sy in LOCK_SOCKETS:
            lx, ly = x - (sx - 100), y - (sy - 0)
            if 0 <= lx < 40 and 0 <= ly < 80:
                return (20, 18, 16, 255)
        if x < 4 or y < 4 or x >= 196 or y >= 256:
            return (60, 50, 40, 255)
        return (150, 140, 125, 255)
    entries = [sprite_entry(picture("lock_body", 200, 260, body), (100, 0), -1)]
    filled = picture("lock_socket", 40, 80, peg((230, 200, 120)))
    entries += [sprite_entry(filled, at, 10) for at in LOCK_SOCKETS]
    brass = picture("lock_brass", 40, 80, peg((220, 180, 60)))
    iron = picture("lock_iron", 40, 80, peg((130, 135, 145)))
    entries += [sprite_entry(brass if kind == 1 else iron, at, kind) for kind, at in LOCK_PARTS]
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "</TWordsDesc>\n").format(x=LOCK_AT[0], y=LOCK_AT[1], n=len(entries), entries="".join(entries))


def sprite_entry(state, at, mutex):
    return ("        <Sprite>\n"
            "            <States size=\"1\"><action>{s}</action></States>\n"
            "            <mutex>{m}</mutex>\n"
            "            <position><x>{x}</x><y>{y}</y></position>\n"
            "        </Sprite>\n").format(s=state, m=mutex, x=at[0], y=at[1])


# ---- the brush and its pots ----

PAINTS = [(200, 50, 40), (50, 80, 200)]  # colour 1 red, colour 2 blue


def paint_entry(states, at, mutex, need_state=None, need_position=None):
    text = "        <Sprite>\n"
    text += "            <States size=\"{}\">{}</States>\n".format(
        len(states), "".join("<action>{}</action>".format(x) for x in states))
    text += "            <mutex>{}</mutex>\n".format(mutex)
    text += "            <position><x>{}</x><y>{}</y></position>\n".format(*at)
    if need_position:
        text += "            <need_position><x>{}</x><y>{}</y></need_position>\n".format(*need_position)
    if need_state is not None:
        text += "            <need_state>{}</need_state>\n".format(need_state)
    return text + "        </Sprite>\n"


def paint():
    def brush(x, y):
        if 16 <= x < 24 and y < 50:
            return (120, 80, 40, 255)
        if 8 <= x < 32 and 50 <= y < 80:
            return (220, 210, 180, 255)
        return (0, 0, 0, 0)

    def bristles(colour):
        def pixel(x, y):
            if 8 <= x < 32 and 58 <= y < 80:
                return colour + (255,)
            return (0, 0, 0, 0)
        return pixel

    def pot(colour):
        def pixel(x, y):
            if x < 4 or x >= 56 or y < 10:
                return (0, 0, 0, 0)
            if y < 20:
                return colour + (255,)
            return (90, 70, 60, 255)
        return pixel

    def flower(colour):
        def pixel(x, y):
            d = math.hypot(x + 0.5 - 50, y + 0.5 - 50)
            if d < 12:
                return (240, 200, 60, 255)
            if d < 44:
                return colour + (255,)
            if 46 <= x < 54 and y >= 50:
                return (60, 140, 60, 255)
            return (0, 0, 0, 0)
        return pixel

    brush_looks = [picture("brush", 40, 80, brush)] + [
        picture("brush_paint_{}".format(k + 1), 40, 80, bristles(c)) for k, c in enumerate(PAINTS)]
    flower_looks = [picture("flower_clean", 100, 120, flower((235, 235, 235)))] + [
        picture("flower_{}".format(k + 1), 100, 120, flower(c)) for k, c in enumerate(PAINTS)]
    entries = [paint_entry(brush_looks, (0, 0), -1, need_position=(0, 0))]
    for k, c in enumerate(PAINTS):
        entries.append(paint_entry([picture("pot_{}".format(k + 1), 60, 60, pot(c))], (100 + 80 * k, 40), k + 1))
    entries.append(paint_entry(flower_looks, (300, 0), 100, need_state=2))
    entries.append(paint_entry(flower_looks, (420, 0), 100, need_state=1))
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "</TWordsDesc>\n").format(x=PAINT_AT[0], y=PAINT_AT[1], n=len(entries), entries="".join(entries))


# ---- the rotating maze ----

def maze():
    cx, cy = 200, 200

    def board(x, y):
        dx, dy = x + 0.5 - cx, y + 0.5 - cy
        r = math.hypot(dx, dy)
        phi = math.atan2(dy, dx)
        for inner, outer, a in MAZE_RINGS:
            if inner <= r < outer:
                gap = (math.pi / 2 - a) - phi
                gap = (gap + math.pi) % (2 * math.pi) - math.pi
                if abs(gap) < 0.3:
                    return (0, 0, 0, 0)
                return (150 + int(20 * math.sin(r / 3)), 100, 50, 255)
        return (0, 0, 0, 0)

    def backing(x, y):
        r = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        if r < 198:
            return (30, 34, 44, 255) if int(r) % 30 else (40, 46, 58, 255)
        return (0, 0, 0, 0)

    def ball(x, y):
        d = math.hypot(x + 0.5 - 10, y + 0.5 - 10)
        if d >= 9.5:
            return (0, 0, 0, 0)
        return shade((230, 230, 240), 1.0 - d / 25) + (255,)

    def arrow(symbol):
        def pixel(x, y):
            d = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
            if d > 38:
                return (0, 0, 0, 0)
            lx, ly = x - 40, y - 40
            if symbol == "reset":
                mark = abs(lx) < 16 and abs(ly) < 16 and not (abs(lx) < 9 and abs(ly) < 9)
            else:
                sign = 1 if symbol == "forward" else -1
                mark = 22 < d < 30 and ly < 0 or (abs(sign * lx - 22) < 10 and -2 < ly < 8 - abs(sign * lx - 22))
            return ((240, 230, 200) if mark else (70, 90, 120)) + (255,)
        return pixel

    entries = [sprite_entry(picture("maze_backing", 400, 400, backing, (cx, cy)), MAZE_CENTRE, 9)]
    wall = picture("maze_board", 400, 400, board, (cx, cy))
    entries.append(sprite_entry(wall, MAZE_CENTRE, 0))
    entries.append(sprite_entry(picture("maze_ball", 20, 20, ball, (10, 19)), MAZE_BALL, 1))
    looks = {3: "forward", 5: "back", 6: "reset"}
    for kind, at in MAZE_BUTTONS:
        entries.append(sprite_entry(picture("maze_" + looks[kind], 80, 80, arrow(looks[kind])), at, kind))
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "    <points size=\"1\"><qel_vector><x>1</x><y>1</y></qel_vector></points>\n"
            "</TWordsDesc>\n").format(x=MAZE_AT[0], y=MAZE_AT[1], n=len(entries), entries="".join(entries))


# ---- pieces on linked and on reachable places ----

def disc(colour, radius, size, ring=None):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d >= radius:
            return (0, 0, 0, 0)
        if ring and d >= radius - 5:
            return ring + (255,)
        return shade(colour, 1.15 - d / radius / 2) + (255,)
    return pixel


def piece_looks(prefix, colour):
    """The slot drawn and the plain, under-the-mouse and selected looks of a piece, 70 x 70."""
    looks = [picture("{}_plain".format(prefix), 70, 70, disc(colour, 32, 70, (40, 30, 25)), (35, 35)),
             picture("{}_over".format(prefix), 70, 70, disc(shade(colour, 1.25), 32, 70, (230, 230, 230)),
                     (35, 35)),
             picture("{}_selected".format(prefix), 70, 70, disc(shade(colour, 1.4), 32, 70, (250, 220, 60)),
                     (35, 35))]
    return [looks[0]] + looks


def states_entry(states, at, mutex, extra=""):
    return ("        <Sprite>\n"
            "            <States size=\"{n}\">{s}</States>\n"
            "            <mutex>{m}</mutex>\n"
            "            <position><x>{x}</x><y>{y}</y></position>\n{extra}"
            "        </Sprite>\n").format(n=len(states), s="".join("<action>{}</action>".format(x) for x in states),
                                          m=mutex, x=at[0], y=at[1], extra=extra)


def links():
    places = dict((n, at) for n, at, _ in LINK_PLACES)

    def place(towards):
        def pixel(x, y):
            lx, ly = x + 0.5 - 50, y + 0.5 - 50
            d = math.hypot(lx, ly)
            # An arrow head on the rim, pointing to the place this one leads to.
            ux, uy = towards
            along, across = lx * ux + ly * uy, -lx * uy + ly * ux
            if 36 <= along < 50 and abs(across) < (50 - along) * 0.8:
                return (240, 220, 120, 255)
            if 38 <= d < 44:
                return (200, 190, 160, 255)
            if d < 38:
                return (60, 56, 50, 255)
            return (0, 0, 0, 0)
        return pixel

    entries = []
    for n, at, following in LINK_PLACES:
        tx, ty = places[following][0] - at[0], places[following][1] - at[1]
        length = math.hypot(tx, ty)
        look = picture("link_place_{}".format(n), 100, 100, place((tx / length, ty / length)), (50, 50))
        entries.append(states_entry([look], at, 0, "            <first_state>{}</first_state>\n"
                                    "            <neighbors>{}|</neighbors>\n".format(n, following)))
    for k, (colour, start, wanted) in enumerate(LINK_PIECES):
        entries.append(states_entry(piece_looks("link_piece_{}".format(k), colour), places[start], 1,
                                    "            <need_state>{}</need_state>\n".format(wanted)))
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "</TWordsDesc>\n").format(x=LINKS_AT[0], y=LINKS_AT[1], n=len(entries), entries="".join(entries))


def reach():
    places = dict((n, at) for n, at, _ in REACH_PLACES)
    # The board under everything: the links as bands and a ring for every place, 700 x 400 from (-110, -90).
    left, top = -110, -90
    segments = [(places[n], places[int(m)]) for n, _, linked in REACH_PLACES for m in linked.split("|")]

    def board(x, y):
        px, py = x + left, y + top
        for (ax, ay), (bx, by) in segments:
            vx, vy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / float(vx * vx + vy * vy)))
            if math.hypot(px - ax - t * vx, py - ay - t * vy) < 6:
                return (120, 110, 90, 255)
        for at in places.values():
            d = math.hypot(px - at[0], py - at[1])
            if 34 <= d < 40:
                return (160, 150, 120, 255)
            if d < 34:
                return (50, 48, 44, 255)
        return (0, 0, 0, 0)

    def shown(x, y):
        d = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
        if 30 <= d < 38:
            return (120, 230, 120, 255)
        if d < 30:
            return (70, 140, 70, 160)
        return (0, 0, 0, 0)

    entries = [states_entry([picture("reach_board", 700, 400, board)], (left, top), 2000)]
    lit = picture("reach_place", 80, 80, shown, (40, 40))
    for n, at, linked in REACH_PLACES:
        entries.append(states_entry([lit], at, n, "            <neighbors>{}</neighbors>\n".format(linked)))
    for k, (colour, start, wanted) in enumerate(REACH_PIECES):
        target = places[wanted]
        entries.append(states_entry(
            piece_looks("reach_piece_{}".format(k), colour), places[start], 1000,
            "            <need_position><x>{}</x><y>{}</y></need_position>\n".format(*target)))
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "</TWordsDesc>\n").format(x=REACH_AT[0], y=REACH_AT[1], n=len(entries), entries="".join(entries))


# ---- the notepad ----

def notepad():
    def page(n):
        cells, width = digit_cells(n + 1)

        def pixel(x, y):
            if x < 4 or y < 4 or x >= 396 or y >= 296:
                return (90, 70, 50, 255)
            unit = 12
            ox, oy = 200 - width * unit // 2, 90
            cx, cy = (x - ox) // unit, (y - oy) // unit
            if x >= ox and y >= oy and cx < width and cy < 5 and (cx, cy) in cells:
                return (60, 60, 120, 255)
            if y % 24 == 0 and 30 <= x < 370:
                return (170, 190, 220, 255)
            return (245, 238, 215, 255)
        return pixel

    def arrow(pointing, lit):
        def pixel(x, y):
            d = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
            if d > 38:
                return (0, 0, 0, 0)
            lx = (x - 40) * pointing
            if -14 <= lx < 16 and abs(y - 40) < (16 - lx) * 0.8:
                return (250, 245, 230, 255)
            return shade((90, 120, 90), lit) + (255,)
        return pixel

    entries = [states_entry([picture("note_page_{}".format(k), 400, 300, page(k))], (0, 0), 0)
               for k in range(NOTEPAD_PAGES)]
    for kind, at in NOTEPAD_BUTTONS:
        pointing = -1 if kind == 1 else 1
        name = "note_previous" if kind == 1 else "note_next"
        entries.append(
            "        <Sprite>\n"
            "            <States size=\"1\"><action>{n}</action></States>\n"
            "            <States_Over size=\"1\"><action>{o}</action></States_Over>\n"
            "            <States_Press size=\"1\"><action>{p}</action></States_Press>\n"
            "            <mutex>{m}</mutex>\n"
            "            <position><x>{x}</x><y>{y}</y></position>\n"
            "        </Sprite>\n".format(n=picture(name, 80, 80, arrow(pointing, 1.0)),
                                         o=picture(name + "_over", 80, 80, arrow(pointing, 1.3)),
                                         p=picture(name + "_pressed", 80, 80, arrow(pointing, 0.7)),
                                         m=kind, x=at[0], y=at[1]))
    return ("<TWordsDesc>\n"
            "    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "</TWordsDesc>\n").format(x=NOTEPAD_AT[0], y=NOTEPAD_AT[1], n=len(entries), entries="".join(entries))


# ---- the room ----

# The games in the order they are played, with their game types; the room ends with the last one's win.
GAMES = [("press", 21, press_buttons), ("fifteen", 57, fifteen), ("swap", 55, swap), ("lock", 27, lock),
         ("paint", 67, paint), ("maze", 34, maze), ("links", 53, links), ("reach", 71, reach)]


def background(x, y):
    """A tiled floor of cool grey squares."""
    if x % 96 < 3 or y % 96 < 3:
        return (40, 44, 52, 255)
    tone = 80 + ((x // 96 + y // 96) % 2) * 14
    return (tone, tone + 6, tone + 16, 255)


MAP_SPOT = """                <sub><name>MorePuzzles</name><sub_location>{n}</sub_location><start_game>0</start_game>
                    <default_name_desc>More puzzles</default_name_desc><n>{n}</n>
                    <state_general><sprite>spt_map_spot_general</sprite><font>fnt_main</font></state_general>
                    <state_over><sprite>spt_map_spot_over</sprite><font>fnt_main</font></state_over>
                    <state_inactive><sprite>spt_map_spot_inactive</sprite><font>fnt_suggest</font></state_inactive>
                    <state_no_finished><sprite>spt_map_spot_no_finished</sprite><font>fnt_main</font></state_no_finished>
                    <position><x>{x}</x><y>{y}</y></position>
                    <rect><left>0</left><top>0</top><right>128</right><bottom>128</bottom></rect>
                </sub>
"""

LEVEL_SPOT = ("        <sub><name>MorePuzzles</name><sub_location>{n}</sub_location><start_game>0</start_game>"
              "<n>{n}</n></sub>\n")


def update_resource_script():
    path = os.path.join(DEMO, "location.res")
    text = read(path)
    before, after = text, ""
    if BEGIN in text:
        # Replaced where it stands, between its marker lines.
        before, after = text[:text.index(BEGIN)], text[text.index(END) + len(END):].lstrip("\n")
    if not before.endswith("\n"):
        before += "\n"
    lines = [BEGIN]
    for name, file, w, h, (hx, hy) in sprites:
        texture = "tex" + name[3:]
        hot = " hotspot = {},{}".format(hx, hy) if hx or hy else ""
        lines.append('Texture {} {{ filename = "{}/Pictures/{}" }}'.format(texture, DATA_ROOT, file))
        lines.append("Sprite {} {{ texture = {} rect = 0,0,{},{}{} }}".format(name, texture, w, h, hot))
    lines.append(END)
    write(path, before + "\n".join(lines) + "\n" + after)


def update_location():
    build({"sub": SUB_LOCATION,
           "games": [game(n, "more_puzzles_" + name, "{}/{}.xml".format(DATA_ROOT, name), kind,
                          Backgrounds=["spt_mp_back"], game_behavior=["game"])
                     for n, (name, kind, _) in enumerate(GAMES)]})


def update_maps():
    spot = re.compile(r"[ ]*<sub><name>MorePuzzles</name>.*?</sub>\n", re.S)
    path = os.path.join("data", "Data", "Scripts", "Game", "Maps.xml")
    text = read(path)
    entry = MAP_SPOT.format(n=SUB_LOCATION, x=SPOT[0], y=SPOT[1])
    if spot.search(text):
        text = spot.sub(lambda _: entry, text)
    else:
        at = text.index("            </location>")
        text = recount(text[:at] + entry + text[at:], "location", "sub")
    write(path, text)
    path = os.path.join("data", "Data", "Maps", "Global_Map_Locations.xml")
    text = read(path)
    entry = LEVEL_SPOT.format(n=SUB_LOCATION)
    if spot.search(text):
        text = spot.sub(lambda _: entry, text)
    else:
        at = text.index("    </location>")
        text = recount(text[:at] + entry + text[at:], "location", "sub")
    write(path, text)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    picture("back", 1024, 768, background)
    for name, _, make in GAMES:
        write(os.path.join(ROOT, name + ".xml"), make())
    # Played in the workshop's window, not in this room.
    write(os.path.join(ROOT, "notepad.xml"), notepad())
    update_resource_script()
    update_location()
    update_maps()


if __name__ == "__main__":
    main()
