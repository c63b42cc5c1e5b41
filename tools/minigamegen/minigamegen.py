#!/usr/bin/env python3
"""Writes the demo location's mini-games into "data/Data/Maps/Demo/MiniGames": the window's frame, the swap
puzzle's picture in its three looks (in place, out of place, under the mouse), the safe's dials in their
three positions, and the two description files. Their sprites are listed in the location's resource
script between two marker lines, which a new run replaces. The attic's strongbox, whose click opens the
safe, gets its two pictures, its object description and its place in the object list and the room's
layout (added once).

The study, a second sub-location of the demo with a spot of its own on the location map, holds three games
played as scenes of their own: a word search, a door of three panels put in order, and a board whose
pieces are carried onto their places. Its backdrop, letters, panels and pieces are drawn here; its records
go into the location file, its spot into the map files (each added once).

The play screen gains the mini-game window's close button (the room's windows place it in their frame's
corner), and the mini-games' help button with its dialog.

Run from the project root: tools/minigamegen/minigamegen.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import add_ctrls_once, add_line_once  # noqa: E402
from room_builder import game, sub_location  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")
ROOT = os.path.join(DEMO, "MiniGames")
PICTURES = os.path.join(ROOT, "Pictures")
DATA_PICTURES = "Data/Maps/Demo/MiniGames/Pictures"

WINDOW = 400          # the window's frame is square
SWAP = 270            # the swap picture, cut into 3 x 3 pieces of 90
DIAL = 80             # one dial picture
BEGIN = "; -- mini-games (tools/minigamegen) --"
END = "; -- end of mini-games --"


STRONGBOX_W, STRONGBOX_H = 72, 64
STRONGBOX_LINE = '    <Object>Data/Maps/Demo/Objects/strongbox.xml</Object>\n'
STRONGBOX_PLACE = ('                <object><name>demo_strongbox</name><position><x>860</x><y>480</y></position>'
                   '<rotation>0</rotation><hide>0</hide><type>0</type></object>\n')
STRONGBOX_OBJECT = """<Object>
    <name>demo_strongbox</name>
    <name_desc>Strongbox</name_desc>
    <type>strongbox</type>
    <states>
        <state>
            <sprite>Data/Maps/Demo/Pictures/strongbox.png</sprite>
            <mode>Click</mode>
        </state>
        <state>
            <sprite>Data/Maps/Demo/Pictures/strongbox_open.png</sprite>
        </state>
    </states>
    <sprite>Data/Maps/Demo/Pictures/strongbox.png</sprite>
    <layer>1</layer>
    <decor>1</decor>
    <hide_alpha>255</hide_alpha>
