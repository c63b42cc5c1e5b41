#!/usr/bin/env python3
"""Writes the demo's lamp room into "data/Data/Maps/Demo/Actions".

The lamp room (sub-location 48, a small spot on the location map) opens with two comic pages and then plays
one game on the attic's own objects: the room is done when each of them stands at its last state. The lamp
goes on with a click; the hourglass, turned with a click, runs down by itself three seconds later.

The room's own things show the other scenario actions, each in one state so that only the lamp, the hourglass
and the four little pictures stand between the player and the room's end:
- the moth on the wall flies off with a click ("ActiveAny"); its state activates the bell and accepts the
  cobweb in the corner, which goes with it;
- the bell on the shelf swings with each click ("SwapSpriteStates") and, swung out, rings out its balloon,
  but only once the moth has activated it (it is placed inactive);
- the row of books does nothing when clicked ("GroupObj"), but a puff of dust rises from them and clears
  away with each click (the state's click animation);
- the music box plays its tune, notes rising from it, with each click ("MoviePlay");
- the magic lantern, lit by a click, shows its film of a bouncing ball over and over ("AviPlay");
- the tin hands over a box of matches, which lights the lamp once it is in the inventory
  ("CombineObjOnCreate", its state's "iterated_objects");
- the four little pictures below the window go into the extras with a click, leaving their empty frames:
  a wallpaper, a concept picture, a scene and a puzzle to play again ("ExtraContentOpen...", the extras'
  elements they unlock start locked);
- the door leaves the house ("NextLocationStart"): the demo's only location ends with its closing comics;
- the candle on its sconce right of the window burns with a warm light around it (its first state's light)
  until a click puts it out; it is one more thing the room's end waits for;
- the window shows the view outside, clouds and a bird going by, as a movie object of the room's layout
  (its film is written by tools/videogen);
- the chest on the floor plays its opening as a state movie with a click: two plates above it tell the
  story, the first waiting for the player; while it plays the play screen offers "Next" (on to the second
  plate) and "Skip" (the movie ends at once). It never stands between the player and the room's end (one
  state) and the hint leaves it out.

The shared files are edited additively: the sub-location goes first in "main.xml", its spot into the two
map files, the comic pages into the location's resource script between marker lines, the room's movies into
the movie list and the candle's light into the lights' catalogue; a new run replaces what an earlier run
added. The places below are what the play-through clicks: keep tests/app/playthrough/demo.play in step.

Run from the project root: tools/actiongen/actiongen.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "guigen"))
import glyphs  # noqa: E402
from demo_files import add_before, drop_lines, read, replace_sprite_block, write  # noqa: E402
from room_builder import build, game, put_objects, put_texts  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Actions")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_ROOT = "Data/Maps/Demo/Actions"
BEGIN = "; -- lamp room (tools/actiongen) --"
END = "; -- end of lamp room --"
THINGS_BEGIN = "; -- lamp room's things (tools/actiongen) --"
THINGS_END = "; -- end of lamp room's things --"

SUB_LOCATION = 48
CAPTION = "The lamp room"
SPOT = (200, 380)
COMIC_W, COMIC_H = 1024, 768

# The attic's objects with their places (the corner of their pictures).
OBJECTS = [("demo_lamp", (560, 300)), ("demo_hourglass", (380, 330))]
# The candle's corner, right of the window; its light is the glow around its flame, which burns at FLAME in
# its picture.
CANDLE_AT = (928, 160)
FLAME = (12, 8)
GLOW_SIZE = 120
LIGHT = "candle_glow"
LIGHTING = os.path.join(DATA, "Scripts", "Lighting")
# The view out of the window: the movie's name, its film (tools/videogen) and where the film covers the
# window's glass in the room's picture.
WINDOW_MOVIE = "ac_window_view"
WINDOW_FILM = "Data/Movies/window_view.avi"
WINDOW_AT = (610, 70)
# The chest's corner on the floor, and its opening: the movie's name, its two plates (picture, text) and
# where they stand from the chest's corner, and how long each plate stands without a click.
CHEST_AT = (740, 520)
CHEST_MOVIE = "ac_chest_opening"
CHEST_PLATES = [("ac_chest_plate1", "The lid creaks open"), ("ac_chest_plate2", "A brass key lies inside")]
PLATE_SIZE = (340, 56)
PLATE_AT = (-140, -90)
PLATE_TIME = 20
# The room's own things: name, picture size, place; the pictures are drawn below. The bell starts inactive.
THINGS = [("ac_cobweb", (64, 64), (16, 16)), ("ac_moth", (32, 24), (470, 120)),
          ("ac_books", (72, 40), (100, 192)), ("ac_bell", (32, 40), (200, 192)),
          ("ac_music_box", (48, 36), (290, 196)), ("ac_door", (80, 150), (40, 300)),
          ("ac_lantern", (80, 60), (200, 300)), ("ac_tin", (36, 28), (460, 420)),
          ("ac_wallpaper", (40, 32), (660, 320)), ("ac_concept", (40, 32), (720, 320)),
          ("ac_scene", (40, 32), (780, 320)), ("ac_puzzle", (40, 32), (840, 320)),
          ("ac_candle", (24, 56), (CANDLE_AT[0], CANDLE_AT[1])), ("ac_chest", (64, 48), CHEST_AT)]
INACTIVE = {"ac_bell"}
# Things that are never placed: the tin hands them over into the inventory.
CARRIED = [("ac_matches", (32, 20))]
OBJECTS_ROOT = os.path.join(ROOT, "Objects")
EXTRA = os.path.join(DATA, "Scripts", "Extra")
MOVIES = os.path.join(DATA, "Scripts", "Objects", "Varlin_Movie", "Declared.xml")
# The texts of the bell's balloon, by localisation key.
TEXTS = {"ac_bell_ring": "Ding! The bell is awake."}
# The four pictures: their scenario action, the extras kind's group file and the element each unlocks.
EXTRAS = [("ac_wallpaper", "ExtraContentOpenWallpaper", "wallpapers", 0),
          ("ac_concept", "ExtraContentOpenConceptArt", "concept_art", 1),
          ("ac_scene", "ExtraContentOpenFreeSearch", "free_search", 1),
          ("ac_puzzle", "ExtraContentOpenPuzzle", "puzzles", 1)]
# The locked elements those pictures unlock, by group file: written into the group when it has none of that
# number yet.
LOCKED_ELEMENTS = {
    "concept_art": '<element id="1" enabled="0" spt_name="spt_extra_evening" save_filename="lamp_room.png"/>',
    # The lamp room again, at the game the player's progress keeps for it (no game number of its own).
    "free_search": '<element id="1" enabled="0" spt_name="spt_extra_evening" location="Demo" sublocation="48" '
                   'game_n="-1"/>',
    "puzzles": '<element id="1" enabled="0" spt_name="spt_extra_evening" location="Demo" sublocation="0" '
               'game_n="1" parent_game="0"/>',
}
WALLPAPERS = ('<?xml version="1.0" encoding="utf-8"?>\n<Group type="ET_WALLPAPERS" enabled="1" '
              'disabled_image_spt_name="spt_extra_locked" enabled_image_spt_name="spt_extra_locked">\n'
              '    <element id="0" enabled="0" spt_name="spt_extra_evening" '
              'save_filename="evening_wallpaper.png"/>\n</Group>\n')


def comic(page):
    """Four panels a page: a dark room that lights up around a lamp, and sand running through a glass."""
    def pixel(x, y):
        w, h = COMIC_W // 2, COMIC_H // 2
        px, py = x // w, y // h
        lx, ly = x % w, y % h
        if min(lx, ly, w - 1 - lx, h - 1 - ly) < 12:
            return (16, 16, 16, 255)
        panel = (page - 1) * 4 + py * 2 + px
        # The light grows from panel to panel.
        light = 30 + 28 * panel
        dx, dy = lx - w / 2, ly - h / 2
        if page == 1 and dx * dx + dy * dy < (20 + 14 * panel) ** 2:
            return (250, 220, 110, 255)
        if page == 2 and abs(dx) < 4 + abs(dy) * 40 / 120 and abs(dy) < 120:
            sand = dy > 120 - 60 * (panel - 3)
            return (230, 190, 90, 255) if sand else (200, 210, 220, 255)
        return (min(255, light), min(255, light - 10), min(255, light + 20), 255)
    return pixel


def shape(name, w, h):
    """The pictures of the room's things: x, y -> colour."""
    clear = (0, 0, 0, 0)

    def cobweb(x, y):
        # Threads from the corner and three arcs across them.
        d = (x * x + y * y) ** 0.5
        on_ray = any(abs(x * sy - y * sx) < 1.2 for sx, sy in ((1, 0), (1, 1), (1, 2), (2, 1), (0, 1)))
        on_arc = any(abs(d - r) < 0.9 for r in (18, 34, 50))
        return (235, 235, 235, 230) if d < 62 and (on_ray or on_arc) else clear

    def moth(x, y):
        cx, cy = x - 16, y - 12
        if abs(cx) <= 1 and abs(cy) <= 9:
            return (60, 45, 35, 255)
        wing = (abs(cx) / 15.0) ** 2 + (cy / 11.0) ** 2 < 1
        return (150, 130, 105, 255) if wing else clear

    def books(x, y):
        colours = [(160, 40, 40), (40, 90, 150), (50, 120, 60), (180, 140, 40), (110, 60, 130), (40, 120, 120)]
        spine = x // 12
        top = 4 + (spine * 7) % 9
        if y < top or x % 12 == 11:
            return clear
        r, g, b = colours[spine % len(colours)]
        return (230, 210, 150, 255) if y in (top + 6, top + 7) else (r, g, b, 255)

    def bell(x, y):
        if 14 <= x < 18 and y < 6:
            return (90, 60, 30, 255)
        half = 5 + (y - 6) * 11 // 30
        if 6 <= y < 36 and abs(x - 16) <= half:
            return (220, 180, 50, 255) if abs(x - 16) < half - 2 else (150, 110, 20, 255)
        return (120, 80, 20, 255) if 36 <= y < 40 and abs(x - 16) <= 3 else clear

    def music_box(x, y):
        if y < 8:
            return (120, 70, 40, 255) if y >= 4 else clear
        if x in (0, w - 1) or y == h - 1:
            return (70, 40, 20, 255)
        return (210, 190, 120, 255) if 16 <= y < 20 else (150, 90, 50, 255)

    def door(x, y):
        if x < 5 or x >= w - 5 or y < 5:
            return (80, 50, 25, 255)
        if (x - 64) ** 2 + (y - 80) ** 2 < 20:
            return (220, 190, 80, 255)
        panel = 14 <= x < w - 14 and (18 <= y < 66 or 84 <= y < h - 12)
        return (110, 70, 35, 255) if panel else (130, 85, 45, 255)

    def swung(x, y):
        # The bell leaning to the right as it swings: each row shifted by its distance from the top.
        return bell(x - (y * 8) // 40 + 3, y)

    def tin(x, y):
        if y < 4:
            return (150, 150, 160, 255) if 2 <= x < w - 2 else clear
        return (200, 60, 40, 255) if 10 <= y < 18 else (170, 170, 180, 255)

    def matches(x, y):
        if 6 <= y < 14:
            return (240, 210, 120, 255) if x % 6 else (120, 40, 30, 255)
        return (40, 90, 160, 255)

    def framed(inside):
        def pixel(x, y):
            if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
                return (120, 90, 40, 255)
            return inside(x, y)
        return pixel

    def lantern(x, y):
        if x < 8 or y < 6 or x >= w - 8 or y >= h - 6:
            return (70, 60, 50, 255)
        return (40, 40, 44, 255)

    def chest(x, y):
        # A wooden chest: a darker lid, two iron bands and a lock in the middle.
        if 28 <= x < 36 and 14 <= y < 24:
            return (200, 170, 60, 255)
        if x in (10, 11, w - 12, w - 11) or y in (16, 17):
            return (60, 60, 66, 255)
        if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
            return (60, 35, 20, 255)
        return (120, 75, 40, 255) if y < 16 else (150, 95, 50, 255)

    def candle(lit):
        # A short white candle in the brass dish of a sconce, whose arm holds it out from the wall; burning,
        # a flame over the wick.
        def pixel(x, y):
            if lit and (x - 12) ** 2 / 9.0 + (y - 8) ** 2 / 30.0 < 1:  # the flame
                return (255, 240, 160, 255) if (x - 12) ** 2 + (y - 10) ** 2 < 4 else (250, 170, 50, 255)
            if 11 <= x < 13 and 12 <= y < 16:  # the wick
                return (40, 30, 20, 255)
            if 16 <= y < 36 and 7 <= x < 17:  # the wax
                return (235, 228, 205, 255) if x < 15 else (205, 198, 175, 255)
            if 36 <= y < 40 and 2 <= x < 22:  # the dish
                return (170, 130, 50, 255)
            if 40 <= y < 56 and 10 <= x < 14:  # the arm
                return (140, 100, 40, 255)
            return clear
        return pixel

    pictures = {
        "ac_candle": candle(True), "ac_candle_out": candle(False),
        "ac_lantern": lantern, "ac_tin": tin, "ac_matches": matches,
        "ac_wallpaper": framed(lambda x, y: (90, 150, 210, 255) if y < 18 else (80, 160, 80, 255)),
        "ac_concept": framed(lambda x, y: (240, 200, 120, 255) if (x - 20) ** 2 + (y - 16) ** 2 < 64
                             else (60, 50, 110, 255)),
        "ac_scene": framed(lambda x, y: (180, 60, 60, 255) if (x // 6 + y // 6) % 2 else (230, 220, 200, 255)),
        "ac_puzzle": framed(lambda x, y: (200, 120, 40, 255) if x < 20 else (60, 140, 170, 255)),
        "ac_frame": framed(lambda x, y: (150, 140, 120, 255)),
        "ac_cobweb": cobweb, "ac_moth": moth, "ac_books": books, "ac_bell": bell, "ac_bell_swung": swung,
        "ac_music_box": music_box, "ac_door": door, "ac_chest": chest,
    }
    return pictures[name]


def note_picture(x, y):
    """A music note for the music box's movie."""
    if (x - 7) ** 2 * 1.4 + (y - 20) ** 2 < 30:
        return (30, 30, 60, 255)
    if 10 <= x < 12 and 2 <= y < 20:
        return (30, 30, 60, 255)
    if 12 <= x < 18 and 2 <= y < 6:
        return (30, 30, 60, 255)
    return (0, 0, 0, 0)


def candle_glow(x, y):
    """The candle's light: a warm glow, strongest at the flame in the middle and gone at the edge."""
    half = GLOW_SIZE / 2.0
    r = ((x + 0.5 - half) ** 2 + (y + 0.5 - half) ** 2) ** 0.5 / half
    return (255, 230, 170, int(200 * max(0.0, 1.0 - r) ** 1.2))


def dust_picture(x, y):
    """A grey puff of dust for the books' click animation: three overlapping round clouds."""
    for cx, cy, r in ((12, 16, 10), (24, 11, 11), (35, 17, 9)):
        if (x - cx) ** 2 + (y - cy) ** 2 < r * r:
            return (120, 110, 100, 235)
    return (0, 0, 0, 0)


def state(**members):
    return "        <state>\n" + "".join("            <{0}>{1}</{0}>\n".format(k, v)
                                          for k, v in members.items()) + "        </state>\n"


def listed(tag, types):
    items = "".join("<object><type>{}</type><game_n>0</game_n></object>".format(t) for t in types)
    return "<{0}>{1}</{0}>".format(tag, items)


def object_file(name, states, extra=""):
    pic = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    return ("<Object>\n    <name>{0}</name>\n    <name_desc>{3}</name_desc>\n    <type>{0}</type>\n"
            "    <states>\n{1}    </states>\n    <sprite>{2}</sprite>{4}\n    <layer>2</layer>\n"
            "    <decor>1</decor>\n    <hide_alpha>255</hide_alpha>\n</Object>\n").format(
                name, states, pic, name[3:].replace("_", " ").capitalize(), extra)


def thing_states(name):
    pic = "{}/Pictures/{}.png".format(DATA_ROOT, name)
    if name == "ac_moth":
        # The lists follow the state's action, in the order the state's members are read.
        return state(sprite=pic, mode="ActiveAny").replace(
            "        </state>\n", "            {}\n            {}\n        </state>\n".format(
                listed("activated_objects", ["ac_bell"]), listed("accepted_objects", ["ac_cobweb"])))
    if name == "ac_bell":
        # Each click swings the bell; swung out, an active bell rings its balloon.
        return state(sprite=pic, sprite_second_state="spt_ac_bell_swung", mode="SwapSpriteStates",
                     mode_param=DATA_ROOT + "/bell_desc.xml")
    if name == "ac_books":
        return state(sprite=pic, mode="GroupObj", click_anim="ac_books_dust")
    if name == "ac_music_box":
        return state(sprite=pic, mode="MoviePlay", mode_param="ac_music_notes")
    if name == "ac_lantern":
        # The film (tools/videogen) shows inside the frame from the first click on, over and over.
        return state(sprite=pic, mode="AviPlay", mode_param="Data/Movies/lantern.avi", mode_param2=1,
                     mode_delta="<x>8</x><y>6</y>")
    if name == "ac_tin":
        # A tin of matches: each click hands a box over.
        return state(sprite=pic, mode="Click", inventory_add_obj="ac_matches")
    if name == "ac_matches":
        # The box, once it is in the inventory, lights the lamp by itself, once ("CombineObjOnCreate").
        return state(sprite=pic, mode="CombineObjOnCreate").replace(
            "        </state>\n", "            {}\n        </state>\n".format(
                listed("iterated_objects", ["lamp"]))) + state(sprite=pic)
    if name == "ac_door":
        return state(sprite=pic, mode="NextLocationStart")
    if name == "ac_chest":
        # Its one state plays the opening with both movie buttons (3); the chest stays as it is.
        return state(sprite=pic, mode="Click", no_hint=1, translate_movie=CHEST_MOVIE, show_button_movie=3)
    if name == "ac_candle":
        # Burning, with its glow (the light declared below, drawn with the room's own glow picture) centred
        # on the flame; a click puts it out, and the state without a light has no glow.
        return (state(sprite=pic, spritelight="spt_ac_candle_glow", LightTypeTemplate=LIGHT,
                      LightDelta="<x>{}</x><y>{}</y>".format(*FLAME), mode="Click") +
                state(sprite="{}/Pictures/ac_candle_out.png".format(DATA_ROOT)))
    for thing, action, _, element in EXTRAS:
        if thing == name:
            return (state(sprite=pic, mode=action, mode_param=element) +
                    state(sprite="{}/Pictures/ac_frame.png".format(DATA_ROOT)))
    return state(sprite=pic)


BELL_DESC = """<?xml version="1.0" encoding="utf-8"?>
<Desc>
    <Resources>Data/Scripts/Dialogs/balloon.res</Resources>
    <Dialog>
        <Sprite_Back>spt_balloon_back</Sprite_Back>
        <first_position><x>510</x><y>-120</y></first_position>
        <view_position><x>510</x><y>120</y></view_position>
        <interpolate_coeff>1.5</interpolate_coeff>
        <time_view>3</time_view>
        <text_position><x>20</x><y>20</y></text_position>
        <width_text>260</width_text>
        <height_text>60</height_text>
        <list_text size="1"><action>ac_bell_ring</action></list_text>
    </Dialog>
</Desc>
"""

# A layer of a movie: a picture placed at (x, y) of the movie's corner, showing from enable_time on for
# life_time seconds, its alpha rising and falling with the given coefficients; moved by (dx, dy) over its life
# when move is given.
MOVIE_LAYER = """        <Layer>
            <resource>{root}/Pictures/{picture}.png</resource>
{wait}            <create_position><x>{x}</x><y>{y}</y></create_position>
            <hot_spot>0</hot_spot>
            <enable_time>{enable}</enable_time>
            <life_time>{life}</life_time>
            <alpha_enable_coeff>{alpha_in}</alpha_enable_coeff>
            <alpha_disable_coeff>{alpha_out}</alpha_disable_coeff>
            <max_alpha>255</max_alpha>
{behavior}        </Layer>
"""
MOVE_BEHAVIOR = """            <affine_behavior>
                <action>
                    <type>move</type>
                    <coeff>1</coeff>
                    <move_position><x>{}</x><y>{}</y></move_position>
                </action>
            </affine_behavior>
"""


def movie_layer(picture, x, y, enable, life, alpha_in, alpha_out, move=None, parent=0):
    # A layer with a parent waits there for a click that moves the movie on (read right after the picture).
    wait = "            <parent>{}</parent>\n".format(parent) if parent else ""
    return MOVIE_LAYER.format(root=DATA_ROOT, picture=picture, x=x, y=y, enable=enable, life=life,
                              alpha_in=alpha_in, alpha_out=alpha_out, wait=wait,
                              behavior=MOVE_BEHAVIOR.format(*move) if move else "")


# The music box's tune: two notes rising from the box and fading, two seconds long. The movie stands in for
# the object's picture while it plays, so the box itself is its first layer.
NOTES_MOVIE = ("""<?xml version="1.0" encoding="UTF-8"?>
<Scene>
    <life_time>2</life_time>
    <Layers>
""" + movie_layer("ac_music_box", 0, 0, 0, 2, 1000, 1000) +
               movie_layer("ac_note", 6, -4, 0, 2, 40, 20, move=(0, -60)) +
               movie_layer("ac_note", 26, -4, 0.5, 1.5, 40, 20, move=(40, -50)) + """    </Layers>
</Scene>
""")


# The books' click animation: a puff of dust that rises from their tops towards (12, -50) and clears away;
# the movie has ended a little less than two seconds after the click. The books stay drawn underneath.
DUST_MOVIE = ("""<?xml version="1.0" encoding="UTF-8"?>
<Scene>
    <life_time>0.9</life_time>
    <Layers>
""" + movie_layer("ac_dust", 12, -22, 0, 0.8, 1000, 20, move=(12, -50)) + """    </Layers>
</Scene>
""")
# The chest's opening: the first plate, which waits for a click, then the second; each stands PLATE_TIME
# seconds without one. While it plays the play screen's buttons are hidden and the music is lowered by
# half, so that nothing but the opening and its own Next and Skip asks for the player's attention.
CHEST_MOVIE_TEXT = ("""<?xml version="1.0" encoding="UTF-8"?>
<Scene>
    <life_time>{}</life_time>
    <hide_gui_element>1</hide_gui_element>
    <volume_back_music_reduce>50</volume_back_music_reduce>
    <Layers>
""".format(2 * PLATE_TIME) +
                    movie_layer(CHEST_PLATES[0][0], PLATE_AT[0], PLATE_AT[1], 0, PLATE_TIME, 1000, 1000, parent=1) +
                    movie_layer(CHEST_PLATES[1][0], PLATE_AT[0], PLATE_AT[1], PLATE_TIME, PLATE_TIME, 1000, 1000) +
                    """    </Layers>
</Scene>
""")


def plate(text):
    """A dark plate with a light frame and the text in the middle, in the game's font twice its size."""
    font = glyphs.Font()
    cover = font.coverage(text)
    w, h = PLATE_SIZE
    left, top = (w - 2 * font.width(text)) // 2, (h - 2 * font.height) // 2
    ground = (36, 28, 22, 255)

    def pixel(x, y):
        if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
            return (220, 190, 120, 255)
        alpha = cover.get(((x - left) // 2, (y - top) // 2), 0) if x >= left and y >= top else 0
        return glyphs.blend(ground, (250, 240, 210), alpha) if alpha else ground
    return pixel


# The view out of the window: one layer whose film plays over and over; the movie object restarts the movie
# when its long life has run out.
WINDOW_MOVIE_TEXT = """<?xml version="1.0" encoding="UTF-8"?>
<Scene>
    <life_time>600</life_time>
    <fast_stop>1</fast_stop>
    <Layers>
        <Layer>
            <movie_avi>{film}</movie_avi>
            <create_anim_position><x>0</x><y>0</y></create_anim_position>
            <hot_spot>0</hot_spot>
            <enable_time>0</enable_time>
            <life_time>600</life_time>
            <alpha_enable_coeff>1000</alpha_enable_coeff>
            <alpha_disable_coeff>1000</alpha_disable_coeff>
            <max_alpha>255</max_alpha>
            <loop>1</loop>
        </Layer>
    </Layers>
</Scene>
""".format(film=WINDOW_FILM)
# The room's scripted movies, by name and file.
ROOM_MOVIES = [("ac_music_notes", "notes_movie.xml"), ("ac_books_dust", "dust_movie.xml"),
               (WINDOW_MOVIE, "window_movie.xml"), (CHEST_MOVIE, "chest_movie.xml")]

# The candle's light: it never flickers (Ability 1), so it is drawn at full strength with its sprite (the
# state gives it the room's glow picture) and its one glow pass stays transparent.
CANDLE_LIGHT = """<?xml version="1.0" encoding="UTF-8"?>
<Light>
    <Sprite>spt_lamp_glow</Sprite>
    <Ability>1</Ability>
    <Receiver>0</Receiver>
    <MaxLightDensity>160</MaxLightDensity>
    <TimeFrequency>1</TimeFrequency>
    <Emission>1</Emission>
    <Param1>1</Param1>
    <Param2>2</Param2>
</Light>
"""


def write_things():
    os.makedirs(OBJECTS_ROOT, exist_ok=True)
    sizes = {name: size for name, size, _ in THINGS}
    sizes["ac_frame"] = (40, 32)
    sizes["ac_bell_swung"] = (32, 40)
    sizes["ac_candle_out"] = sizes["ac_candle"]
    sizes.update(CARRIED)
    for name, (w, h) in sizes.items():
        write_png(os.path.join(PICTURES, name + ".png"), w, h, shape(name, w, h))
    write_png(os.path.join(PICTURES, "ac_note.png"), 20, 26, note_picture)
    write_png(os.path.join(PICTURES, "ac_dust.png"), 48, 28, dust_picture)
    write_png(os.path.join(PICTURES, "ac_candle_glow.png"), GLOW_SIZE, GLOW_SIZE, candle_glow)
    for name, text in CHEST_PLATES:
        write_png(os.path.join(PICTURES, name + ".png"), PLATE_SIZE[0], PLATE_SIZE[1], plate(text))
    for name, _, _ in THINGS:
        write(os.path.join(OBJECTS_ROOT, name + ".xml"), object_file(name, thing_states(name)))
    for name, _ in CARRIED:
        write(os.path.join(OBJECTS_ROOT, name + ".xml"), object_file(
            name, thing_states(name), "\n    <sprite_icon>spt_{}_icon</sprite_icon>".format(name)))
    write(os.path.join(ROOT, "bell_desc.xml"), BELL_DESC)
    write(os.path.join(ROOT, "notes_movie.xml"), NOTES_MOVIE)
    write(os.path.join(ROOT, "dust_movie.xml"), DUST_MOVIE)
    write(os.path.join(ROOT, "window_movie.xml"), WINDOW_MOVIE_TEXT)
    write(os.path.join(ROOT, "chest_movie.xml"), CHEST_MOVIE_TEXT)

    put_objects(DATA_ROOT + "/Objects/", ["{}/Objects/{}.xml".format(DATA_ROOT, name)
                                          for name in [t[0] for t in THINGS] + [c[0] for c in CARRIED]])
    put_texts("ac_", TEXTS)
    text = read(MOVIES)
    for movie, _ in ROOM_MOVIES:
        text = re.sub(r"\s*<Movie>\s*<Name>{}</Name>.*?</Movie>".format(movie), "", text, flags=re.S)
    at = text.index("    </Movies_array>")
    declared = "".join("        <Movie>\n            <Name>{}</Name>\n            <Dir>{}/{}</Dir>\n        </Movie>\n"
                       .format(movie, DATA_ROOT, path) for movie, path in ROOM_MOVIES)
    write(MOVIES, text[:at] + declared + text[at:])


def write_light():
    """The candle's light, declared beside the others."""
    write(os.path.join(LIGHTING, LIGHT + ".xml"), CANDLE_LIGHT)
    declarations = os.path.join(LIGHTING, "Descritpion.xml")
    drop_lines(declarations, "<name>{}</name>".format(LIGHT))
    add_before(declarations, ["        <Light><name>{0}</name><path>Data/Scripts/Lighting/{0}.xml</path></Light>\n"
                              .format(LIGHT)], "    </Lights>")


def write_extras():
    """The extras' elements that the room's pictures unlock, locked until then."""
    write(os.path.join(EXTRA, "wallpapers.xml"), WALLPAPERS)
    main_list = os.path.join(EXTRA, "main.xml")
    if "Extra/wallpapers.xml" not in read(main_list):
        add_before(main_list, ['    <Group path="Data/Scripts/Extra/wallpapers.xml"/>\n'], "</ExtraGroups>")
    for group, element in LOCKED_ELEMENTS.items():
        path = os.path.join(EXTRA, group + ".xml")
        if 'id="1"' not in read(path):
            add_before(path, ["    " + element + "\n"], "</Group>")


def scene():
    placed = [(name, x, y, False) for name, (x, y) in OBJECTS]
    placed += [(name, x, y, name in INACTIVE) for name, _, (x, y) in THINGS]
    objects = "".join(
        "                <object><name>{}</name><position><x>{}</x><y>{}</y></position><rotation>0</rotation>"
        "<hide>0</hide><type>0</type>{}</object>\n".format(name, x, y, "<disable>1</disable>" if off else "")
        for name, x, y, off in placed)
    # The view out of the window: a movie object (type 3) named by its movie, under the things (layer 1),
    # started again whenever its movie ends.
    objects += ("                <object><name>{}</name><layer>1</layer><loop>1</loop><position><x>{}</x><y>{}</y>"
                "</position><rotation>0</rotation><hide>0</hide><type>3</type></object>\n"
                .format(WINDOW_MOVIE, *WINDOW_AT))
    return ("<?xml version=\"1.0\" ?>\n<Scene>\n    <fields size=\"1\">\n        <field>\n"
            "            <index>1</index>\n"
            "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
            "            <objects size=\"{}\">\n{}            </objects>\n        </field>\n    </fields>\n"
            "</Scene>\n").format(len(placed) + 1, objects)


# The room's one game: its two comic pages, then the scene.
GAME = dict(Backgrounds=["spt_demo_room"], comics=["spt_ac_comic1", "spt_ac_comic2"],
            game_behavior=["comics", "game"])


def main():
    os.makedirs(PICTURES, exist_ok=True)
    for page in (1, 2):
        write_png(os.path.join(PICTURES, "comic{}.png".format(page)), COMIC_W, COMIC_H, comic(page))
    write(os.path.join(ROOT, "lamp_room.xml"), scene())
    write_things()
    write_light()
    write_extras()
    # The things' sprites that their descriptions name come with the objects' own resources.
    replace_sprite_block(os.path.join(DEMO, "Objects.res"), THINGS_BEGIN, THINGS_END, DATA_ROOT,
                         [("spt_ac_bell_swung", "ac_bell_swung.png", 32, 40, None),
                          ("spt_ac_candle_glow", "ac_candle_glow.png", GLOW_SIZE, GLOW_SIZE,
                           (GLOW_SIZE // 2, GLOW_SIZE // 2))] +
                         [("spt_{}_icon".format(name), name + ".png", w, h, None) for name, (w, h) in CARRIED])
    build({"sub": SUB_LOCATION,
           "sprites": (BEGIN, END, DATA_ROOT, [("spt_ac_comic{}".format(page), "comic{}.png".format(page), COMIC_W,
                                                COMIC_H, None) for page in (1, 2)]),
           "games": [game(0, "actions_lamp_room", DATA_ROOT + "/lamp_room.xml", 18, **GAME)],
           "spot": (CAPTION, SPOT)})


if __name__ == "__main__":
    main()
