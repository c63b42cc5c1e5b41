#!/usr/bin/env python3
"""The play screen's buttons as a newcomer reads them: every button a face with a picture of what it does and
its name written under the picture in the game's font, and one place on the screen for each button, the
same in every room. Writes the faces (data/Data/Gui/Hiding/Pictures/Hud/, five looks of each: normal, pointed at,
pressed, pointed at while pressed, disabled), their sprites at the end of hiding.res,
and each button's place, size and looks in the play screen's layouts (main.xml, right_menu.xml,
toolbar.xml), with the second player's look of the right menu and the toolbar's panels; the crucible's
plate and pot are placed on its button (Data/Scripts/Game/Tiegel.xml).

The other generators add the play screen's widgets; this one runs after them and only moves and dresses
the buttons named in PLACES. Run from anywhere: python3 tools/guigen/play_screen_gui.py"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
import glyphs  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
HIDING = os.path.join(DATA, "Gui", "Hiding")
FOLDER = "Data/Gui/Hiding/Pictures/Hud"
THEOS_PANEL = "Data/Gui/Hiding/Pictures/toolbar_back_theo.png"
BEGIN, END = "; -- play screen buttons (tools/guigen/play_screen_gui.py) --", "; -- end of play screen buttons --"

SIZE = 56          # a button face is SIZE x SIZE: the picture in its top part, the name under it
LABEL_TOP = 35     # the top of the name's line of glyphs on the face
LOOKS = ("normal", "hover", "pressed", "hover_pressed", "disabled")
FACES = [(90, 70, 50), (130, 100, 60), (170, 130, 70), (190, 150, 80), (64, 64, 64)]
INK = [(245, 232, 190), (255, 246, 210), (255, 250, 225), (255, 250, 225), (190, 190, 190)]
BORDER = (230, 210, 160)

# The right-hand dock: four columns and four rows of buttons, right of the toolbar panel and above the
# bottom of the screen; a row and a column are each SIZE + 4 apart.
COLUMNS = (784, 844, 904, 964)
ROWS = (532, 592, 652, 712)
RIGHT_MENU = (920, 560)   # the right menu's own place: its children are placed relative to it


def dock(column, row):
    return COLUMNS[column], ROWS[row]


# Each button: its layout file, its name there, its place on the screen, its picture and its name shown.
# Two buttons share a place only when they are the two sides of one switch.
PLACES = [
    ("right_menu.xml", "ButtonSwitchToHelperGame", dock(0, 0), "puzzle", "Puzzle"),
    ("right_menu.xml", "ButtonSwitchToHiddenGame", dock(0, 0), "scene", "Scene"),
    ("right_menu.xml", "ButtonSwitchToHelperMatch3", dock(1, 0), "gems", "Gems"),
    ("main.xml", "ShowMoveLocation", dock(2, 0), "ways", "Ways"),
    ("right_menu.xml", "StrategyGuide", dock(3, 0), "guide", "Guide"),
    ("main.xml", "shop_btn", dock(0, 1), "shop", "Shop"),
    ("right_menu.xml", "ButtonMap", dock(1, 1), "lab", "Lab"),
    ("right_menu.xml", "MapLevelsBtn", dock(2, 1), "levels", "Levels"),
    ("right_menu.xml", "NotepadBtn", dock(3, 1), "notes", "Notes"),
    ("right_menu.xml", "NotepadBtnReading", dock(3, 1), "notes", "Notes"),
    ("toolbar.xml", "ButtonHint", dock(0, 2), "hint", "Hint"),
    ("right_menu.xml", "TiegelButton", dock(1, 2), "pot", "Pot"),
    ("right_menu.xml", "ButtonGlobalMap", dock(2, 2), "map", "Map"),
    ("right_menu.xml", "ButtonMenu", dock(3, 2), "menu", "Menu"),
    ("toolbar.xml", "InventoryBtn", dock(0, 3), "items", "Items"),
    ("toolbar.xml", "SearchListBtn", dock(1, 3), "list", "List"),
    ("toolbar.xml", "InventoryBtn2", dock(2, 3), "panel", "Panel"),
    ("toolbar.xml", "LockBtn", dock(3, 3), "pin", "Pin"),
    # The pause button, in the top right corner, where no room puts a thing to click: its checked looks (the
    # room held) show the play sign.
    ("right_menu.xml", "ButtonPause", (COLUMNS[3], 8), "pause", "Pause"),
    # The player buttons beside it, shown only in a room where two players play: each player's figure and name;
    # the checked one (who plays) shows the figure in a ring.
    ("right_menu.xml", "ButtonPlayer1", (COLUMNS[1], 8), "mira", "Mira"),
    ("right_menu.xml", "ButtonPlayer2", (COLUMNS[2], 8), "theo", "Theo"),
    # The help of the word search, shown while one is played: above the dock, clear of the mini-game windows'
    # own buttons.
    ("main.xml", "minigame_help_button", (COLUMNS[0], ROWS[0] - SIZE - 4), "help", "Help"),
    # The jigsaw's options, shown only while a jigsaw is played: under the small copy of its picture (at 40, 40
    # in the demo's jigsaw), one under the other; the checked looks show the option on.
    ("main.xml", "Image", (40, 124), "image", "Faint"),
    ("main.xml", "Picture", (40, 184), "picture", "Copy"),
    ("main.xml", "Cells", (40, 244), "cells", "Cells"),
    # The helper puzzle's arrows, shown only beside its picture puzzle.
    ("right_menu.xml", "ButtonHelperHiddenArrowUp", (672, 236), "up", "Up"),
    ("right_menu.xml", "ButtonHelperHiddenArrowDown", (672, 376), "down", "Down"),
    # The helper puzzle's help, under its arrows: it shows the whole picture.
    ("right_menu.xml", "ButtonHelperGameHelp", (672, 456), "help", "Help"),
    # Buttons with a picture alone, where the game or a board places them: the mini-game window's close
    # button, the inventory strip's scroll arrows, a puzzle's turn buttons and the match-3 tool level's
    # switches between its kinds of play.
    ("main.xml", "CloseMiniWindowBtn", (0, 0), "close", ""),
    ("inventory.xml", "left", (20, 28), "left", ""),
    ("inventory.xml", "right", (580, 28), "right", ""),
    ("main.xml", "left_rotate_btn", (760, 300), "turn_left", ""),
    ("main.xml", "right_rotate_btn", (810, 300), "turn_right", ""),
    ("main.xml", "classic_btn", (220, 130), "swap", ""),
    ("main.xml", "group_btn", (220, 180), "group", ""),
    ("main.xml", "spend_btn", (220, 230), "spend", ""),
    ("main.xml", "stretch_btn", (220, 280), "stretch", ""),
    ("main.xml", "gun_btn", (220, 330), "gun", ""),
    # The dialogs' buttons keep their places (their captions, where they have one, stand beside them) and
    # show what they do: go on, the settings, back to the room or to the main menu, play again, skip.
    ("title_game_dialog.xml", "button_close", None, "ok", ""),
    ("promt_dialog.xml", "button_ok", None, "ok", ""),
    ("tutorial_splash.xml", "button_ok", None, "ok", ""),
    ("find_global_obj_dialog.xml", "button_ok", None, "ok", ""),
    ("minigame_help_dialog.xml", "button_ok", None, "ok", ""),
    ("restart_splash.xml", "button_deal", None, "replay", ""),
    ("conversation.xml", "button_ok", None, "ok", ""),
    ("conversation.xml", "button_skip_to_next", None, "next", ""),
    ("level_end_dialog.xml", "button_ok", None, "next", ""),
    ("level_end_dialog.xml", "button_replay", None, "replay", ""),
    ("level_end_dialog.xml", "button_bonus", None, "star", ""),
    ("location_end_dialog.xml", "button_ok", None, "next", ""),
    ("../Base/mode_level_end.xml", "button_ok", None, "next", ""),
    ("../Base/mode_level_end.xml", "button_cancel", None, "back", ""),
    ("menu_dialog.xml", "button_settings", None, "gear", ""),
    ("menu_dialog.xml", "button_resume", None, "play", ""),
    ("menu_dialog.xml", "button_menu", None, "house", ""),
    ("menu_dialog.xml", "button_exit", None, "close", ""),
    ("../GlobalMap/help_dialog.xml", "button_ok", None, "ok", ""),
    ("skip_confirm_dialog.xml", "button_cancel", None, "back", ""),
    ("hint_splash.xml", "button_ok", None, "ok", ""),
    # The tutorial balloon's answers, which a question's step places in the balloon.
    ("hint_splash.xml", "button_yes", None, "yes", "Yes"),
    ("hint_splash.xml", "button_no", None, "no", "No"),
    # The check button of a puzzle judged only when asked, which the puzzle places.
    ("main.xml", "template_btn", None, "check", "Check"),
]

# Check boxes whose checked looks (pressed, and pointed at while pressed) show another face: its picture and
# name.
CHECKED = {"ButtonPause": ("resume", "Play"), "ButtonPlayer1": ("mira_on", "Mira"),
           "ButtonPlayer2": ("theo_on", "Theo"), "Image": ("image_on", "Faint"),
           "Picture": ("picture_on", "Copy"), "Cells": ("cells_on", "Cells")}


# ---- the pictures: each a test of a point (u, v) of a 30 x 30 box, true where the picture is inked ----

def ring(u, v, cx, cy, r, width=2.0):
    return abs(math.hypot(u - cx, v - cy) - r) <= width / 2


def disc(u, v, cx, cy, r):
    return math.hypot(u - cx, v - cy) <= r


def segment(u, v, x0, y0, x1, y1, width=2.5):
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / float(dx * dx + dy * dy)))
    return math.hypot(u - (x0 + t * dx), v - (y0 + t * dy)) <= width / 2


def box(u, v, x0, y0, x1, y1):
    return x0 <= u <= x1 and y0 <= v <= y1


def outline(u, v, x0, y0, x1, y1, width=2):
    return box(u, v, x0, y0, x1, y1) and not box(u, v, x0 + width, y0 + width, x1 - width, y1 - width)


def arrow(u, v, x0, y0, x1, y1, head=6):
    """A line from (x0, y0) with a head at (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    back_x, back_y = x1 - ux * head, y1 - uy * head
    return (segment(u, v, x0, y0, x1, y1) or segment(u, v, x1, y1, back_x - uy * head * 0.7, back_y + ux * head * 0.7)
            or segment(u, v, x1, y1, back_x + uy * head * 0.7, back_y - ux * head * 0.7))


ICONS = {
    # Two upright bars: hold the room.
    "pause": lambda u, v: box(u, v, 8, 5, 13, 25) or box(u, v, 17, 5, 22, 25),
    # Three bars: the menu.
    "menu": lambda u, v: any(box(u, v, 4, y, 26, y + 3) for y in (6, 13, 20)),
    # A map folded in three, with a path across it.
    "map": lambda u, v: (segment(u, v, 3, 6, 11, 3) or segment(u, v, 11, 3, 19, 6) or segment(u, v, 19, 6, 27, 3) or
                         segment(u, v, 3, 27, 11, 24) or segment(u, v, 11, 24, 19, 27) or
                         segment(u, v, 19, 27, 27, 24) or segment(u, v, 3, 6, 3, 27) or segment(u, v, 27, 3, 27, 24)
                         or segment(u, v, 11, 3, 11, 24, 1.5) or segment(u, v, 19, 6, 19, 27, 1.5) or
                         disc(u, v, 15, 15, 2.5)),
    # A light bulb: the hint.
    "hint": lambda u, v: (ring(u, v, 15, 11, 8, 2.5) or box(u, v, 11, 20, 19, 22) or box(u, v, 12, 24, 18, 26) or
                          segment(u, v, 12, 12, 15, 16, 1.5) or segment(u, v, 18, 12, 15, 16, 1.5)),
    # A tied sack: the things carried.
    "items": lambda u, v: (ring(u, v, 15, 18, 9, 2.5) or box(u, v, 12, 4, 18, 9) and not box(u, v, 14, 4, 16, 9) or
                           segment(u, v, 9, 9, 21, 9, 2)),
    # Lines with points in front: the list of things to find.
    "list": lambda u, v: any(disc(u, v, 6, y + 1, 2) or box(u, v, 11, y, 26, y + 2) for y in (5, 13, 21)),
    # A page with lines and a folded corner: the notes.
    "notes": lambda u, v: ((outline(u, v, 6, 3, 24, 27) and not (u > 19 and v < 8)) or segment(u, v, 19, 3, 24, 8, 2)
                           or any(box(u, v, 10, y, 20, y + 1) for y in (11, 16, 21))),
    # A coin: the shop.
    "shop": lambda u, v: ring(u, v, 15, 15, 11, 2.5) or ring(u, v, 15, 15, 7, 1.5) or box(u, v, 14, 10, 16, 20),
    # A flask: the laboratory.
    "lab": lambda u, v: (segment(u, v, 12, 3, 12, 12) or segment(u, v, 18, 3, 18, 12) or segment(u, v, 12, 12, 4, 26)
                         or segment(u, v, 18, 12, 26, 26) or segment(u, v, 4, 26, 26, 26) or
                         (v >= 19 and v <= 25 and abs(u - 15) <= (v - 12) * 0.55)),
    # Stairs: the levels.
    "levels": lambda u, v: (segment(u, v, 3, 26, 10, 26) or segment(u, v, 10, 26, 10, 19) or segment(u, v, 10, 19, 17, 19)
                            or segment(u, v, 17, 19, 17, 12) or segment(u, v, 17, 12, 24, 12) or
                            segment(u, v, 24, 12, 24, 5) or segment(u, v, 24, 5, 28, 5)),
    # An open book: the guide.
    "guide": lambda u, v: (segment(u, v, 15, 8, 15, 26) or segment(u, v, 3, 5, 15, 8) or segment(u, v, 15, 8, 27, 5) or
                           segment(u, v, 3, 23, 15, 26) or segment(u, v, 15, 26, 27, 23) or
                           segment(u, v, 3, 5, 3, 23) or segment(u, v, 27, 5, 27, 23)),
    # Two arrows apart: the ways out of the place.
    "ways": lambda u, v: arrow(u, v, 13, 10, 3, 10) or arrow(u, v, 17, 20, 27, 20) or box(u, v, 14, 4, 16, 27),
    # A pot with a glowing melt: the crucible (the game draws its own plate and pot over it while it rests).
    "pot": lambda u, v: (box(u, v, 5, 6, 25, 9) or (9 <= v <= 26 and abs(u - 15) <= 11 - (v - 9) * 0.35 and
                                                   not (12 <= v <= 23 and abs(u - 15) <= 8 - (v - 9) * 0.35))),
    # An arrow up and an arrow down: the panel opens and closes.
    "panel": lambda u, v: arrow(u, v, 10, 26, 10, 4) or arrow(u, v, 20, 4, 20, 26),
    # A padlock: the panel stays open.
    "pin": lambda u, v: box(u, v, 6, 13, 24, 27) and not disc(u, v, 15, 19, 2) or ring(u, v, 15, 12, 6, 2.5) and v <= 13,
    # A jigsaw piece: to the picture puzzle.
    "puzzle": lambda u, v: (outline(u, v, 5, 9, 23, 27) or disc(u, v, 14, 7, 4) or disc(u, v, 25, 18, 4)),
    # A gem: to the match board.
    "gems": lambda u, v: (segment(u, v, 8, 5, 22, 5) or segment(u, v, 22, 5, 28, 12) or segment(u, v, 28, 12, 15, 27)
                          or segment(u, v, 15, 27, 2, 12) or segment(u, v, 2, 12, 8, 5) or
                          segment(u, v, 2, 12, 28, 12, 1.5)),
    # A magnifying glass: back to the scene.
    "scene": lambda u, v: ring(u, v, 12, 12, 8, 2.5) or segment(u, v, 18, 18, 27, 27, 4),
    # A question mark: how the mini-game is played.
    "help": lambda u, v: ((ring(u, v, 15, 10, 7, 3) and not (u < 13 and v > 10)) or segment(u, v, 15, 17, 15, 21, 3)
                          or disc(u, v, 15, 26, 2)),
    "ok": lambda u, v: segment(u, v, 5, 16, 12, 24, 4) or segment(u, v, 12, 24, 26, 6, 4),
    "next": lambda u, v: arrow(u, v, 4, 15, 26, 15, 10),
    "back": lambda u, v: arrow(u, v, 26, 15, 4, 15, 10),
    "replay": lambda u, v: (ring(u, v, 15, 15, 10, 3) and not (u > 15 and v < 15)) or arrow(u, v, 15, 5, 25, 5, 6),
    "star": lambda u, v: star(u - 15, v - 15),
    "gear": lambda u, v: (ring(u, v, 15, 15, 8, 4) or
                          (10 <= math.hypot(u - 15, v - 15) <= 13 and int((math.atan2(v - 15, u - 15) + math.pi) / (math.pi / 4)) % 2 == 0)),
    "play": lambda u, v: 6 <= u <= 26 and abs(v - 15) <= (26 - u) * 0.55,
    "house": lambda u, v: ((abs(u - 15) <= (v - 3) * 1.1 and 3 <= v < 14) or
                           (box(u, v, 7, 14, 23, 27) and not box(u, v, 13, 19, 17, 27))),
    "close": lambda u, v: segment(u, v, 6, 6, 24, 24, 4) or segment(u, v, 6, 24, 24, 6, 4),
    # The jigsaw's options, each shown on: the picture faint under the board (a framed hill), the small copy
    # of the picture (a small frame in the corner of a large one) and the pieces' outlines (a grid).
    "image_on": lambda u, v: outline(u, v, 2, 5, 28, 25) or segment(u, v, 5, 22, 13, 12, 2) or segment(u, v, 13, 12, 25, 22, 2),
    "picture_on": lambda u, v: outline(u, v, 2, 5, 28, 25) or box(u, v, 5, 8, 15, 15),
    "cells_on": lambda u, v: (outline(u, v, 2, 5, 28, 25) or box(u, v, 10, 5, 11, 25) or box(u, v, 19, 5, 20, 25) or
                              box(u, v, 2, 14, 28, 16)),
    "left": lambda u, v: arrow(u, v, 26, 15, 4, 15, 9),
    "right": lambda u, v: arrow(u, v, 4, 15, 26, 15, 9),
    "turn_left": lambda u, v: (ring(u, v, 15, 16, 10, 3) and not (u < 15 and v < 16)) or arrow(u, v, 15, 6, 6, 6, 6),
    "turn_right": lambda u, v: (ring(u, v, 15, 16, 10, 3) and not (u > 15 and v < 16)) or arrow(u, v, 15, 6, 24, 6, 6),
    # The match-3 kinds of play: two chips swapped, a group of chips, a coin spent, a chip stretched, a sight.
    "swap": lambda u, v: disc(u, v, 8, 15, 5) or disc(u, v, 22, 15, 5) or arrow(u, v, 8, 5, 22, 5, 4),
    "group": lambda u, v: any(disc(u, v, cx, cy, 4) for cx, cy in ((10, 10), (20, 10), (10, 20), (20, 20))),
    "spend": lambda u, v: ring(u, v, 15, 15, 11, 2.5) or box(u, v, 14, 8, 16, 22),
    "stretch": lambda u, v: arrow(u, v, 15, 15, 3, 15, 7) or arrow(u, v, 15, 15, 27, 15, 7) or disc(u, v, 15, 15, 4),
    "gun": lambda u, v: ring(u, v, 15, 15, 9, 2.5) or box(u, v, 14, 2, 16, 28) or box(u, v, 2, 14, 28, 16),
    "up": lambda u, v: arrow(u, v, 15, 27, 15, 3, 9),
    "down": lambda u, v: arrow(u, v, 15, 3, 15, 27, 9),
    # The two players: Mira, a head with long hair over a dress; Theo, a head in a cap over a shirt and legs.
    "mira": lambda u, v: (disc(u, v, 15, 8, 4.5) or box(u, v, 9, 6, 11, 15) or box(u, v, 19, 6, 21, 15) or
                          (14 <= v <= 27 and abs(u - 15) <= 3 + (v - 14) * 0.6)),
    "theo": lambda u, v: (disc(u, v, 15, 9, 4.5) or box(u, v, 10, 2, 20, 6) or box(u, v, 18, 4, 24, 6) or
                          box(u, v, 9, 15, 21, 21) or box(u, v, 10, 21, 14, 28) or box(u, v, 16, 21, 20, 28)),
}


# The named faces of pictures that also stand alone on smaller buttons: each face's files are named after its
# picture.
ICONS["check"] = ICONS["ok"]
ICONS["resume"] = ICONS["play"]
# The tutorial balloon's answers.
ICONS["yes"] = ICONS["ok"]
ICONS["no"] = ICONS["close"]
# The jigsaw's options shown off: the picture of the option struck through.
for option in ("image", "picture", "cells"):
    ICONS[option] = lambda u, v, on=ICONS[option + "_on"]: on(u, v) and not segment(u, v, 3, 27, 27, 3, 5) or \
        segment(u, v, 3, 27, 27, 3, 2.5)
# The player who plays: the figure in a frame.
ICONS["mira_on"] = lambda u, v: ICONS["mira"](u, v) or outline(u, v, 1, 1, 29, 29, 1.5)
ICONS["theo_on"] = lambda u, v: ICONS["theo"](u, v) or outline(u, v, 1, 1, 29, 29, 1.5)


def star(x, y):
    """A five-pointed star of radius 13 about the origin."""
    angle = math.atan2(y, x) + math.pi / 2
    r = math.hypot(x, y)
    spike = abs(((angle / (2 * math.pi / 5)) % 1.0) - 0.5) * 2
    return r <= 6 + 7 * spike


def face_pixel(icon, label, font, size=SIZE):
    """pixel(x, y) of a button's five faces side by side; a face without a name has its picture in the
    middle."""
    draw = ICONS[icon]
    text = font.coverage(label)
    left = (size - font.width(label)) // 2
    top = 3 if label else (size - 30) // 2

    def pixel(x, y):
        look, fx = divmod(x, size)
        if fx < 2 or y < 2 or fx >= size - 2 or y >= size - 2:
            return BORDER + (255,)
        colour = FACES[look] + (255,)
        # The picture: a 30 x 30 box, with a dark shadow under its ink.
        u, v = fx - (size - 30) // 2, y - top
        if 0 <= u < 30 and 0 <= v < 30 and draw(u + 0.5, v + 0.5):
            colour = INK[look] + (255,)
        elif 0 <= u - 1 < 30 and 0 <= v - 1 < 30 and draw(u - 0.5, v - 0.5):
            colour = (40, 28, 20, 255)
        cover = text.get((fx - left, y - LABEL_TOP), 0)
        if cover:
            colour = glyphs.blend(colour, INK[look], cover)
        return colour
    return pixel


def write_pictures():
    # Each look its own picture: a widget shows the top-left corner of its sprite's texture, its own size.
    font = glyphs.Font()
    faces = []
    for place in PLACES:
        size = place_size(place)
        for icon, label in [place[3:5]] + ([CHECKED[place[1]]] if place[1] in CHECKED else []):
            if (icon, label, size) not in faces:
                faces.append((icon, label, size))
            if font.width(label) > size - 6:
                raise ValueError("the name {!r} is wider than its button".format(label))
    os.makedirs(os.path.join(DATA, "..", FOLDER), exist_ok=True)
    lines = [BEGIN]
    for icon, label, size in faces:
        pixel = face_pixel(icon, label, font, size)
        for column, look in enumerate(LOOKS):
            file = "{}/{}_{}.png".format(FOLDER, icon, look)
            write_png(os.path.join(DATA, "..", file), size, size, lambda x, y: pixel(x + column * size, y))
            lines.append('Texture tex_hud_{0}_{1} {{ filename = "{2}" }}'.format(icon, look, file))
            lines.append("Sprite spt_hud_{0}_{1} {{ texture = tex_hud_{0}_{1} rect = 0,0,{2},{2} }}".format(
                icon, look, size))
    # Theo's toolbar panel (give_player_looks).
    lines.append('Texture tex_toolbar_back_theo {{ filename = "{}" }}'.format(THEOS_PANEL))
    lines.append("Sprite spt_toolbar_back_theo { texture = tex_toolbar_back_theo rect = 0,0,640,96 }")
    lines.append(END)
    path = os.path.join(HIDING, "hiding.res")
    with open(path) as f:
        text = f.read()
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + text[text.index(END) + len(END):].lstrip("\n")
    with open(path, "w") as f:
        f.write(text.rstrip("\n") + "\n" + "\n".join(lines) + "\n")


def place_size(place):
    """A named button is SIZE square; a button with a picture alone keeps the small size, 40."""
    return SIZE if place[4] else 40


def place_buttons():
    files = {}
    for place in PLACES:
        file_name, name, at, icon, _ = place
        x, y = at if at is not None else (0, 0)
        size = place_size(place)
        path = os.path.join(HIDING, file_name)
        text = files.get(path)
        if text is None:
            with open(path) as f:
                text = f.read()
        ctrl = re.search(r"<ctrl><name>{}</name>.*?</ctrl>".format(name), text, re.S)
        if not ctrl:
            raise ValueError("{} has no widget {}".format(file_name, name))
        if file_name == "right_menu.xml":
            x, y = x - RIGHT_MENU[0], y - RIGHT_MENU[1]
        body = ctrl.group(0)
        if place[2] is not None:
            body = re.sub(r'<pos x="-?\d+" y="-?\d+"/>', '<pos x="{}" y="{}"/>'.format(x, y), body, count=1)
        looks = ["spt_hud_{}_{}".format(icon, look) for look in LOOKS]
        if name in CHECKED:
            checked = CHECKED[name][0]
            looks[2:4] = ["spt_hud_{}_normal".format(checked), "spt_hud_{}_hover".format(checked)]
        sprites = "<sprites>{}</sprites>".format("".join("<spt>{}</spt>".format(look) for look in looks))
        body = re.sub(r"<sprites>.*?</sprites>", sprites, body, count=1, flags=re.S)
        body = re.sub(r"<width>\d+</width>", "<width>{}</width>".format(size), body, count=1)
        body = re.sub(r"<height>\d+</height>", "<height>{}</height>".format(size), body, count=1)
        files[path] = text[:ctrl.start()] + body + text[ctrl.end():]
    for path, text in files.items():
        with open(path, "w") as f:
            f.write(text)


# The counters left of the toolbar panel, one under the other: the set of golden feathers, the money, and
# the number of things still to find (x, y, width; the width the space left of the panel).
COUNTERS = {"feathers": (8, 668), "text_money": (8, 694, 128), "remaining_obj": (8, 720, 128)}


def place_counters():
    path = os.path.join(HIDING, "right_menu.xml")
    with open(path) as f:
        text = f.read()
    for name in ("text_money", "remaining_obj"):
        x, y, width = COUNTERS[name]
        ctrl = re.search(r"<ctrl><name>{}</name>.*?</ctrl>".format(name), text, re.S)
        body = re.sub(r'<pos x="-?\d+" y="-?\d+"/>',
                      '<pos x="{}" y="{}"/>'.format(x - RIGHT_MENU[0], y - RIGHT_MENU[1]), ctrl.group(0), count=1)
        body = re.sub(r"<width>\d+</width>", "<width>{}</width>".format(width), body, count=1)
        text = text[:ctrl.start()] + body + text[ctrl.end():]
    with open(path, "w") as f:
        f.write(text)
    # The feathers' counter: the set's short name and the count after it, drawn by the game at its place.
    x, y = COUNTERS["feathers"]
    with open(os.path.join(DATA, "Scripts", "Global_Object", "GlobalObjectFind.xml"), "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<Global_Objects>\n    <Object>\n'
                '        <name>golden_feather</name>\n        <name_render>Feathers</name_render>\n'
                '        <font>Data/Fonts/sans16.fnt</font>\n        <pos_x>{}</pos_x>\n        <pos_y>{}</pos_y>\n'
                '    </Object>\n</Global_Objects>\n'.format(x, y))


def place_crucible():
    # The plate over the picture of the crucible's button, between the row above and the button's name, and
    # the pot in the plate's middle.
    path = os.path.join(DATA, "Scripts", "Game", "Tiegel.xml")
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="utf-8"?>\n<Tiegel>\n'
                '    <sprite_back x="4" y="-8">spt_crucible_back</sprite_back>\n'
                '    <sprite_before x="16" y="4">spt_crucible_front</sprite_before>\n'
                '    <sprite_drag>spt_crucible_drag</sprite_drag>\n</Tiegel>\n')