</Object>
"""


def strongbox(opened):
    """A small iron safe with a dial; opened, its door stands aside and the inside is dark."""
    def pixel(x, y):
        if not (4 <= x < 68 and 4 <= y < 60):
            return (0, 0, 0, 0)
        if opened and 12 <= x < 60 and 12 <= y < 52:
            return (25, 25, 30, 255)
        edge = x < 8 or x >= 64 or y < 8 or y >= 56
        if not opened and math.hypot(x - 36, y - 32) <= 9:
            return (200, 200, 210, 255)
        return (60, 62, 70, 255) if edge else (95, 98, 110, 255)
    return pixel


def window(x, y):
    border = 14
    if x < border or y < border or x >= WINDOW - border or y >= WINDOW - border:
        shade = 70 + (x + y) % 24
        return (shade + 40, shade + 10, shade - 20, 255)
    return (40, 46, 60, 235)


def swap_picture(look):
    """The puzzle's picture: a diagonal colour field, a ring and stripes that run across the pieces, so each
    piece can be told by its neighbours. look 0: in place, 1: out of place (darker, framed), 2: under the
    mouse (lighter)."""
    def pixel(x, y):
        r = 60 + x * 180 // SWAP
        g = 60 + y * 180 // SWAP
        b = 200 - (x + y) * 150 // (2 * SWAP)
        d = math.hypot(x - SWAP / 2, y - SWAP / 2)
        if 80 <= d <= 96:
            r, g, b = 250, 240, 200
        if (x + 2 * y) % 60 < 6:
            r, g, b = r // 2, g // 2, b // 2
        cx, cy = x % 90, y % 90
        edge = cx < 3 or cy < 3 or cx >= 87 or cy >= 87
        if look == 1:
            r, g, b = r * 3 // 4, g * 3 // 4, b * 3 // 4
            if edge:
                r, g, b = 30, 30, 30
        elif look == 2:
            r, g, b = min(255, r + 50), min(255, g + 50), min(255, b + 50)
            if edge:
                r, g, b = 255, 220, 60
        return (r, g, b, 255)
    return pixel


def dial(position):
    """A dial with its pointer at position * 120 degrees from the top."""
    angle = math.radians(position * 120)
    def pixel(x, y):
        cx = cy = DIAL / 2 - 0.5
        d = math.hypot(x - cx, y - cy)
        if d > 38:
            return (0, 0, 0, 0)
        # The pointer: near the line from the centre toward the angle.
        ux, uy = math.sin(angle), -math.cos(angle)
        along = (x - cx) * ux + (y - cy) * uy
        across = abs((x - cx) * uy - (y - cy) * ux)
        if 0 <= along <= 30 and across <= 3.5:
            return (230, 60, 40, 255)
        if d > 34:
            return (60, 60, 70, 255)
        # Three marks around the rim.
        for mark in range(3):
            a = math.radians(mark * 120)
            mx, my = cx + 30 * math.sin(a), cy - 30 * math.cos(a)
            if math.hypot(x - mx, y - my) <= 3:
                return (240, 240, 240, 255)
        return (150, 150, 165, 255)
    return pixel


SWAP_DESC = """<?xml version="1.0" ?>
<Puzzle>
    <field_data>
        <width>270</width>
        <height>270</height>
        <segments>9</segments>
        <position><x>377</x><y>215</y></position>
    </field_data>
    <inactive_image>spt_mg_swap_home</inactive_image>
    <active_image>spt_mg_swap_away</active_image>
    <over_image>spt_mg_swap_over</over_image>
    <user_sound1>button_click</user_sound1>
</Puzzle>
"""

# Three dials; each wants the position its need_state names. The board position is counted from the
# window's corner.
SAFE_DESC = """<?xml version="1.0" ?>
<TWordsDesc>
    <Puzzle>
        <field_data><position><x>30</x><y>160</y></position></field_data>
    </Puzzle>
    <Sprites_Desc_States size="3">
{dials}
    </Sprites_Desc_States>
