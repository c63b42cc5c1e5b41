#!/usr/bin/env python3
"""Writes the demo's word and memory room and its pairs room into "data/Data/Maps/Demo/Words".

The word room (sub-location 44, a small spot on the location map) plays two games one after the other: a
board of letter tiles whose rows are read by swapping their letters, and a 2 x 4 memory game of cards.
The letter tiles are made by the project's font tool (qel_fontgen --tiles) from DejaVu Sans Bold: the
lower-case letters a to z, each a plain and a highlighted tile with a resource script naming them. The cards
are drawn here: one back, and a face for each of the four pairs.

The pairs room (sub-location 46, the spot below) plays two games on the attic's own objects and pictures:
pairs of objects collected by their pair keys, then the inventory return game, in which the key handed to
the inventory goes back into the attic's cabinet.

The shared files are edited additively: the two sub-locations go in front of the attic's in "main.xml",
their spots into the two map files, the card descriptions into the location's object list, and the pictures
into the resource scripts between marker lines; a new run replaces what an earlier run added. The places
below are what the end-to-end run clicks: keep tests/minigames/words_rooms_e2e_test.cpp in step.

Run from the project root after a build: tools/wordsgen/wordsgen.py [--fontgen build/tools/qel_fontgen]
"""
import argparse
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import read, recount, write  # noqa: E402
from room_builder import build, game  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Words")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Words"
BEGIN = "; -- word rooms (tools/wordsgen) --"
END = "; -- end of word rooms --"
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

WORD_ROOM = {"sub": 44, "spot": (936, 232), "caption": "The word room"}
PAIRS_ROOM = {"sub": 46, "spot": (936, 308), "caption": "The pairs room"}
SPOT = 64

TILE = 48                     # the letter tiles' side
WORDS_AT = (272, 200)         # the letter field's corner; 480 x 240
WORDS_SIZE = (480, 240)
WORDS = ["key", "cup", "ink"]
CARD = 96                     # the cards' side
MEMORY_AT = (272, 224)        # the memory grid's corner: 4 x 2 cells of 120
MEMORY_CELL = 120
CARDS = [("sun", (230, 180, 40)), ("leaf", (60, 150, 70)), ("drop", (60, 110, 210)), ("heart", (200, 50, 60))]

# The pairs room: attic objects with their pair keys and places; the chest is decoration.
PAIRS = [("demo_apple", 1, (150, 300)), ("demo_cup", 2, (330, 520)), ("demo_star", 3, (520, 260)),
         ("demo_apple", 1, (700, 460)), ("demo_star", 3, (860, 300)), ("demo_cup", 2, (600, 560)),
         ("demo_chest", 0, (300, 400))]
# The inventory return game: the key handed out goes back into the cabinet.
RETURN_OBJECTS = [("demo_cabinet", (430, 330))]
RETURN_FINDS = "key#1"


def replace_block(path, lines):
    text = read(path)
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + text[text.index(END) + len(END):].lstrip("\n")
    if not text.endswith("\n"):
        text += "\n"
    write(path, text + "\n".join([BEGIN] + lines + [END]) + "\n")


# ---- the letters ----

def letters(fontgen):
    out = os.path.join(ROOT, "letters")
    subprocess.run([fontgen, "--font", FONT, "--out", out, "--size", "30", "--chars", "61-7A",
                    "--tiles", str(TILE), "--texture", DATA_ROOT + "/letters.png"], check=True)
    entries = "".join("<action>{0}|letters_{1:X}|letters_{1:X}|letters_{1:X}_lit</action>".format(chr(c), c)
                      for c in range(0x61, 0x7B))
    write(os.path.join(ROOT, "letters.xml"),
          "<Letters_Desc>\n    <Resources>{}/letters.res</Resources>\n    <Letters size=\"26\">{}</Letters>\n"
          "</Letters_Desc>\n".format(DATA_ROOT, entries))
    words = "".join("<action>{}</action>".format(w) for w in WORDS)
    write(os.path.join(ROOT, "read.xml"),
          "<TReadWordsDesc>\n    <Letters>{root}/letters.xml</Letters>\n"
          "    <position><x>{x}</x><y>{y}</y></position>\n    <width>{w}</width>\n    <height>{h}</height>\n"
          "    <words size=\"{n}\">{words}</words>\n    <user_sound1></user_sound1>\n"
          "    <user_sound2></user_sound2>\n</TReadWordsDesc>\n".format(
              root=DATA_ROOT, x=WORDS_AT[0], y=WORDS_AT[1], w=WORDS_SIZE[0], h=WORDS_SIZE[1], n=len(WORDS),
              words=words))


