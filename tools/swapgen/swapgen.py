#!/usr/bin/env python3
"""Writes the demo's "swaps" room into "data/Data/Maps/Demo/Swaps": a sub-location with a small spot of its
own on the location map, whose eight games follow each other, each played as a scene of its own: sliding
tiles, counters that glide into each other's places, elements exchanged at once, neighbours exchanged
into pairs, three magic circles, two linked circles, a tool dragged across a table and a boiler with three
ingredients. It draws their pictures, writes their descriptions, lists their sprites in the location's
resource script between two marker lines, and adds the sub-location to the location file and its spot to
the two map files; a new run replaces what an earlier run added.

The board positions below are what the end-to-end run plays: keep tests/minigames/swaps_e2e_test.cpp in
step when they change.

Run from the project root: tools/swapgen/swapgen.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import write, replace_sprite_block  # noqa: E402
from room_builder import build, game  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
ROOT = os.path.join(DEMO, "Swaps")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Maps/Demo/Swaps"
SUB_LOCATION = 43
SPOT = (936, 156)
CAPTION = "Swaps"
BEGIN = "; -- swaps (tools/swapgen) --"
END = "; -- end of swaps --"

TILES_AT = (352, 224)     # the sliding tiles: 4 x 4 of 80, piece 15 the blank
ROW_AT = (312, 334)       # the counters and the exchanged elements: three of 80, 150 apart
PAIRS_AT = (212, 334)     # six elements of 80, 100 apart
PAIR_KINDS = [1, 2, 1, 3, 2, 3]
CENTRE = (512, 384)       # both circle games turn about it
TABLE_AT = (212, 234)     # the table: 500 x 200 with a pillar at x 200..259, y 40..139
TOOL_START = (20, 90)
CRUMB_AT = (330, 80)
GOAL = ((440, 60), (500, 140))
BOILER_AT = (212, 200)    # the boiler picture (600 x 400, the pot at 350..549, 150..349) and its mask
INGREDIENTS = [(40, 60), (40, 170), (40, 280)]

sprites = []  # (name, file, width, height, hot spot or None)


def picture(name, width, height, pixel, hot=None):
    write_png(os.path.join(PICTURES, name + ".png"), width, height, pixel)
    sprites.append(("spt_sw_" + name, name + ".png", width, height, hot))
    return "spt_sw_" + name


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


DIGITS = {"0": "111101101101111", "1": "010110010010111", "2": "111001111100111", "3": "111001111001111",
          "4": "101101111001001", "5": "111100111001111", "6": "111100111101111", "7": "111001001001001",
          "8": "111101111101111", "9": "111101111001111"}


def in_number(n, lx, ly, size, unit):
    """Whether (lx, ly) of a size x size square lies on the figure of n drawn in the middle."""
    text = str(n)
    width = len(text) * 4 - 1
    ox, oy = (size - width * unit) // 2, (size - 5 * unit) // 2
    cx, cy = (lx - ox), (ly - oy)
    if cx < 0 or cy < 0:
        return False
    cx, cy = cx // unit, cy // unit
    if cx >= width or cy >= 5 or cx % 4 == 3:
        return False
    return DIGITS[text[cx // 4]][cy * 3 + cx % 4] == "1"


def sprite_entry(states, at, mutex=0, extra="", looks=""):
    """An element; its members are read in the order of the description's schema: the other looks come
    before "mutex", the extra members after "position"."""
    return ("        <Sprite>\n"
            "            <States size=\"{n}\">{s}</States>\n"
            "{looks}"
            "            <mutex>{m}</mutex>\n"
            "            <position><x>{x}</x><y>{y}</y></position>\n"
            "{extra}"
            "        </Sprite>\n").format(n=len(states), s="".join("<action>{}</action>".format(x) for x in states),
                                          m=mutex, x=at[0], y=at[1], extra=extra, looks=looks)


def words_desc(at, entries, more=""):
    return ("<TWordsDesc>\n"
            "    <Puzzle>\n"
            "        <field_data><position><x>{x}</x><y>{y}</y></position></field_data>\n{puzzle}"
            "    </Puzzle>\n"
            "    <Sprites_Desc_States size=\"{n}\">\n{entries}    </Sprites_Desc_States>\n"
            "{more}"
            "</TWordsDesc>\n")


def desc(at, entries, puzzle="", more=""):
    return words_desc(at, entries, more).format(x=at[0], y=at[1], puzzle=puzzle, n=len(entries),
                                                entries="".join(entries), more=more)


# ---- the sliding tiles ----

def tiles():
    def look(factor):
        def pixel(x, y):
            c, r = x // 80, y // 80
            t = c + 4 * r
            lx, ly = x % 80, y % 80
            if t == 15:
                return (30, 28, 34, 255)
            if lx < 3 or ly < 3 or lx >= 77 or ly >= 77:
                return shade((40, 30, 25), factor) + (255,)
            if in_number(t + 1, lx, ly, 80, 8):
                return (250, 245, 230, 255)
            return shade((80 + 30 * c, 120 + 20 * r, 170 - 25 * c), factor) + (255,)
        return pixel
    home, away, over = (picture("tiles_" + n, 320, 320, look(f)) for n, f in
                        (("home", 1.0), ("away", 0.75), ("over", 1.25)))
    return ("<Puzzle>\n"
            "    <field_data>\n"
            "        <width>320</width>\n"
            "        <height>320</height>\n"
            "        <segments>16</segments>\n"
            "        <position><x>{x}</x><y>{y}</y></position>\n"
            "    </field_data>\n"
            "    <inactive_image>{h}</inactive_image>\n"
            "    <active_image>{a}</active_image>\n"
            "    <over_image>{o}</over_image>\n"
            "    <user_sound1>button_click</user_sound1>\n"
            "</Puzzle>\n").format(x=TILES_AT[0], y=TILES_AT[1], h=home, a=away, o=over)


# ---- the counters and the exchanged elements ----

COUNTER_COLOURS = [(200, 70, 60), (70, 160, 90), (70, 110, 210)]


def disc(colour, number, ring):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
        if d > 38:
            return (0, 0, 0, 0)
        if d > 33:
            return ring + (255,)
        if in_number(number, x, y, 80, 6):
            return (250, 245, 230, 255)
        return colour + (255,)
    return pixel


def row_game(prefix, need):
    """Three discs 150 apart; disc k wants the place of disc need[k]."""
    entries = []
    for k, colour in enumerate(COUNTER_COLOURS):
        normal = picture("{}_{}".format(prefix, k), 80, 80, disc(colour, k + 1, (60, 50, 40)))
        over = picture("{}_{}_over".format(prefix, k), 80, 80, disc(shade(colour, 1.2), k + 1, (230, 230, 230)))
        done = picture("{}_{}_done".format(prefix, k), 80, 80, disc(colour, k + 1, (240, 200, 60)))
        looks = ("            <States_Over size=\"1\"><action>{o}</action></States_Over>\n"
                 "            <States_Press size=\"1\"><action>{o}</action></States_Press>\n"
                 "            <States_Finished size=\"1\"><action>{d}</action></States_Finished>\n").format(
                     o=over, d=done)
        extra = ("            <need_position><x>{nx}</x><y>0</y></need_position>\n"
                 "            <min_length>5</min_length>\n").format(nx=150 * need[k])
        entries.append(sprite_entry([normal], (150 * k, 0), 0, extra, looks))
    return entries


def counters():
    # No "coeff_swap": the counters glide at the default speed.
    return desc(ROW_AT, row_game("counter", [2, 1, 0]),
                more="    <user_particle2>sparkle</user_particle2>\n")


def exchange():
    return desc(ROW_AT, row_game("gem", [1, 0, 2]))


# ---- the pairs ----

PAIR_COLOURS = {1: (210, 90, 60), 2: (80, 170, 100), 3: (90, 110, 220)}


def pairs():
    def tile(colour, frame):
        def pixel(x, y):
            if x < 4 or y < 4 or x >= 76 or y >= 76:
                return frame + (255,)
            d = math.hypot(x + 0.5 - 40, y + 0.5 - 40)
            return (colour if d < 26 else shade(colour, 0.5)) + (255,)
        return pixel
    looks = {}
    for kind, colour in PAIR_COLOURS.items():
        looks[kind] = [picture("pair_{}_{}".format(kind, name), 80, 80, tile(colour, frame))
                       for name, frame in (("rest", (70, 60, 50)), ("over", (230, 230, 230)),
                                           ("picked", (250, 210, 60)))]
    entries = []
    for k, kind in enumerate(PAIR_KINDS):
        rest, over, picked = looks[kind]
        extra = "            <first_state>{}</first_state>\n".format(k)
        entries.append(sprite_entry([rest, rest, over, picked], (100 * k, 0), kind, extra))
    points = "".join("<qel_vector><x>0</x><y>60</y></qel_vector>" for _ in range(len(PAIR_KINDS) - 1))
    return desc(PAIRS_AT, entries,
                more="    <points size=\"{}\">{}</points>\n    <coeff_swap>20</coeff_swap>\n".format(
                    len(PAIR_KINDS) - 1, points))


# ---- the circles ----

RING_COLOURS = [(200, 160, 70), (150, 90, 160), (70, 140, 150)]


def ring(name, inner, outer, colour):
    """A ring about its middle with a bright notch pointing along +x."""
    size = 2 * outer

    def pixel(x, y):
        dx, dy = x + 0.5 - outer, y + 0.5 - outer
        d = math.hypot(dx, dy)
        if d < inner or d >= outer:
            return (0, 0, 0, 0)
        if dx > 0 and abs(dy) < 8:
            return (250, 240, 220, 255)
        if d - inner < 3 or outer - d < 3:
            return shade(colour, 0.6) + (255,)
        return colour + (255,)
    return picture(name, size, size, pixel, hot=(outer, outer))


def ring_entry(look, angles, first, need=0, mutex=0):
    extra = ("            <angles>{a}</angles>\n"
             "            <first_angle>{f}</first_angle>\n"
             "            <need_delta_first_angle>{n}</need_delta_first_angle>\n").format(a=angles, f=first, n=need)
    return sprite_entry([look], (0, 0), mutex, extra)


def circles():
    looks = [ring("circle_{}".format(k), inner, outer, RING_COLOURS[k])
             for k, (inner, outer) in enumerate(((0, 60), (60, 110), (110, 160)))]
    entries = [ring_entry(looks[0], 4, 0), ring_entry(looks[1], 4, 1, 0), ring_entry(looks[2], 6, 2, 1)]
    return desc(CENTRE, entries, more="    <user_particle2>sparkle</user_particle2>\n")


def linked():
    looks = [ring("linked_{}".format(k), inner, outer, RING_COLOURS[2 - k])
             for k, (inner, outer) in enumerate(((0, 70), (70, 140)))]
    entries = [ring_entry(looks[0], 4, 0, 0, 1), ring_entry(looks[1], 4, 0, 2, 0)]
    return desc(CENTRE, entries, more="    <user_particle2>sparkle</user_particle2>\n")


# ---- the tool on a table ----

def on_table(x, y):
    return 0 <= x < 500 and 0 <= y < 200 and not (200 <= x < 260 and 40 <= y < 140)


def table():
    def area(x, y):
        return (120, 90, 60, 255) if on_table(x, y) else (0, 0, 0, 0)

    def board(x, y):
        if not on_table(x, y):
            return (0, 0, 0, 0)
        if GOAL[0][0] <= x < GOAL[1][0] and GOAL[0][1] <= y < GOAL[1][1]:
            return (90, 150, 90, 255)
        return (150, 115, 80, 255) if (x // 25 + y // 25) % 2 else (140, 105, 72, 255)

    def tool(lit):
        def pixel(x, y):
            d = math.hypot(x + 0.5 - 15, y + 0.5 - 15)
            if d >= 15:
                return (0, 0, 0, 0)
            return ((240, 240, 250, 255) if lit else (190, 190, 205, 255)) if d < 11 else (60, 60, 70, 255)
        return pixel

    def crumb(x, y):
        return (230, 200, 120, 255) if math.hypot(x + 0.5 - 10, y + 0.5 - 10) < 9 else (0, 0, 0, 0)

    def button(x, y):
        return (180, 50, 40, 255) if math.hypot(x + 0.5 - 20, y + 0.5 - 20) < 19 else (0, 0, 0, 0)

    back = picture("table_back", 500, 200, board)
    looks = [picture("tool", 30, 30, tool(False), hot=(15, 15)), picture("tool_rest", 30, 30, tool(False), hot=(15, 15)),
             picture("tool_held", 30, 30, tool(True), hot=(15, 15))]
    entries = [sprite_entry([picture("table_area", 500, 200, area)], (0, 0), 0),
               sprite_entry([picture("crumb", 20, 20, crumb)], CRUMB_AT, 2),
               sprite_entry([picture("reset", 40, 40, button)], (520, 0), 3),
               sprite_entry(looks, TOOL_START, 1)]
    return desc(TABLE_AT, entries,
                puzzle="        <back_image>{}</back_image>\n".format(back),
                more=("    <points size=\"2\"><qel_vector><x>{}</x><y>{}</y></qel_vector><qel_vector><x>{}</x><y>{}</y></qel_vector>"
                      "</points>\n    <type_no_demo>1</type_no_demo>\n    <step>10</step>\n").format(
                          GOAL[0][0], GOAL[0][1], GOAL[1][0], GOAL[1][1]))


# ---- the boiler ----

INGREDIENT_COLOURS = [(200, 60, 60), (70, 170, 70), (230, 200, 60)]


def boiler():
    def pot(x, y):
        lx, ly = x - 350, y - 150
        if not (0 <= lx < 200 and 0 <= ly < 200):
            return (0, 0, 0, 0)
        d = math.hypot(lx + 0.5 - 100, ly + 0.5 - 60)
        if ly < 60 and abs(lx - 100) < 95 and ly > 40:
            return (70, 70, 80, 255)
        if ly >= 40 and math.hypot((lx + 0.5 - 100) / 100, (ly + 0.5 - 60) / 140) < 1:
            return (90, 90, 100, 255) if d > 80 else (60, 60, 70, 255)
        return (0, 0, 0, 0)
    back = picture("boiler", 600, 400, pot)

    def herb(colour, size):
        half = size / 2

        def pixel(x, y):
            d = math.hypot(x + 0.5 - half, y + 0.5 - half)
            if d >= half - 1:
                return (0, 0, 0, 0)
            return (colour if d < half * 0.7 else shade(colour, 0.6)) + (255,)
        return pixel
    entries = []
    for k, colour in enumerate(INGREDIENT_COLOURS):
        extra = ("            <icon_spt>{i}</icon_spt>\n"
                 "            <icon_position><x>260</x><y>20</y></icon_position>\n"
                 "            <drop_spt>{d}</drop_spt>\n").format(
                     i=picture("herb_{}_icon".format(k), 48, 48, herb(colour, 48)),
                     d=picture("herb_{}_drop".format(k), 40, 40, herb(colour, 40)))
        entries.append(sprite_entry([picture("herb_{}".format(k), 80, 80, herb(colour, 80))], INGREDIENTS[k], 0,
                                    extra))
    return desc(BOILER_AT, entries,
                puzzle="        <back_image>{}</back_image>\n".format(back),
                more=("    <max_count>3</max_count>\n"
                      "    <mask_boiler>{b}</mask_boiler>\n"
                      "    <fire_anim>fireflies</fire_anim>\n"
                      "    <fire_position><x>450</x><y>360</y></fire_position>\n"
                      "    <steam_def_anim>sparkle</steam_def_anim>\n"
                      "    <steam_right_anim>find_object</steam_right_anim>\n"
                      "    <steam_wrong_anim>void_click</steam_wrong_anim>\n"
                      "    <steam_position><x>450</x><y>140</y></steam_position>\n"
                      "    <steam_time>0.6</steam_time>\n").format(b=back))


# ---- the room ----

# The games in the order they are played, with their game types.
GAMES = [("tiles", 10, tiles), ("counters", 24, counters), ("exchange", 20, exchange), ("pairs", 59, pairs),
         ("circles", 23, circles), ("linked", 30, linked), ("table", 37, table), ("boiler", 22, boiler)]


def background(x, y):
    """Diagonal stripes of warm grey."""
    tone = 70 + (((x + y) // 48) % 2) * 12
    return (tone + 10, tone + 4, tone, 255)


def update_resource_script():
    replace_sprite_block(os.path.join(DEMO, "location.res"), BEGIN, END, DATA_ROOT, sprites)


def update_location():
    build({"sub": SUB_LOCATION,
           "games": [game(n, "swaps_" + name, "{}/{}.xml".format(DATA_ROOT, name), kind, Backgrounds=["spt_sw_back"],
                          game_behavior=["game"]) for n, (name, kind, _) in enumerate(GAMES)]})


def update_maps():
    build({"sub": SUB_LOCATION, "spot": (CAPTION, SPOT)})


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