</TWordsDesc>
"""

DIAL_ENTRY = """        <Sprite>
            <States size="3"><action>spt_mg_dial_0</action><action>spt_mg_dial_1</action><action>spt_mg_dial_2</action></States>
            <position><x>{x}</x><y>0</y></position>
            <need_position><x>{x}</x><y>0</y></need_position>
            <first_state>0</first_state>
            <need_state>{need}</need_state>
            <user_sound1>button_click</user_sound1>
            <user_sound2>button_click</user_sound2>
        </Sprite>"""

SAFE_NEEDS = [1, 2, 1]


def resources():
    lines = [BEGIN]
    lines.append('Texture tex_mg_window {{ filename = "{}/window.png" }}'.format(DATA_PICTURES))
    lines.append("Sprite spt_mg_window {{ texture = tex_mg_window rect = 0,0,{0},{0} }}".format(WINDOW))
    for look in ("home", "away", "over"):
        lines.append('Texture tex_mg_swap_{0} {{ filename = "{1}/swap_{0}.png" }}'.format(look, DATA_PICTURES))
        lines.append("Sprite spt_mg_swap_{0} {{ texture = tex_mg_swap_{0} rect = 0,0,{1},{1} }}".format(look, SWAP))
    for n in range(3):
        lines.append('Texture tex_mg_dial_{0} {{ filename = "{1}/dial_{0}.png" }}'.format(n, DATA_PICTURES))
        lines.append("Sprite spt_mg_dial_{0} {{ texture = tex_mg_dial_{0} rect = 0,0,{1},{1} }}".format(n, DIAL))
    lines.extend(study_resources())
    lines.append(END)
    return "\n".join(lines) + "\n"


def update_resource_script():
    path = os.path.join(DEMO, "location.res")
    with open(path) as f:
        text = f.read()
    if BEGIN in text:
        head = text[:text.index(BEGIN)]
        tail = text[text.index(END) + len(END):].lstrip("\n")
        text = head + tail
    if not text.endswith("\n"):
        text += "\n"
    with open(path, "w") as f:
        f.write(text + resources())


def add_strongbox():
    pictures = os.path.join(DEMO, "Pictures")
    write_png(os.path.join(pictures, "strongbox.png"), STRONGBOX_W, STRONGBOX_H, strongbox(False))
    write_png(os.path.join(pictures, "strongbox_open.png"), STRONGBOX_W, STRONGBOX_H, strongbox(True))
    with open(os.path.join(DEMO, "Objects", "strongbox.xml"), "w") as f:
        f.write(STRONGBOX_OBJECT)
    add_line_once(os.path.join(DEMO, "Objects.xml"), STRONGBOX_LINE, "</Objects>")
    scene = os.path.join(DEMO, "scene.xml")
    add_line_once(scene, STRONGBOX_PLACE, "            </objects>")
    # The room's one field lists its objects with their count.
    with open(scene) as f:
        text = f.read()
    count = text.count("<object>")
    text = re.sub(r'<objects size="\d+">', '<objects size="{}">'.format(count), text, count=1)
    with open(scene, "w") as f:
        f.write(text)


# ---- The study: three games played as scenes of their own ----

STUDY_BACK_W, STUDY_BACK_H = 1024, 768
LETTER_CELL = 60
WORDS_POS = (362, 140)
# The letters row by row; the words run forwards (LAMP, INK), backwards (BOOK) and down (KEY).
WORD_GRID = ["LAMPS", "KOOBT", "ERINK", "YUDOC", "WAXGH"]
WORDS = ["Lamp", "Book", "Key", "Ink"]
DOOR_POS = (302, 170)
DOOR_W, DOOR_H, DOOR_GAP = 120, 280, 20
# The panel lying at each place wants the place its number names: bars 3, 1, 2 from the left.
DOOR_NEEDS = [2, 0, 1]
DRAG_POS = (262, 120)
DRAG_BOARD_W, DRAG_BOARD_H = 500, 420
PIECE = 100
SOCKETS = [(40, 40), (200, 40), (360, 40)]
PIECE_STARTS = [(360, 270), (40, 270), (200, 270)]
STUDY_SUB = 14
STUDY_SPOT = (740, 470)

# A 5 x 7 pixel font for the grid's letters.
GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01111", "10000", "10000", "10000", "10000", "10000", "01111"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "G": ["01111", "10000", "10000", "10011", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
}


def study_back(x, y):
    """A desk of dark wood under a lamp's light."""
    grain = (x * 3 + (y * y) // 97) % 37
    light = max(0.0, 1.0 - math.hypot(x - 512, y - 300) / 700.0)
    r = int(70 + 60 * light + grain // 4)
    g = int(45 + 40 * light + grain // 6)
    b = int(30 + 20 * light)
    return (r, g, b, 255)


def letters(marked):
    """The grid's letters on parchment squares; marked letters stand on a yellow square."""
    size = LETTER_CELL * len(WORD_GRID)
    scale = 6

    def pixel(x, y):
        row, column = y // LETTER_CELL, x // LETTER_CELL
        cx, cy = x % LETTER_CELL, y % LETTER_CELL
        if cx < 2 or cy < 2 or cx >= LETTER_CELL - 2 or cy >= LETTER_CELL - 2:
            return (90, 70, 40, 255)
        glyph = GLYPHS[WORD_GRID[row][column]]
        gx, gy = (cx - 15) // scale, (cy - 9) // scale
        ink = 0 <= gx < 5 and 0 <= gy < 7 and cx >= 15 and cy >= 9 and glyph[gy][gx] == "1"
        if ink:
            return (120, 20, 20, 255) if marked else (40, 30, 20, 255)
        return (250, 220, 90, 255) if marked else (235, 225, 195, 255)
    return size, pixel


def door_panel(bars, look):
    """A wooden panel with `bars` brass bars; look 0: plain, 1: under the mouse, 2: chosen."""
    def pixel(x, y):
        frame = x < 6 or y < 6 or x >= DOOR_W - 6 or y >= DOOR_H - 6
        if frame:
            if look == 2:
                return (250, 210, 60, 255)
            return (60, 40, 25, 255)
        r, g, b = 130 + (x * 7 + y) % 11, 85 + (x * 5) % 9, 50
        if look == 1:
            r, g, b = min(255, r + 40), min(255, g + 40), min(255, b + 40)
        top = 40
        for n in range(bars):
            if 20 <= x < DOOR_W - 20 and top + n * 50 <= y < top + n * 50 + 18:
                return (200, 170, 60, 255)
        return (r, g, b, 255)
    return pixel


def drag_shape(n, x, y):
    """Piece n's outline test: 0 a disc, 1 a square, 2 a triangle (points inside a PIECE square)."""
    if n == 0:
        return math.hypot(x - 49.5, y - 49.5) <= 46
    if n == 1:
        return 8 <= x < 92 and 8 <= y < 92
    return y >= 6 and y < 94 and abs(x - 49.5) <= (y - 6) * 0.5


DRAG_COLOURS = [(200, 60, 50), (60, 120, 200), (70, 170, 80)]


def drag_piece(n, lit):
    def pixel(x, y):
        if not drag_shape(n, x, y):
            return (0, 0, 0, 0)
        r, g, b = DRAG_COLOURS[n]
        if lit:
            r, g, b = min(255, r + 60), min(255, g + 60), min(255, b + 60)
        return (r, g, b, 255)
    return pixel


def drag_board(x, y):
    """The board: a pale tray with the three places' outlines at the top."""
    if x < 8 or y < 8 or x >= DRAG_BOARD_W - 8 or y >= DRAG_BOARD_H - 8:
        return (70, 50, 35, 255)
    for n, (sx, sy) in enumerate(SOCKETS):
        px, py = x - sx, y - sy
        if 0 <= px < PIECE and 0 <= py < PIECE and drag_shape(n, px, py):
            inner = all(drag_shape(n, px + dx, py + dy) for dx, dy in ((3, 0), (-3, 0), (0, 3), (0, -3)))
            return (150, 140, 120, 255) if inner else (60, 50, 40, 255)
    return (215, 205, 180, 255)


WORDS_DESC = """<?xml version="1.0" ?>
<TWordsDesc>
    <Puzzle>
        <field_data>
            <width>{size}</width>
            <height>{size}</height>
            <segments>{segments}</segments>
            <position><x>{x}</x><y>{y}</y></position>
        </field_data>
        <inactive_image>spt_mg_letters_marked</inactive_image>
        <active_image>spt_mg_letters</active_image>
    </Puzzle>
    <words>{letters}</words>
    <color_stat>FFD040</color_stat>
    <user_sound1>button_click</user_sound1>
</TWordsDesc>
"""

DOOR_DESC = """<?xml version="1.0" ?>
<TWordsDesc>
    <Puzzle>
        <field_data><position><x>{x}</x><y>{y}</y></position></field_data>
    </Puzzle>
    <Sprites_Desc_States size="{count}">
{panels}
    </Sprites_Desc_States>
    <step>2</step>
</TWordsDesc>
"""

DOOR_ENTRY = """        <Sprite>
            <States size="4"><action>spt_mg_door_{bars}_0</action><action>spt_mg_door_{bars}_0</action><action>spt_mg_door_{bars}_1</action><action>spt_mg_door_{bars}_2</action></States>
            <position><x>{x}</x><y>0</y></position>
            <need_state>{need}</need_state>
            <user_sound1>button_click</user_sound1>
            <user_sound2>button_click</user_sound2>
        </Sprite>"""

# "words" is not empty: a piece is taken by a click, follows the mouse and is put down by the next click.
# While the board lies untouched, a piece not yet on its place flashes now and then: its highlight burst
# plays for "particle_effect_time" seconds.
DRAG_DESC = """<?xml version="1.0" ?>
<TWordsDesc>
    <Puzzle>
        <field_data><position><x>{x}</x><y>{y}</y></position></field_data>
        <back_image>spt_mg_drag_board</back_image>
    </Puzzle>
    <Sprites_Desc_States size="{count}">
{pieces}
    </Sprites_Desc_States>
    <particle_effect_time>0.5</particle_effect_time>
    <blink_mg_objects_particle>1</blink_mg_objects_particle>
    <words>carry</words>
</TWordsDesc>
"""

DRAG_ENTRY = """        <Sprite>
            <States size="1"><action>spt_mg_piece_{n}</action></States>
            <States_Press size="1"><action>spt_mg_piece_{n}_lit</action></States_Press>
            <States_Finished size="1"><action>spt_mg_piece_{n}</action></States_Finished>
            <position><x>{x}</x><y>{y}</y></position>
            <need_position><x>{nx}</x><y>{ny}</y></need_position>
            <min_length>2</min_length>
            <particle_fx_highlight>find_object</particle_fx_highlight>
            <particle_fx_highlight_delta><x>50</x><y>50</y></particle_fx_highlight_delta>
            <user_sound1>button_click</user_sound1>
            <user_sound2>button_click</user_sound2>
        </Sprite>"""

STUDY_MARK = "<unique_name>study_words</unique_name>"


def study_sub_location():
    games = [(0, "study_words", "words.xml", 11, ["finds:" + "|".join(w + "#1" for w in WORDS),
                                                  "find_count:{}".format(len(WORDS)), "char_score:10"]),
             (1, "study_door", "door.xml", 26, None), (2, "study_board", "drag.xml", 19, None)]
    return sub_location(STUDY_SUB, [game(n, name, "Data/Maps/Demo/MiniGames/" + file, game_type,
                                         Backgrounds=["spt_mg_study"], game_params=params, game_behavior=["game"])
                                    for n, name, file, game_type, params in games])


def count_entries(path, list_tag, item_tag):
    """Sets the size attribute of the file's first `list_tag` to the number of its `item_tag` entries."""
    with open(path) as f:
        text = f.read()
    start = text.index("<{} size=".format(list_tag))
    end = text.index("</{}>".format(list_tag), start)
    count = len(re.findall(r"<{}>".format(item_tag), text[start:end]))
    head_end = text.index(">", start)
    text = text[:start] + '<{} size="{}"'.format(list_tag, count) + text[head_end:]
    with open(path, "w") as f:
        f.write(text)


def add_study_records():
    """The study's sub-location goes in front of the attic's: the location still ends with the attic."""
    path = os.path.join(DEMO, "main.xml")
    with open(path) as f:
        text = f.read()
    if STUDY_MARK not in text:
        head = re.search(r'    <Location size="\d+">\n', text)
        text = text[:head.end()] + study_sub_location() + text[head.end():]
        with open(path, "w") as f:
            f.write(text)
    count_entries(path, "Location", "SubLocation")


STUDY_SPOT_ENTRY = """                <sub><name>Study</name><sub_location>{n}</sub_location><start_game>0</start_game>
                    <default_name_desc>The study</default_name_desc><n>{n}</n>
                    <state_general><sprite>spt_map_spot_general</sprite><font>fnt_main</font></state_general>
                    <state_over><sprite>spt_map_spot_over</sprite><font>fnt_main</font></state_over>
                    <state_inactive><sprite>spt_map_spot_inactive</sprite><font>fnt_suggest</font></state_inactive>
                    <state_no_finished><sprite>spt_map_spot_no_finished</sprite><font>fnt_main</font></state_no_finished>
                    <position><x>{x}</x><y>{y}</y></position>
                    <rect><left>0</left><top>0</top><right>128</right><bottom>128</bottom></rect>
                </sub>
""".format(n=STUDY_SUB, x=STUDY_SPOT[0], y=STUDY_SPOT[1])
STUDY_SEQUENCE_ENTRY = ("        <sub><name>Study</name><sub_location>{0}</sub_location><start_game>0</start_game>"
                        "<n>{0}</n></sub>\n".format(STUDY_SUB))


def add_study_spot():
    maps = os.path.join("data", "Data", "Scripts", "Game", "Maps.xml")
    with open(maps) as f:
        text = f.read()
    if "<name>Study</name>" not in text:
        at = text.index("            </location>")
        text = text[:at] + STUDY_SPOT_ENTRY + text[at:]
        with open(maps, "w") as f:
            f.write(text)
    count_entries(maps, "location", "sub")
    sequence = os.path.join("data", "Data", "Maps", "Global_Map_Locations.xml")
    with open(sequence) as f:
        text = f.read()
    if "<name>Study</name>" not in text:
        at = text.index("    </location>")
        text = text[:at] + STUDY_SEQUENCE_ENTRY + text[at:]
        with open(sequence, "w") as f:
            f.write(text)
    count_entries(sequence, "location", "sub")


def study_resources():
    lines = []

    def sprite(name, file, w, h):
        lines.append('Texture tex_{0} {{ filename = "{1}/{2}" }}'.format(name, DATA_PICTURES, file))
        lines.append("Sprite spt_{0} {{ texture = tex_{0} rect = 0,0,{1},{2} }}".format(name, w, h))
    sprite("mg_study", "study_back.png", STUDY_BACK_W, STUDY_BACK_H)
    size = LETTER_CELL * len(WORD_GRID)
    sprite("mg_letters", "letters.png", size, size)
    sprite("mg_letters_marked", "letters_marked.png", size, size)
    for bars in range(1, 4):
        for look in range(3):
            sprite("mg_door_{}_{}".format(bars, look), "door_{}_{}.png".format(bars, look), DOOR_W, DOOR_H)
    sprite("mg_drag_board", "drag_board.png", DRAG_BOARD_W, DRAG_BOARD_H)
    for n in range(3):
        sprite("mg_piece_{}".format(n), "piece_{}.png".format(n), PIECE, PIECE)
        sprite("mg_piece_{}_lit".format(n), "piece_{}_lit.png".format(n), PIECE, PIECE)
    return lines


def write_study():
    write_png(os.path.join(PICTURES, "study_back.png"), STUDY_BACK_W, STUDY_BACK_H, study_back)
    for marked, name in ((False, "letters.png"), (True, "letters_marked.png")):
        size, pixel = letters(marked)
        write_png(os.path.join(PICTURES, name), size, size, pixel)
    for bars in range(1, 4):
        for look in range(3):
            write_png(os.path.join(PICTURES, "door_{}_{}.png".format(bars, look)), DOOR_W, DOOR_H,
                      door_panel(bars, look))
    write_png(os.path.join(PICTURES, "drag_board.png"), DRAG_BOARD_W, DRAG_BOARD_H, drag_board)
    for n in range(3):
        write_png(os.path.join(PICTURES, "piece_{}.png".format(n)), PIECE, PIECE, drag_piece(n, False))
        write_png(os.path.join(PICTURES, "piece_{}_lit.png".format(n)), PIECE, PIECE, drag_piece(n, True))
    size = LETTER_CELL * len(WORD_GRID)
    with open(os.path.join(ROOT, "words.xml"), "w") as f:
        f.write(WORDS_DESC.format(size=size, segments=len(WORD_GRID) ** 2, x=WORDS_POS[0], y=WORDS_POS[1],
                                  letters="".join(WORD_GRID)))
    panels = "\n".join(DOOR_ENTRY.format(bars=need + 1, x=i * (DOOR_W + DOOR_GAP), need=need)
                       for i, need in enumerate(DOOR_NEEDS))
    with open(os.path.join(ROOT, "door.xml"), "w") as f:
        f.write(DOOR_DESC.format(x=DOOR_POS[0], y=DOOR_POS[1], count=len(DOOR_NEEDS), panels=panels))
    pieces = "\n".join(DRAG_ENTRY.format(n=n, x=PIECE_STARTS[n][0], y=PIECE_STARTS[n][1], nx=SOCKETS[n][0],
                                         ny=SOCKETS[n][1]) for n in range(3))
    with open(os.path.join(ROOT, "drag.xml"), "w") as f:
        f.write(DRAG_DESC.format(x=DRAG_POS[0], y=DRAG_POS[1], count=3, pieces=pieces))
    add_study_records()
    add_study_spot()


# ---- The play screen's mini-game widgets ----

HIDING_MAIN = os.path.join("data", "Data", "Gui", "Hiding", "main.xml")
BUTTON_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")
# The window's close button sits inside its frame's top right corner (the windows say where).
CLOSE_BUTTON_DELTA = (352, 8)
HELP_BUTTON_POS = (700, 140)
PLAY_SCREEN_CTRLS = [
    ('<ctrl><name>CloseMiniWindowBtn</name><type>Button</type><unique_name>close_mini_window</unique_name>'
     '<pos x="0" y="0"/>' + BUTTON_SPRITES + '<width>40</width><height>40</height><visible>0</visible>'
     '<enable>0</enable></ctrl>'),
    ('<ctrl><name>minigame_help_button</name><type>Button</type><unique_name>minigame_help</unique_name>'
     '<pos x="{}" y="{}"/>'.format(*HELP_BUTTON_POS) + BUTTON_SPRITES +
     '<width>40</width><height>40</height><visible>0</visible></ctrl>'),
    ('<ctrl><name>minigame_help_dialog</name><class_name>CXDialog</class_name><type>Dialog</type>'
     '<pos x="312" y="184"/><width>400</width><height>300</height><visible>0</visible><ok_id>1</ok_id>'
     '<ext_path>Data/Gui/Hiding/minigame_help_dialog.xml</ext_path></ctrl>'),
]
# The mini-game help: a caption and the running game's own rules, which the game puts into "help_text" when
# its help button opens the dialog (from the text its "help" parameter names, tools/minigamegen/helpgen.py).
HELP_DIALOG = """<?xml version="1.0" encoding="utf-8"?>
<gui name="minigame_help_dialog">
    <Resources>Data/Gui/Hiding/hiding.res</Resources>
    <pos x="0" y="0"/>
    <ctrls>
        <ctrl><name>panel</name><type>BackGround</type><pos x="0" y="0"/><sprites><spt>spt_dialog_back</spt></sprites><width>400</width><height>300</height></ctrl>
        <ctrl><name>title</name><type>Text</type><pos x="0" y="24"/><width>400</width><height>20</height><font_name>fnt_main</font_name><align>2</align><default_text>How to play</default_text></ctrl>
        <ctrl><name>help_text</name><type>RichText</type><pos x="24" y="66"/><width>352</width><height>150</height><font_name>fnt_main</font_name><align>2</align></ctrl>
        <ctrl><name>button_ok</name><id>1</id><type>Button</type><pos x="180" y="232"/>{buttons}<width>40</width><height>40</height></ctrl>
    </ctrls>
</gui>
"""


def add_play_screen_widgets():
    add_ctrls_once(HIDING_MAIN, PLAY_SCREEN_CTRLS)
    with open(os.path.join("data", "Data", "Gui", "Hiding", "minigame_help_dialog.xml"), "w") as f:
        f.write(HELP_DIALOG.format(buttons=BUTTON_SPRITES))
    # The room's windows place their close button.
    main = os.path.join(DEMO, "main.xml")
    with open(main) as f:
        text = f.read()
    delta = "<button_delta><x>{}</x><y>{}</y></button_delta>".format(*CLOSE_BUTTON_DELTA)
    text = re.sub(r"(<window_pos><x>\d+</x><y>\d+</y></window_pos>)(</sub_game_block>)",
                  r"\1" + delta + r"\2", text)
    with open(main, "w") as f:
        f.write(text)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    add_strongbox()
    write_png(os.path.join(PICTURES, "window.png"), WINDOW, WINDOW, window)
    for look, name in enumerate(("home", "away", "over")):
        write_png(os.path.join(PICTURES, "swap_{}.png".format(name)), SWAP, SWAP, swap_picture(look))
    for n in range(3):
        write_png(os.path.join(PICTURES, "dial_{}.png".format(n)), DIAL, DIAL, dial(n))
    with open(os.path.join(ROOT, "swap.xml"), "w") as f:
        f.write(SWAP_DESC)
    dials = "\n".join(DIAL_ENTRY.format(x=130 * i, need=need) for i, need in enumerate(SAFE_NEEDS))
    with open(os.path.join(ROOT, "safe.xml"), "w") as f:
        f.write(SAFE_DESC.format(dials=dials))
    write_study()
    add_play_screen_widgets()
    update_resource_script()


if __name__ == "__main__":
    main()
