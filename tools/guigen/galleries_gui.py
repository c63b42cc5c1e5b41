#!/usr/bin/env python3
"""Writes the main menu's galleries: the achievements gallery, the extras gallery, the mini-games menu
and the global-object collection (data/Data/Gui/Galleries), the part map of the mini-games mode
(data/Data/Gui/Base), the achievements' pictures, the extras' concept picture and music track, and the
collection's description. Pictures and the track are made here from nothing but zlib and wave.

Standard library only. Run from anywhere: python3 tools/guigen/galleries_gui.py"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
GAL = os.path.join(DATA, "Gui", "Galleries")
PICS = os.path.join(GAL, "Pictures")

SMALL = ["spt_small_normal", "spt_small_hover", "spt_small_pressed", "spt_small_hover_pressed",
         "spt_small_disabled"]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def ctrl(**kw):
    parts = []
    for k, v in kw.items():
        if k == "pos":
            parts.append('<pos x="%d" y="%d"/>' % v)
        elif k == "sprites":
            parts.append("<sprites>" + "".join("<spt>%s</spt>" % s for s in v) + "</sprites>")
        else:
            parts.append("<%s>%s</%s>" % (k, v, k))
    return "        <ctrl>" + "".join(parts) + "</ctrl>\n"


def text(name, x, y, w, caption="", align=2, visible=1):
    kw = dict(name=name, type="Text", pos=(x, y), width=w, height=20, font_name="fnt_main", align=align)
    if caption:
        kw["default_text"] = caption
    if not visible:
        kw["visible"] = 0
    return ctrl(**kw)


def small(name, x, y, caption, ident=None, visible=1, mask=None):
    kw = dict(name=name)
    if ident is not None:
        kw["id"] = ident
    kw.update(type="Button", subtype="box", pos=(x, y), sprites=SMALL)
    if mask:
        # The mask follows the pictures: it is given to their tracks.
        kw["mask_sprite"] = mask
    kw.update(width=110, height=36)
    if not visible:
        kw["visible"] = 0
    return ctrl(**kw) + text(name + "_caption", x, y + 8, 110, caption)


def layout(name, body, resources="Data/Gui/Galleries/galleries.res"):
    return ('<?xml version="1.0" encoding="utf-8"?>\n<gui name="%s">\n    <Resources>%s</Resources>\n'
            '    <pos x="0" y="0"/>\n    <ctrls>\n%s    </ctrls>\n</gui>\n') % (name, resources, body)


def panel(sprite, w, h):
    return ctrl(name="panel", type="BackGround", pos=(0, 0), width=w, height=h, sprites=[sprite])


# ---- pictures ----

def flat(colour, border=(200, 170, 90, 255), width=4):
    def pixel(x, y, w, h):
        if x < width or y < width or x >= w - width or y >= h - width:
            return border
        return colour
    return pixel


def sized(fn, w, h):
    return lambda x, y: fn(x, y, w, h)


def disk(inner, outer):
    # A medal: a filled disk with a ring, transparent outside.
    def pixel(x, y, w, h):
        cx, cy = (w - 1) / 2.0, (h - 1) / 2.0
        r = math.hypot(x - cx, y - cy)
        if r > w / 2.0 - 1:
            return (0, 0, 0, 0)
        if r > w / 2.0 - 8:
            return outer
        shade = int(40 * (1 - r / (w / 2.0)))
        return tuple(min(255, c + shade) for c in inner[:3]) + (255,)
    return pixel


def evening(x, y, w, h):
    # The concept picture: a sky fading into the evening, a hill and a lit window.
    if (x - 220) ** 2 + (y - 70) ** 2 < 22 ** 2:
        return (250, 230, 160, 255)
    hill = h * 0.62 + 18 * math.sin(x / 37.0)
    if y > hill:
        if 60 <= x < 84 and hill + 20 <= y < hill + 40:
            return (255, 210, 90, 255)
        return (30, 60 + int(20 * math.sin(x / 11.0)), 40, 255)
    t = y / hill
    return (int(40 + 170 * t), int(40 + 80 * t), int(120 - 40 * t), 255)


def feather(x, y, w, h):
    # A golden feather: a slanted leaf shape with a quill.
    u = (x + y) / 2.0 - w / 2.0
    v = (x - y) / 1.4
    if abs(v) < 1.5 and -w / 2.2 < u < w / 2.2:
        return (120, 80, 20, 255)
    if abs(v) < (w / 5.0) * math.cos(u / (w / 2.0) * math.pi / 2) and abs(u) < w / 2.4:
        return (240, 190 + int(30 * math.sin(u / 3.0)), 60, 255)
    return (0, 0, 0, 0)


def cloud(x, y, w, h):
    a = 0
    for cx, cy, r in ((w * 0.3, h * 0.55, h * 0.35), (w * 0.55, h * 0.4, h * 0.4), (w * 0.75, h * 0.6, h * 0.3)):
        if (x - cx) ** 2 + (y - cy) ** 2 < r * r:
            a = 235
    return (235, 235, 245, a)


def write_pictures():
    os.makedirs(PICS, exist_ok=True)
    write_png(os.path.join(PICS, "gallery_back.png"), 64, 64, sized(flat((24, 28, 52, 255), (24, 28, 52, 255), 0), 64, 64))
    write_png(os.path.join(PICS, "panel.png"), 800, 600, sized(flat((36, 42, 78, 255)), 800, 600))
    write_png(os.path.join(PICS, "collection.png"), 600, 480, sized(flat((70, 52, 36, 255)), 600, 480))
    write_png(os.path.join(PICS, "music_panel.png"), 480, 60, sized(flat((50, 58, 100, 255), (120, 120, 170, 255), 2), 480, 60))
    write_png(os.path.join(PICS, "question.png"), 320, 140, sized(flat((44, 50, 92, 255), (200, 170, 90, 255), 3), 320, 140))
    write_png(os.path.join(PICS, "evening.png"), 320, 240, sized(evening, 320, 240))
    write_png(os.path.join(PICS, "locked.png"), 320, 240, sized(flat((60, 60, 60, 255), (90, 90, 90, 255), 6), 320, 240))
    write_png(os.path.join(PICS, "golden_feather.png"), 64, 64, sized(feather, 64, 64))
    write_png(os.path.join(PICS, "part_map.png"), 1024, 768, sized(flat((40, 70, 50, 255), (90, 120, 80, 255), 8), 1024, 768))
    write_png(os.path.join(PICS, "cloud.png"), 200, 120, sized(cloud, 200, 120))
    write_png(os.path.join(PICS, "point.png"), 16, 16, sized(disk((230, 60, 40, 255), (120, 20, 10, 255)), 16, 16))
    write_png(os.path.join(PICS, "point_tiny.png"), 10, 10, sized(disk((240, 230, 200, 255), (150, 140, 110, 255)), 10, 10))
    # The mask of a small button with rounded ends (110 x 36, the ends' radius half its height).
    write_png(os.path.join(PICS, "pill_mask.png"), 110, 36,
              lambda x, y: (255, 255, 255, 255) if math.hypot(x + 0.5 - min(max(x + 0.5, 18), 92), y + 0.5 - 18) <= 18
              else (0, 0, 0, 0))
    write_png(os.path.join(PICS, "gauge_back.png"), 460, 90, sized(flat((30, 30, 30, 255)), 460, 90))
    write_png(os.path.join(PICS, "gauge_blue.png"), 24, 24, sized(flat((60, 110, 230, 255), (30, 60, 160, 255), 2), 24, 24))
    write_png(os.path.join(PICS, "gauge_red.png"), 24, 24, sized(flat((220, 60, 50, 255), (140, 30, 20, 255), 2), 24, 24))
    # The achievements gallery's tool tip: a dark plate in three parts, its middle stretched to the text.
    plate, rim = (20, 24, 40, 240), (200, 170, 90, 255)
    write_png(os.path.join(PICS, "tip_top.png"), TIP_WIDTH, 10,
              lambda x, y: rim if y < 2 or x < 2 or x >= TIP_WIDTH - 2 else plate)
    write_png(os.path.join(PICS, "tip_middle.png"), TIP_WIDTH, 200,
              lambda x, y: rim if x < 2 or x >= TIP_WIDTH - 2 else plate)
    write_png(os.path.join(PICS, "tip_bottom.png"), TIP_WIDTH, 10,
              lambda x, y: rim if y >= 8 or x < 2 or x >= TIP_WIDTH - 2 else plate)
    achievements = os.path.join(DATA, "Scripts", "Game", "Achievements", "Pictures")
    os.makedirs(achievements, exist_ok=True)
    write_png(os.path.join(achievements, "sharp_eye.png"), 96, 96,
              sized(disk((230, 180, 40, 255), (150, 100, 20, 255)), 96, 96))
    write_png(os.path.join(achievements, "steady_hand.png"), 96, 96,
              sized(disk((190, 200, 215, 255), (110, 120, 140, 255)), 96, 96))
    # The same medals small, for the pop-up that tells of an award in play (its icon place is 56 x 56).
    write_png(os.path.join(achievements, "sharp_eye_icon.png"), 56, 56,
              sized(disk((230, 180, 40, 255), (150, 100, 20, 255)), 56, 56))
    write_png(os.path.join(achievements, "steady_hand_icon.png"), 56, 56,
              sized(disk((190, 200, 215, 255), (110, 120, 140, 255)), 56, 56))


def write_track():
    # A short tune for the extras' music: a few notes of sine waves, 16-bit mono at 22050 Hz.
    rate = 22050
    notes = [392.0, 440.0, 523.25, 440.0, 392.0, 329.63, 392.0, 523.25]
    frames = bytearray()
    for f in notes:
        n = int(rate * 0.25)
        for i in range(n):
            env = min(1.0, i / 400.0) * min(1.0, (n - i) / 800.0)
            frames += struct.pack("<h", int(9000 * env * math.sin(2 * math.pi * f * i / rate)))
    path = os.path.join(DATA, "Music", "evening_song.wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# ---- resources and layouts ----

RES = """; Pictures of the galleries: the panels, the concept picture of the extras, the collection's background
; and the part map's clouds, points and gauge; the button faces are the main menu's.
Texture tex_gal_back { filename = "Data/Gui/Galleries/Pictures/gallery_back.png" }
Texture tex_gal_panel { filename = "Data/Gui/Galleries/Pictures/panel.png" }
Texture tex_gal_collection { filename = "Data/Gui/Galleries/Pictures/collection.png" }
Texture tex_gal_music_panel { filename = "Data/Gui/Galleries/Pictures/music_panel.png" }
Texture tex_gal_question { filename = "Data/Gui/Galleries/Pictures/question.png" }
Texture tex_extra_evening { filename = "Data/Gui/Galleries/Pictures/evening.png" }
Texture tex_extra_locked { filename = "Data/Gui/Galleries/Pictures/locked.png" }
Sprite spt_gal_back { texture = tex_gal_back rect = 0,0,64,64 }
Sprite spt_gal_panel { texture = tex_gal_panel rect = 0,0,800,600 }
Sprite spt_gal_collection { texture = tex_gal_collection rect = 0,0,600,480 }
Sprite spt_gal_music_panel { texture = tex_gal_music_panel rect = 0,0,480,60 }
Sprite spt_gal_question { texture = tex_gal_question rect = 0,0,320,140 }
Sprite spt_extra_evening { texture = tex_extra_evening rect = 0,0,320,240 }
Sprite spt_extra_locked { texture = tex_extra_locked rect = 0,0,320,240 }
Texture tex_part_map { filename = "Data/Gui/Galleries/Pictures/part_map.png" }
Sprite spt_part_map { texture = tex_part_map rect = 0,0,1024,768 }
"""

# The part map's sprites live in the game's main resource list.
MAIN_RES = [
    ("cloud", "cloud.png", 200, 120),
    ("circle_point", "point.png", 16, 16),
    ("circle_point_tiny", "point_tiny.png", 10, 10),
    ("completed_back", "gauge_back.png", 460, 90),
    ("completed_blue", "gauge_blue.png", 24, 24),
    ("completed_red", "gauge_red.png", 24, 24),
]

PART_PLACES = [(230, 418), (581, 418), (65, 122), (390, 122), (730, 122)]
# The width of the achievements gallery's tool tip.
TIP_WIDTH = 280
RES += ('Texture tex_gal_tip_top { filename = "Data/Gui/Galleries/Pictures/tip_top.png" }\n'
        'Texture tex_gal_tip_middle { filename = "Data/Gui/Galleries/Pictures/tip_middle.png" }\n'
        'Texture tex_gal_tip_bottom { filename = "Data/Gui/Galleries/Pictures/tip_bottom.png" }\n'
        "Sprite spt_gal_tip_top { texture = tex_gal_tip_top rect = 0,0,%d,10 }\n"
        "Sprite spt_gal_tip_middle { texture = tex_gal_tip_middle rect = 0,0,%d,200 }\n"
        "Sprite spt_gal_tip_bottom { texture = tex_gal_tip_bottom rect = 0,0,%d,10 }\n" % ((TIP_WIDTH,) * 3))
# The mini-games mode's Help button takes a press only inside its rounded ends.
RES += ('Texture tex_gal_pill_mask { filename = "Data/Gui/Galleries/Pictures/pill_mask.png" }\n'
        "Sprite spt_gal_pill_mask { texture = tex_gal_pill_mask rect = 0,0,110,36 }\n")
for state in ("normal", "hover", "pressed", "hover_pressed", "disabled"):
    RES += 'Texture tex_small_%s { filename = "Data/Gui/Authorize/Pictures/small_%s.png" }\n' % (state, state)
    RES += "Sprite spt_small_%s { texture = tex_small_%s rect = 0,0,110,36 }\n" % (state, state)


def write_layouts():
    write(os.path.join(GAL, "galleries.res"), RES)
    # The achievements gallery fills the screen: the pictures are drawn at the achievements' own places, and
    # the tool tip beside the pointer names the achievement under it and tells what earns it.
    write(os.path.join(GAL, "achievements_dialog.xml"), layout("achievements_dialog",
          ctrl(name="panel", type="BackGround", pos=(0, 0), width=1024, height=768, sprites=["spt_gal_back"]) +
          text("title", 312, 200, 400, "Achievements") +
          small("button_ok", 457, 600, "Back", ident=1) +
          ctrl(name="tool_tip", class_name="CToolTip", type="Dialog", pos=(0, 0), width=TIP_WIDTH, height=80,
               visible=0, ext_path="Data/Gui/Galleries/achievements_tip.xml")))
    write(os.path.join(GAL, "achievements_tip.xml"), layout("achievements_tip",
          ctrl(name="up", type="BackGround", pos=(0, 0), width=TIP_WIDTH, height=10, sprites=["spt_gal_tip_top"]) +
          ctrl(name="middle", type="BackGround", pos=(0, 10), width=TIP_WIDTH, height=40,
               sprites=["spt_gal_tip_middle"]) +
          ctrl(name="down", type="BackGround", pos=(0, 50), width=TIP_WIDTH, height=10,
               sprites=["spt_gal_tip_bottom"]) +
          text("title_text", 10, 8, TIP_WIDTH - 20, align=0) +
          ctrl(name="desc_text", type="RichText", pos=(10, 32), width=TIP_WIDTH - 20, height=60,
               font_name="fnt_main")))
    # The extras gallery: tabs, the picture with its pager and save button, and the music panels.
    tabs = ""
    for i, (name, caption) in enumerate([("btn_wallpapers", "Wallpapers"), ("btn_concept_art", "Concept art"),
                                         ("btn_music", "Music"), ("btn_free_search", "Scenes"),
                                         ("btn_puzzles", "Puzzles")]):
        tabs += small(name, 55 + 140 * i, 60, caption)
    titles = ""
    for name, caption in [("title_wallpapers", "Wallpapers"), ("title_concept_art", "Concept art"),
                          ("title_music", "Music"), ("title_free_search", "Free search"),
                          ("title_puzzles", "Puzzles")]:
        titles += text(name, 0, 116, 800, caption, visible=0)
    write(os.path.join(GAL, "extra_dialog.xml"), layout("extra_dialog",
          panel("spt_gal_panel", 800, 600) +
          text("title", 0, 20, 800, "Extras") + tabs + titles +
          ctrl(name="image", type="BackGround", pos=(240, 150), width=320, height=240) +
          small("btn_left", 110, 252, "Previous") + small("btn_right", 580, 252, "Next") +
          text("text_count", 0, 400, 800) +
          small("btn_save", 345, 440, "Save", visible=0) +
          small("btn_set", 345, 484, "Wallpaper", visible=0) +
          small("btn_play", 345, 440, "Play", visible=0) +
          ctrl(name="music_element_panel", type="Dialog", pos=(160, 150), width=480, height=60, visible=0,
               ext_path="Data/Gui/Galleries/music_panel.xml") +
          small("button_ok", 345, 540, "Back", ident=1) +
          # The concept picture's Save asks first: the question (320 x 140, on the screen at 352, 314) saves
          # on its Save and closes on No.
          ctrl(name="save_concept_confirm_dialog", class_name="CXDialog", type="Dialog", pos=(352, 314),
               width=320, height=140, visible=0, enable=0, ok_id=1, cancel_id=2,
               ext_path="Data/Gui/Galleries/save_concept_confirm.xml")))
    write(os.path.join(GAL, "save_concept_confirm.xml"), layout("save_concept_confirm",
          panel("spt_gal_question", 320, 140) +
          text("question", 0, 24, 320, "Save this picture?") +
          small("button_ok", 40, 84, "Save", ident=1) +
          small("button_cancel", 170, 84, "No", ident=2)))
    write(os.path.join(GAL, "music_panel.xml"), layout("music_panel",
          panel("spt_gal_music_panel", 480, 60) +
          text("Title", 10, 20, 200, align=0) +
          small("ButtonPlay", 230, 12, "Play") +
          small("ButtonStop", 230, 12, "Stop", visible=0) +
          small("ButtonSave", 355, 12, "Save")))
    # The global-object collection: the background the found objects are drawn on.
    write(os.path.join(GAL, "global_object_dialog.xml"), layout("global_object_dialog",
          panel("spt_gal_collection", 600, 480) +
          text("title", 0, 20, 600, "Collection") +
          small("button_Menu", 245, 420, "Back")))
    # The mini-games menu: the whole list from the player's place, then six slots with their captions.
    slots = small("G0", 60, 60, "All levels") + text("GT0", 190, 68, 360, align=0)
    for j in range(1, 7):
        slots += small("G%d" % j, 60, 60 + 54 * j, "Play")
        slots += text("GT%d" % j, 190, 68 + 54 * j, 360, align=0)
    write(os.path.join(GAL, "mini_games_dialog.xml"), layout("mini_games_dialog",
          panel("spt_gal_collection", 600, 480) +
          text("title", 0, 20, 600, "Mini-games") + slots +
          small("button_ok", 245, 430, "Back", ident=1)))
    write(os.path.join(DATA, "Scripts", "Global_Object", "Global_Object.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<Global_Object>\n    <Images>\n'
          '        <image><part_name>golden_feather</part_name><sprite>spt_golden_feather</sprite>'
          '<pos><x>268</x><y>200</y></pos></image>\n'
          '    </Images>\n</Global_Object>\n')


LEVELS = [
    # title, flag, key, game type, pieces in the order the level sets them out (name, its place)
    ("Old mill", 1, 1, None, [("Wheel", 1), ("Millstone", 0)]),
    ("Garden path", 0, 0, None, [("Gate", 2), ("Bench", 0), ("Lamp", 1)]),
    ("River bank", 0, 0, None, [("Boat", 1), ("Oar", 2), ("Net", 0)]),
    ("Stone bridge", 1, 1, None, [("Arch", 1), ("Keystone", 0)]),
    ("Swap tiles", 1, 2, 5, [("Tile", 1), ("Frame", 0)]),
    ("Orchard", 0, 0, None, [("Ladder", 2), ("Basket", 0), ("Apple", 1)]),
    ("Hill top", 0, 0, None, [("Flag", 1), ("Cairn", 0)]),
    ("Old well", 0, 0, None, [("Rope", 1), ("Bucket", 2), ("Crank", 0)]),
    ("Lantern yard", 1, 3, 17, [("Lantern", 1), ("Hook", 0)]),
    ("Windmill", 0, 0, None, [("Sail", 2), ("Shaft", 1), ("Tower", 0)]),
    ("Harbour", 0, 0, None, [("Anchor", 1), ("Chain", 2), ("Buoy", 0)]),
]


def write_levels():
    # The levels of the mini-games mode: plain levels of the mode in five parts, and the levels of the
    # mini-games offered in the menu (flagged, with their slot and, for a mini-game type, the type). Each
    # level sets out its pieces out of order: the player drags them into the order of their places.
    rows = ""
    for title, flag, key, kind, pieces in LEVELS:
        line = "".join('<piece place="%d">%s</piece>' % (place, name) for name, place in pieces)
        rows += ("    <level><title>%s</title><help_text>Drag a piece onto another to change their places, "
                 "then press Go.</help_text><time_limit>120</time_limit><flag>%d</flag><key>%d</key>%s"
                 "<pieces>%s</pieces></level>\n") % (
                     title, flag, key, "<game_type>%d</game_type>" % kind if kind is not None else "", line)
    write(os.path.join(DATA, "Maps", "MiniGames", "levels.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<MiniGameLevels>\n' + rows + "</MiniGameLevels>\n")


def add_main_sprites():
    # Appends the part map's sprites to the main resource list once.
    path = os.path.join(DATA, "main.res")
    with open(path, encoding="utf-8") as f:
        listed = f.read()
    extra = ""
    for name, picture, w, h in MAIN_RES:
        if "Sprite spt_%s " % name in listed:
            continue
        extra += 'Texture tex_%s { filename = "Data/Gui/Galleries/Pictures/%s" }\n' % (name, picture)
        extra += "Sprite spt_%s { texture = tex_%s rect = 0,0,%d,%d }\n" % (name, name, w, h)
    if extra:
        with open(path, "a", encoding="utf-8", newline="\n") as f:
            f.write("; The part map's clouds, path dots and gauge.\n" + extra)


def write_part_map():
    add_main_sprites()
    base = os.path.join(DATA, "Gui", "Base")
    # The mini-games mode's layer: its menu button, texts and the part map.
    write(os.path.join(base, "MainIntarface.xml"), layout("main",
          small("ButtonMenu", 890, 20, "Menu") +
          text("level", 20, 20, 400, align=0) + text("score", 20, 44, 400, align=0) +
          text("left_time", 20, 68, 400, align=0) +
          # The level's pieces, dragged onto each other while the level is prepared; Go starts a run that
          # carries them to their places, Stop ends it, Again sets the level out anew.
          text("pieces_title", 20, 110, 300, "Pieces", align=0) +
          ctrl(name="list_comp", type="ListBox", pos=(20, 140), width=300, height=200, height_step=32,
               text_id=1, ext_path="Data/Gui/Base/list_comp.xml") +
          small("ButtonGo", 890, 80, "Go") + small("ButtonStop", 890, 80, "Stop", visible=0) +
          small("ButtonRefresh", 890, 140, "Again") +
          # The mode's settings and its help, which a level also opens with.
          small("ButtonSettings", 890, 200, "Settings") + small("ButtonHelp", 890, 260, "Help", mask="spt_gal_pill_mask") +
          ctrl(name="help_dialog", class_name="CXDialog", type="Dialog", pos=(212, 144), width=600, height=480,
               visible=0, enable=0, ok_id=1, ext_path="Data/Gui/Base/mode_help.xml") +
          # The end of a level whose goal was reached: its score, Continue to the next level, and cancel,
          # which keeps the ended level (tools/guigen/hiding_gui.py writes the window).
          ctrl(name="exit_splash", class_name="CLevelEndDialog", type="Dialog", pos=(312, 184), width=400,
               height=300, visible=0, ok_id=1, cancel_id=2, ext_path="Data/Gui/Base/mode_level_end.xml") +
          ctrl(name="global_map_dialog", class_name="CGlobalMapDialog", type="Dialog", pos=(0, 0), width=1024,
               height=768, visible=0, ok_id=1, ext_path="Data/Gui/Base/global_map_dialog.xml") +
          # The settings and help dialogs the main menu and the adventure screen share (menu_dialogs_gui.py).
          ctrl(name="setting_dialog", class_name="CSettingDialog", type="Dialog", pos=(212, 144), width=600,
               height=480, visible=0, enable=0, ok_id=1, cancel_id=2, ext_path="Data/Gui/Menu/setting_dialog.xml") +
          ctrl(name="help_global", class_name="CHelpDialog", type="Dialog", pos=(212, 144), width=600,
               height=480, visible=0, enable=0, ok_id=1, ext_path="Data/Gui/Menu/help_dialog.xml")))
    # The mode's help: the level's name and help text on its text page, the prompt that turns it to the
    # picture page, and Close.
    write(os.path.join(base, "mode_help.xml"), layout("mode_help",
          panel("spt_big_panel", 600, 480) + text("title", 0, 16, 600, "How to play") +
          text("rich_text_level", 20, 70, 560) + text("rich_text", 20, 110, 560) +
          small("button_promting", 30, 420, "Picture") + small("button_ok", 460, 420, "Close", ident=1),
          resources="Data/Gui/Menu/menu_dialogs.res"))
    write(os.path.join(base, "list_comp.xml"), layout("list_comp",
          ctrl(name="row_text", id=1, type="Text", pos=(0, 0), width=300, height=24, font_name="fnt_main"),
          resources="Data/Gui/Galleries/galleries.res"))
    stations = ""
    for i, (x, y) in enumerate(PART_PLACES):
        stations += small("b%d" % (i + 1), x - 55, y - 18, "Part %d" % (i + 1))
    write(os.path.join(base, "global_map_dialog.xml"), layout("global_map_dialog",
          panel("spt_part_map", 1024, 768) + stations +
          text("name_text", 20, 20, 300, align=0) + text("rank_text", 20, 44, 300, align=0) +
          text("scores_text", 20, 68, 300, "Score:", align=0) +
          small("Help", 640, 700, "Help") + small("Menu", 770, 700, "Menu") +
          small("button_ok", 900, 700, "Go on", ident=1)))
    # The paths to each part: dots from the station before it.
    rows = ""
    starts = [(512, 740)] + PART_PLACES[:-1]
    for part in range(5):
        (x0, y0), (x1, y1) = starts[part], PART_PLACES[part]
        for n in range(6):
            t = (n + 1) / 7.0
            rows += ("    <level><part>%d</part><num>%d</num><coords><x>%d</x><y>%d</y></coords></level>\n" %
                     (part, part * 6 + n, round(x0 + (x1 - x0) * t), round(y0 + (y1 - y0) * t)))
    write(os.path.join(DATA, "Gui", "Dialogs", "Global_Map_Dialog", "MainMapLevels.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<MainMapLevels>\n' + rows + "</MainMapLevels>\n")


def add_once(path, marker, addition, before):
    with open(path) as f:
        body = f.read()
    if marker in body:
        return
    at = body.rindex(before)
    with open(path, "w") as f:
        f.write(body[:at] + addition + body[at:])


def write_replays():
    # The extras' replays: the attic played again in free search, and the chest's puzzle in its window
    # (game 1 of the attic's room game 0). The play screen gains the map of the locations that hands a
    # replay to the game.
    extra = os.path.join(DATA, "Scripts", "Extra")
    write(os.path.join(extra, "free_search.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<Group type="ET_FREE_SEARCH" enabled="1" '
          'disabled_image_spt_name="spt_extra_locked" enabled_image_spt_name="spt_extra_locked">\n'
          '    <element id="0" enabled="1" spt_name="spt_extra_evening" location="Demo" sublocation="0" '
          'game_n="0"/>\n</Group>\n')
    write(os.path.join(extra, "puzzles.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<Group type="ET_PUZZLES" enabled="1" '
          'disabled_image_spt_name="spt_extra_locked" enabled_image_spt_name="spt_extra_locked">\n'
          '    <element id="0" enabled="1" spt_name="spt_extra_evening" location="Demo" sublocation="0" '
          'game_n="1" parent_game="0"/>\n</Group>\n')
    for name in ("free_search", "puzzles"):
        add_once(os.path.join(extra, "main.xml"), "Extra/%s.xml" % name,
                 '    <Group path="Data/Scripts/Extra/%s.xml"/>\n' % name, "</ExtraGroups>")
    add_once(os.path.join(DATA, "Gui", "Hiding", "main.xml"), "<name>global_map_dialog_locations</name>",
             "        <ctrl><name>global_map_dialog_locations</name><class_name>CGlobalMapLocations</class_name>"
             "<type>Dialog</type><pos x=\"0\" y=\"0\"/><width>1024</width><height>768</height><visible>0</visible>"
             "<ext_path>Data/Gui/GlobalMap/global_map.xml</ext_path></ctrl>\n", "    </ctrls>")


def main():
    write_part_map()
    write_levels()
    write_pictures()
    write_track()
    write_layouts()
    write_replays()


if __name__ == "__main__":
    main()