# ---- the cards ----

def card_back(x, y):
    if (x < 3 or x >= CARD - 3) and (y < 3 or y >= CARD - 3):
        return (0, 0, 0, 0)
    if x < 4 or y < 4 or x >= CARD - 4 or y >= CARD - 4:
        return (30, 40, 80, 255)
    return (70, 90, 170, 255) if (x // 12 + y // 12) % 2 else (90, 110, 190, 255)


def card_face(shape, colour):
    def inside(u, v):  # u, v in -1..1
        if shape == "sun":
            return math.hypot(u, v) < 0.55 or (math.hypot(u, v) < 0.8 and int((math.atan2(v, u) + 4) * 8 / math.pi) % 2)
        if shape == "leaf":
            return u * u / 0.6 + v * v / 0.15 < 1 and abs(v - u * 0.3) < 0.6
        if shape == "drop":
            return math.hypot(u, v - 0.2) < 0.5 or (v < 0.2 and abs(u) < (v + 0.8) * 0.5)
        return (u * u + (v + 0.1 - math.sqrt(abs(u)) * 0.7) ** 2) < 0.45

    def pixel(x, y):
        if (x < 3 or x >= CARD - 3) and (y < 3 or y >= CARD - 3):
            return (0, 0, 0, 0)
        if x < 4 or y < 4 or x >= CARD - 4 or y >= CARD - 4:
            return (120, 100, 70, 255)
        if inside((x + 0.5 - CARD / 2) / (CARD * 0.4), (y + 0.5 - CARD / 2) / (CARD * 0.4)):
            return colour + (255,)
        return (245, 238, 220, 255)
    return pixel


def cards():
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "card_back.png"), CARD, CARD, card_back)
    for shape, colour in CARDS:
        write_png(os.path.join(PICTURES, "card_{}.png".format(shape)), CARD, CARD, card_face(shape, colour))
        write(os.path.join(OBJECTS, "card_{}.xml".format(shape)),
              "<Object>\n    <name>rw_card_{s}</name>\n    <name_desc>rw_card_{s}</name_desc>\n"
              "    <type>rw_card_{s}</type>\n    <states>\n        <state>\n"
              "            <sprite>{root}/Pictures/card_back.png</sprite>\n"
              "            <sprite_second_state>{root}/Pictures/card_{s}.png</sprite_second_state>\n"
              "        </state>\n    </states>\n    <sprite>{root}/Pictures/card_back.png</sprite>\n"
              "    <layer>4</layer>\n    <decor>0</decor>\n    <hide_alpha>255</hide_alpha>\n</Object>\n".format(
                  s=shape, root=DATA_ROOT))
    pairs = "".join("<object_pair><name>rw_card_{}</name><cnt>1</cnt></object_pair>".format(s) for s, c in CARDS)
    write(os.path.join(ROOT, "memory.xml"),
          "<TWordsDesc>\n    <Puzzle><field_data><position><x>{x}</x><y>{y}</y></position></field_data></Puzzle>\n"
          "    <Memory_Desc size=\"{n}\">{pairs}</Memory_Desc>\n"
          "    <width>4</width>\n    <height>2</height>\n    <width_segment>{c}</width_segment>\n"
          "    <height_segment>{c}</height_segment>\n</TWordsDesc>\n".format(
              x=MEMORY_AT[0], y=MEMORY_AT[1], n=len(CARDS), pairs=pairs, c=MEMORY_CELL))


# ---- the pairs room's scenes ----

def scene(placed):
    rows = "".join(
        "                <object><name>{}</name><position><x>{}</x><y>{}</y></position><rotation>0</rotation>"
        "<hide>0</hide><type>0</type>{}</object>\n".format(
            name, at[0], at[1], "<hide_mutex_secret>{}</hide_mutex_secret>".format(key) if key else "")
        for name, key, at in placed)
    return ('<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n            <index>1</index>\n'
            "            <rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>\n"
            "            <objects size=\"{}\">\n{}            </objects>\n        </field>\n    </fields>\n</Scene>\n"
            .format(len(placed), rows))