STATES_OPEN = '<states><state id="0">'
THEOS_STATE_OPEN = '</state><state id="1" inherit_from_id="0">'


def in_one_state(text):
    """The layout as it was before in_two_states: a second run of this generator on its own output wraps
    the controls once, not twice."""
    if STATES_OPEN not in text:
        return text
    start = text.index(STATES_OPEN)
    theos = text.index(THEOS_STATE_OPEN, start)
    end = text.index("</states>", theos) + len("</states>")
    return text[:start] + text[start + len(STATES_OPEN):theos] + text[end:]


def in_two_states(path, theos_controls):
    """The layout's controls become state 0 (Mira's look); state 1 (Theo's) starts from them and re-declares
    `theos_controls`."""
    with open(path) as f:
        text = in_one_state(f.read())
    theos_look = THEOS_STATE_OPEN + "<ctrls>" + theos_controls + "</ctrls></state>"
    close = text.rindex("</ctrls>") + len("</ctrls>")
    text = text[:close] + theos_look + "</states>" + text[close:]
    start = text.index("<ctrls>")
    text = text[:start] + STATES_OPEN + text[start:]
    with open(path, "w") as f:
        f.write(text)


def give_player_looks():
    # The right menu in two states, one for each player of a room played by two: Mira's look (state 0) is the
    # menu as placed; Theo's (state 1) starts from it and puts his own button first, each player button at
    # the other's place. The game switches the state when the player switches.
    path = os.path.join(HIDING, "right_menu.xml")
    with open(path) as f:
        text = f.read()
    places = {}
    for name in ("ButtonPlayer1", "ButtonPlayer2"):
        ctrl = re.search(r"<ctrl><name>{}</name>.*?(<pos x=\"-?\d+\" y=\"-?\d+\"/>)".format(name), text, re.S)
        places[name] = ctrl.group(1)
    in_two_states(path, "<ctrl><name>ButtonPlayer1</name>{}</ctrl><ctrl><name>ButtonPlayer2</name>{}</ctrl>".format(
        places["ButtonPlayer2"], places["ButtonPlayer1"]))
    # The toolbar's three panels (the list of things to find, the inventory strip and the place's
    # description) follow the player too: Theo's look gives their background his own blue panel.
    write_png(os.path.join(DATA, "..", THEOS_PANEL), 640, 96, theos_panel)
    for panel in ("list.xml", "inventory.xml", "desc.xml"):
        in_two_states(os.path.join(HIDING, panel),
                      "<ctrl><name>back_inv</name><sprites><spt>spt_toolbar_back_theo</spt></sprites></ctrl>")


def theos_panel(x, y):
    """Theo's toolbar panel (640 x 96): Mira's panel in blue, a dark fill inside a light blue frame,
    opaque (the scene does not show through it as through hers)."""
    edge = 3
    if x < edge or y < edge or x >= 640 - edge or y >= 96 - edge:
        return (130, 170, 220, 255)
    return (24, 36, 60, 255)


def main():
    write_pictures()
    place_buttons()
    place_crucible()
    place_counters()
    give_player_looks()


if __name__ == "__main__":
    main()