def scenes():
    write(os.path.join(ROOT, "pairs.xml"), scene(PAIRS))
    write(os.path.join(ROOT, "return.xml"), scene([(name, 0, at) for name, at in RETURN_OBJECTS]))


# ---- the location ----

def background(x, y):
    """Paper: warm stripes."""
    tone = 200 + (y // 8) % 2 * 8
    return (tone, tone - 12, tone - 40, 255)


# The games of each room in the order they are played: (name, type, file, background, parameters).
ROOM_GAMES = {
    WORD_ROOM["sub"]: [("words_read", 12, DATA_ROOT + "/read.xml", "spt_rw_paper",
                        ["find_count:{}".format(len(WORDS)), "char_score:10", "fade_out_coeff:0"]),
                       ("words_memory", 16, DATA_ROOT + "/memory.xml", "spt_rw_paper", [])],
    PAIRS_ROOM["sub"]: [("words_pairs", 15, DATA_ROOT + "/pairs.xml", "spt_demo_room", []),
                        ("words_return", 43, DATA_ROOT + "/return.xml", "spt_demo_room",
                         ["finds:" + RETURN_FINDS, "find_count:1"])],
}


def update_location():
    # Each goes first in the list on a first run (the location ends with the last game of its last
    # sub-location, the attic's), so the pairs room goes in before the word room that comes before it.
    for room in (PAIRS_ROOM, WORD_ROOM):
        build({"sub": room["sub"],
               "games": [game(n, name, file, kind, Backgrounds=[back], game_params=values or None,
                              game_behavior=["game"])
                         for n, (name, kind, file, back, values) in enumerate(ROOM_GAMES[room["sub"]])]})


def spot(room):
    return ("                <sub><name>{caption}</name><sub_location>{sub}</sub_location><start_game>0</start_game>\n"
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
            "                </sub>\n").format(caption=room["caption"], sub=room["sub"], x=room["spot"][0],
                                               y=room["spot"][1], s=SPOT)


def update_maps():
    path = os.path.join(DATA, "Scripts", "Game", "Maps.xml")
    text = read(path)
    for room in (WORD_ROOM, PAIRS_ROOM):
        text = re.sub(r"                <sub><name>[^<]*</name><sub_location>{}</sub_location>.*?</sub>\n"
                      .format(room["sub"]), "", text, flags=re.S)
    at = text.index("            </location>")
    text = text[:at] + spot(WORD_ROOM) + spot(PAIRS_ROOM) + text[at:]
    write(path, recount(text, "location", "sub"))

    path = os.path.join(DATA, "Maps", "Global_Map_Locations.xml")
    text = read(path)
    for room in (WORD_ROOM, PAIRS_ROOM):
        text = "".join(line for line in text.splitlines(True)
                       if "<sub_location>{}</sub_location>".format(room["sub"]) not in line)
    at = text.index("    </location>")
    lines = "".join("        <sub><name>{}</name><sub_location>{}</sub_location><start_game>0</start_game>"
                    "<n>{}</n></sub>\n".format(room["caption"], room["sub"], room["sub"])
                    for room in (WORD_ROOM, PAIRS_ROOM))
    write(path, recount(text[:at] + lines + text[at:], "location", "sub"))


def update_objects_list():
    path = os.path.join(DEMO, "Objects.xml")
    text = "".join(line for line in read(path).splitlines(True) if DATA_ROOT + "/Objects/" not in line)
    at = text.index("</Objects>")
    lines = "".join("    <Object>{}/Objects/card_{}.xml</Object>\n".format(DATA_ROOT, s) for s, c in CARDS)
    write(path, text[:at] + lines + text[at:])


def update_resources():
    replace_block(os.path.join(DEMO, "location.res"), [
        'Texture tex_rw_paper {{ filename = "{}/Pictures/paper.png" }}'.format(DATA_ROOT),
        "Sprite spt_rw_paper { texture = tex_rw_paper rect = 0,0,1024,768 }"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--fontgen", default=os.path.join("build", "tools", "qel_fontgen"))
    options = parser.parse_args()
    os.makedirs(PICTURES, exist_ok=True)
    write_png(os.path.join(PICTURES, "paper.png"), 1024, 768, background)
    letters(options.fontgen)
    cards()
    scenes()
    update_location()
    update_maps()
    update_objects_list()
    update_resources()


if __name__ == "__main__":
    main()
