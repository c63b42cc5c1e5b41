#!/usr/bin/env python3
"""Writes the play screen's navigation dialogs of the demo: the level map ("Data/Gui/Dialogs/MapLevels":
its pictures, layout and levels file), the strategy guide (its book layout and "Data/Scripts/StrategyGuide"
with three walkthrough pictures and their captions), the list of games (layout and its font), the comic
pages shown when the demo location ends and the picture of the closing message. It also adds, once, what
the demo's shared files need for them: the dialogs in the play screen's layout, the level-map and guide
buttons on its right menu, the pictures in the location's resource script, and in the location file the
second hidden-object view of the attic, the games' names, the closing comics and the closing picture.
Made here from nothing but zlib."""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
import glyphs  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
MAP = os.path.join(DATA, "Gui", "Dialogs", "MapLevels")
MAP_PICTURES = os.path.join(MAP, "Pictures")
GUIDE_GUI = os.path.join(DATA, "Gui", "Dialogs", "StrategyGuide")
GUIDE = os.path.join(DATA, "Scripts", "StrategyGuide")
LIST_GUI = os.path.join(DATA, "Gui", "Dialogs", "ShowAllGame")
HIDING = os.path.join(DATA, "Gui", "Hiding")
DEMO = os.path.join(DATA, "Maps", "Demo")
DEMO_PICTURES = os.path.join(DEMO, "Pictures")

SCREEN_W, SCREEN_H = 1024, 768
SPOT = 72
ARROW_W, ARROW_H = 64, 48
MINI_W, MINI_H = 160, 100
FRAME_W, FRAME_EDGE, FRAME_CENTRE = 200, 20, 8
BOOK_W, BOOK_H = 800, 600
PAGE_W, PAGE_H = 300, 220
CAPTION_W, CAPTION_H = 240, 40
LIST_W, LIST_H = 600, 400
COMIC_W, COMIC_H = 1024, 768
FINAL_W, FINAL_H = 400, 240

BEGIN = "; -- navigation dialogs (tools/guigen/nav_dialogs_gui.py) --"
END = "; -- end of navigation dialogs --"


def disc(colour, ring):
    def pixel(x, y):
        cx, cy = x - SPOT / 2 + 0.5, y - SPOT / 2 + 0.5
        d = cx * cx + cy * cy
        if d <= (SPOT / 2 - 10) ** 2:
            return colour + (255,)
        if d <= (SPOT / 2 - 2) ** 2:
            return ring + (255,)
        return (0, 0, 0, 0)
    return pixel


def arrow(colour, left):
    def pixel(x, y):
        px = ARROW_W - 1 - x if left else x
        # A shaft on the left half and a head on the right half.
        if px < ARROW_W // 2 and ARROW_H // 3 <= y < 2 * ARROW_H // 3:
            return colour + (255,)
        if px >= ARROW_W // 2 and abs(y - ARROW_H / 2) <= (ARROW_W - px) * ARROW_H / ARROW_W:
            return colour + (255,)
        return (0, 0, 0, 0)
    return pixel


def map_back(x, y):
    border = min(x, y, SCREEN_W - 1 - x, SCREEN_H - 1 - y)
    if border < 12:
        return (92, 64, 36, 255)
    # Parchment with faint squares of a drawn map.
    if x % 128 < 2 or y % 128 < 2:
        return (206, 186, 140, 255)
    return (226, 208, 164, 255)


def path_picture(x, y):
    return (150, 110, 60, 255) if (x // 12) % 2 == 0 else (0, 0, 0, 0)


def miniature(wall, floor):
    def pixel(x, y):
        if min(x, y, MINI_W - 1 - x, MINI_H - 1 - y) < 3:
            return (60, 44, 30, 255)
        return wall + (255,) if y < MINI_H * 2 // 3 else floor + (255,)
    return pixel


def frame_piece(kind):
    def pixel(x, y):
        edge = min(x, FRAME_W - 1 - x)
        if kind == "top" and y < 3 or kind == "bottom" and y >= FRAME_EDGE - 3 or edge < 3:
            return (70, 50, 30, 255)
        return (246, 236, 210, 240)
    return pixel


def book(x, y):
    border = min(x, y, BOOK_W - 1 - x, BOOK_H - 1 - y)
    if border < 10:
        return (84, 46, 28, 255)
    if abs(x - BOOK_W / 2) < 3:
        return (150, 120, 80, 255)
    return (240, 230, 204, 255)


# The walkthrough pictures: the attic with a marked place where a thing is hidden.
GUIDE_PAGES = [((170, 130), (200, 40, 40)), ((90, 70), (140, 80, 40)), ((230, 60), (240, 200, 40))]


def guide_page(mark, colour):
    def pixel(x, y):
        if min(x, y, PAGE_W - 1 - x, PAGE_H - 1 - y) < 4:
            return (60, 44, 30, 255)
        dx, dy = x - mark[0], y - mark[1]
        d = dx * dx + dy * dy
        if d <= 18 * 18:
            return colour + (255,)
        if d <= 26 * 26:
            return (250, 250, 250, 255)
        return (120, 96, 70, 255) if y < PAGE_H * 2 // 3 else (90, 70, 50, 255)
    return pixel


def caption(n):
    def pixel(x, y):
        # n dots on a ribbon tell the captions apart.
        for i in range(n):
            cx = CAPTION_W / 2 + (i - (n - 1) / 2) * 30
            if (x - cx) ** 2 + (y - CAPTION_H / 2) ** 2 <= 64:
                return (60, 44, 30, 255)
        return (210, 190, 150, 255)
    return pixel


def list_back(x, y):
    border = min(x, y, LIST_W - 1 - x, LIST_H - 1 - y)
    if border < 6:
        return (150, 118, 70, 255)
    if abs(x - LIST_W / 2) < 2:
        return (90, 70, 50, 255)
    return (40, 36, 48, 240)


# The closing comics: two pages of four panels, each panel a small drawing with its line of story under it.
COMIC_STORY = {
    1: ("The last room is done.", "The lamp burns again.", "The chest gives up its gold.",
        "The keeper says thank you."),
    2: ("Morning comes to the old house.", "The path leads on.", "A letter waits by the gate.",
        "Thank you for playing!"),
}


def comic_panel(page, panel):
    """pixel(lx, ly) of a panel of 512 x 384 (its black border drawn by the page) and its caption."""
    w, h = COMIC_W // 2, COMIC_H // 2
    font = COMIC_FONT[0]
    caption = COMIC_STORY[page][panel]
    text = font.coverage(caption)
    left = (w - font.width(caption)) // 2
    caption_top = h - 12 - 30

    def sky(ly, top, bottom):
        t = ly / float(h)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))

    def house(lx, ly, cx, ground, lit):
        # A house: a roof, walls, a door and a window, lit or dark.
        if ground - 120 <= ly < ground - 70 and abs(lx - cx) <= (ly - (ground - 120)) * 1.6:
            return (150, 50, 40)
        if ground - 70 <= ly < ground and abs(lx - cx) <= 70:
            if ground - 40 <= ly and abs(lx - cx - 30) <= 12:
                return (90, 55, 30)
            if ground - 58 <= ly < ground - 36 and abs(lx - cx + 30) <= 14:
                return (250, 220, 110) if lit else (40, 40, 60)
            return (220, 200, 160)
        return None

    def figure(lx, ly, cx, ground, colour):
        # A person: a head, a body and an arm raised.
        if (lx - cx) ** 2 + (ly - (ground - 95)) ** 2 <= 14 ** 2:
            return (240, 200, 170)
        if ground - 80 <= ly < ground and abs(lx - cx) <= 16 - (ground - ly) * 0.05:
            return colour
        if abs((lx - cx - 16) - (ground - 70 - ly) * 0.8) <= 4 and ground - 110 <= ly <= ground - 70 and lx > cx:
            return colour
        return None

    def pixel(lx, ly):
        colour = None
        ground = 300
        if page == 1 and panel == 0:
            # The house at night under the moon, its attic window lit.
            colour = house(lx, ly, 256, ground, True)
            if colour is None:
                if (lx - 420) ** 2 + (ly - 70) ** 2 <= 28 ** 2:
                    colour = (240, 240, 210)
                elif ly >= ground:
                    colour = (30, 50, 40)
                else:
                    colour = sky(ly, (10, 14, 40), (40, 50, 90))
        elif page == 1 and panel == 1:
            # The lamp on a table, its light round it.
            d = ((lx - 256) ** 2 + (ly - 150) ** 2) ** 0.5
            if abs(lx - 256) <= 22 and 120 <= ly < 190 and abs(lx - 256) <= 10 + (ly - 120) * 0.2:
                colour = (255, 230, 120) if ly < 160 else (120, 80, 40)
            elif 190 <= ly < 205 and 150 <= lx < 362:
                colour = (100, 60, 30)
            elif 205 <= ly < ground and lx in range(160, 172) or 205 <= ly < ground and lx in range(340, 352):
                colour = (100, 60, 30)
            else:
                glow = max(0.0, 1.0 - d / 220.0)
                colour = (int(40 + 200 * glow), int(30 + 160 * glow), int(30 + 60 * glow))
        elif page == 1 and panel == 2:
            # An open chest with gold shining out of it.
            if 200 <= ly < 280 and 156 <= lx < 356:
                colour = (130, 80, 40) if (ly - 200) % 26 > 3 else (80, 50, 25)
            elif 140 <= ly < 200 and 156 <= lx < 356 and ly >= 200 - (lx - 156) * 0.15 - 40:
                colour = (255, 210, 60) if (lx // 9 + ly // 9) % 3 else (255, 240, 150)
            elif 90 <= ly < 140 and abs(lx - 256) < (140 - ly) * 0.1 + 6 and (lx // 12) % 3 == 0:
                colour = (255, 240, 160)
            else:
                colour = (60, 45, 40) if ly < ground else (90, 60, 40)
        elif page == 1 and panel == 3:
            # The keeper at the door, waving.
            colour = figure(lx, ly, 200, ground, (40, 120, 60))
            if colour is None:
                if 120 <= ly < ground and 300 <= lx < 380:
                    colour = (110, 70, 40) if not (360 <= lx < 368 and 210 <= ly < 220) else (230, 200, 90)
                elif ly >= ground:
                    colour = (120, 90, 60)
                else:
                    colour = (200, 180, 150)
        elif page == 2 and panel == 0:
            # The sun rising behind the house.
            colour = house(lx, ly, 300, ground, False)
            if colour is None:
                if (lx - 140) ** 2 + (ly - 210) ** 2 <= 60 ** 2 and ly < ground:
                    colour = (255, 200, 70)
                elif ly >= ground:
                    colour = (70, 130, 60)
                else:
                    colour = sky(ly, (250, 170, 120), (255, 230, 170))
        elif page == 2 and panel == 1:
            # A path winding off to the hills.
            centre = 256 + 90 * math.sin((ly - 120) / 45.0) * (ly - 120) / 200.0
            half = 4 + (ly - 120) * 0.28
            if ly >= 120 and abs(lx - centre) <= half:
                colour = (200, 170, 110)
            elif ly >= 120:
                colour = (80, 150, 70)
            elif ly >= 120 - 50 * abs(math.sin(lx / 80.0)):
                colour = (60, 110, 80)
            else:
                colour = sky(ly, (120, 180, 240), (200, 230, 250))
        elif page == 2 and panel == 2:
            # A letter with a red seal on the gate post.
            if 130 <= ly < 250 and 156 <= lx < 356:
                colour = (245, 240, 225)
                if abs((ly - 130) - abs(lx - 256) * 0.55) <= 2 and ly < 190:
                    colour = (150, 140, 120)
                if (lx - 256) ** 2 + (ly - 195) ** 2 <= 14 ** 2:
                    colour = (190, 30, 30)
            elif 90 <= ly < ground and (100 <= lx < 130 or 382 <= lx < 412):
                colour = (110, 110, 120)
            elif ly >= ground:
                colour = (70, 120, 60)
            else:
                colour = (150, 190, 220)
        else:
            # The end: a heart of gold on a starry ground.
            u, v = (lx - 256) / 90.0, (ly - 170) / 90.0
            if (u * u + v * v - 1) ** 3 - u * u * v ** 3 * -1 <= 0 and (u * u + (-v) * (-v) - 1) ** 3 - u * u * (-v) ** 3 <= 0:
                colour = (250, 200, 60)
            elif (lx * 37 + ly * 91) % 211 == 0:
                colour = (255, 255, 230)
            else:
                colour = sky(ly, (30, 20, 60), (70, 40, 90))
        # The line of story on a dark strip at the bottom.
        if caption_top <= ly < caption_top + 28:
            colour = (20, 20, 24)
            cover = text.get((lx - left, ly - caption_top - 4), 0)
            if cover:
                colour = glyphs.blend(colour + (255,), (250, 246, 230), cover)[:3]
        return colour + (255,)
    return pixel


COMIC_FONT = []


def comic(page):
    if not COMIC_FONT:
        COMIC_FONT.append(glyphs.Font())
    panels = [comic_panel(page, i) for i in range(4)]

    def pixel(x, y):
        w, h = COMIC_W // 2, COMIC_H // 2
        lx, ly = x % w, y % h
        if min(lx, ly, w - 1 - lx, h - 1 - ly) < 12:
            return (16, 16, 16, 255)
        return panels[(y // h) * 2 + x // w](lx, ly)
    return pixel


def final_picture(x, y):
    if min(x, y, FINAL_W - 1 - x, FINAL_H - 1 - y) < 6:
        return (200, 170, 90, 255)
    # A sunrise over the attic's window.
    dx, dy = x - FINAL_W / 2, y - FINAL_H * 0.75
    if dx * dx + dy * dy <= 60 * 60 and y < FINAL_H * 0.75:
        return (250, 200, 70, 255)
    return (70, 110, 170, 255) if y < FINAL_H * 0.75 else (60, 90, 60, 255)


def texture_lines(prefix, folder, pictures):
    lines = []
    for name, w, h in pictures:
        lines.append('Texture tex_{0}{1} {{ filename = "{2}/{1}.png" }}'.format(prefix, name, folder))
        lines.append("Sprite spt_{0}{1} {{ texture = tex_{0}{1} rect = 0,0,{2},{3} }}".format(prefix, name, w, h))
    return lines


def text(name, x, y, width, default="", align=2, height=20, kind="Text", extra=""):
    shown = "<default_text>{}</default_text>".format(default) if default else ""
    return ("        <ctrl><name>{}</name><type>{}</type><pos x=\"{}\" y=\"{}\"/><width>{}</width>"
            "<height>{}</height><font_name>fnt_main</font_name><align>{}</align>{}{}</ctrl>\n").format(
                name, kind, x, y, width, height, align, shown, extra)


def button(name, x, y, label, ident=None):
    sprites = ("<sprites><spt>spt_small_normal</spt><spt>spt_small_hover</spt><spt>spt_small_pressed</spt>"
               "<spt>spt_small_hover_pressed</spt><spt>spt_small_disabled</spt></sprites>")
    return ("        <ctrl><name>{}</name>{}<type>Button</type><subtype>box</subtype><pos x=\"{}\" y=\"{}\"/>{}"
            "<width>110</width><height>36</height></ctrl>\n").format(
                name, "<id>{}</id>".format(ident) if ident else "", x, y, sprites) + \
        text(name + "_caption", x, y + 8, 110, label)


def layer(name, sprite, x, y, w, h):
    sprites = "<sprites><spt>{}</spt></sprites>".format(sprite) if sprite else ""
    return ("        <ctrl><name>{}</name><type>BackGround</type><pos x=\"{}\" y=\"{}\"/>{}<width>{}</width>"
            "<height>{}</height><manual_render>1</manual_render></ctrl>\n").format(name, x, y, sprites, w, h)


def layout(name, script, controls):
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gui name=\"{}\">\n"
            "    <Resources>{}</Resources>\n    <pos x=\"0\" y=\"0\"/>\n"
            "    <ctrls>\n{}    </ctrls>\n</gui>\n").format(name, script, "".join(controls))


def write_script(path, comment, lines, include=True):
    with open(path, "w") as f:
        f.write("; {}\n".format(comment))
        if include:
            f.write("Include \"Data/Gui/Authorize/authorize.res\"\n")
        f.write("\n".join(lines) + "\n")


# ---- level map ----

SPOTS = [("open", (80, 170, 80), (40, 90, 40)), ("hover", (240, 210, 80), (150, 110, 30)),
         ("playing", (70, 120, 220), (30, 60, 130)), ("locked", (150, 150, 150), (90, 90, 90))]


def spot_ctrl(game, x, y, states, mini, particle=False):
    pictures = "".join("<sprite>spt_ml_spot_{}</sprite>".format(s) for s in states)
    glow = '<particle x="{0}" y="{0}">sparkle</particle>'.format(SPOT // 2) if particle else ""
    return ("        <ctrl><type>Game</type><game>{}</game>{}<mini_frame x=\"20\" y=\"12\">spt_ml_mini_{}</mini_frame>"
            "<sprites x=\"{}\" y=\"{}\">{}</sprites></ctrl>\n").format(game, glow, mini, x, y, pictures)


def arrow_ctrl(game, layer_n, x, y, side):
    pictures = "".join("<sprite>spt_ml_arrow_{}_{}</sprite>".format(side, s) for s, _, _ in SPOTS)
    return ("        <ctrl><type>Arrow</type><game>{}</game><layer>{}</layer>"
            "<sprites x=\"{}\" y=\"{}\">{}</sprites></ctrl>\n").format(game, layer_n, x, y, pictures)


def write_level_map():
    for name, colour, ring in SPOTS:
        write_png(os.path.join(MAP_PICTURES, "spot_{}.png".format(name)), SPOT, SPOT, disc(colour, ring))
        for side in ("left", "right"):
            write_png(os.path.join(MAP_PICTURES, "arrow_{}_{}.png".format(side, name)), ARROW_W, ARROW_H,
                      arrow(colour, side == "left"))
    write_png(os.path.join(MAP_PICTURES, "back.png"), SCREEN_W, SCREEN_H, map_back)
    write_png(os.path.join(MAP_PICTURES, "path.png"), 264, 12, path_picture)
    write_png(os.path.join(MAP_PICTURES, "mini_attic.png"), MINI_W, MINI_H, miniature((120, 96, 70), (90, 70, 50)))
    write_png(os.path.join(MAP_PICTURES, "mini_corner.png"), MINI_W, MINI_H, miniature((96, 110, 120), (80, 70, 60)))
    write_png(os.path.join(MAP_PICTURES, "mini_chest.png"), MINI_W, MINI_H, miniature((130, 90, 40), (70, 50, 30)))
    write_png(os.path.join(MAP_PICTURES, "mini_safe.png"), MINI_W, MINI_H, miniature((110, 110, 120), (60, 60, 70)))
    for kind, h in (("top", FRAME_EDGE), ("center", FRAME_CENTRE), ("bottom", FRAME_EDGE)):
        write_png(os.path.join(MAP_PICTURES, "frame_{}.png".format(kind)), FRAME_W, h, frame_piece(kind))
    pictures = [("spot_" + s, SPOT, SPOT) for s, _, _ in SPOTS]
    pictures += [("arrow_{}_{}".format(side, s), ARROW_W, ARROW_H) for side in ("left", "right") for s, _, _ in SPOTS]
    pictures += [("back", SCREEN_W, SCREEN_H), ("path", 264, 12)]
    pictures += [("mini_" + m, MINI_W, MINI_H) for m in ("attic", "corner", "chest", "safe")]
    pictures += [("frame_top", FRAME_W, FRAME_EDGE), ("frame_center", FRAME_W, FRAME_CENTRE),
                 ("frame_bottom", FRAME_W, FRAME_EDGE)]
    write_script(os.path.join(MAP, "maplevels.res"), "Pictures of the level map, with the main menu's buttons.",
                 texture_lines("ml_", "Data/Gui/Dialogs/MapLevels/Pictures", pictures))
    # Level 0: the attic (played now) and its corner, which has no locked picture and so is always open;
    # the arrow to the mini-games opens once the attic's state is stored. Level 1: the two mini-games.
    states = [s for s, _, _ in SPOTS]
    levels = ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MapLevels>\n"
              "    <resources>Data/Gui/Dialogs/MapLevels/maplevels.res</resources>\n"
              "    <Level>\n"
              "        <ctrl><type>Sprite</type><sprite x=\"380\" y=\"370\">spt_ml_path</sprite></ctrl>\n" +
              spot_ctrl(0, 300, 340, states, "attic", particle=True) +
              spot_ctrl(4, 652, 340, states[:3], "corner") +
              arrow_ctrl(0, 1, 800, 520, "right") +
              "    </Level>\n    <Level>\n" +
              spot_ctrl(1, 300, 340, states, "chest") +
              spot_ctrl(3, 652, 340, states, "safe") +
              arrow_ctrl(0, 0, 160, 520, "left") +
              "    </Level>\n"
              "    <Frame x=\"-64\" y=\"-8\"><frame_top>spt_ml_frame_top</frame_top>"
              "<frame_center>spt_ml_frame_center</frame_center><frame_bottom>spt_ml_frame_bottom</frame_bottom></Frame>\n"
              "    <Tasks>\n"
              "        <task game=\"0\" number=\"1\">Find the five things hidden in the attic.</task>\n"
              "        <task game=\"4\" number=\"1\">Find the key and the candle.</task>\n"
              "    </Tasks>\n"
              "    <Sound><press_arrow>location_click</press_arrow><show_frame>splash_whoosh</show_frame></Sound>\n"
              "</MapLevels>\n")
    with open(os.path.join(MAP, "MapLevels.xml"), "w") as f:
        f.write(levels)
    controls = [layer("BackGround", "spt_ml_back", 0, 0, SCREEN_W, SCREEN_H),
                text("title", 0, 40, SCREEN_W, "Level map"),
                button("button_ok", 457, 660, "Close"),
                text("text_task", 12, 120, 176, kind="RichText", align=0, extra="<manual_render>1</manual_render>"),
                # A map that has a "button_menu" keeps the play screen's menu button drawn above it.
                text("button_menu", 0, 0, 1, height=1)]
    with open(os.path.join(MAP, "map_levels_dialog.xml"), "w") as f:
        f.write(layout("map_levels_dialog", "Data/Gui/Dialogs/MapLevels/maplevels.res", controls))


# ---- strategy guide ----

def write_guide():
    write_png(os.path.join(GUIDE_GUI, "book.png"), BOOK_W, BOOK_H, book)
    write_script(os.path.join(GUIDE_GUI, "guide_gui.res"), "The strategy guide's book, with the main menu's buttons.",
                 texture_lines("sg_", "Data/Gui/Dialogs/StrategyGuide", [("book", BOOK_W, BOOK_H)]))
    pictures = []
    for i, (mark, colour) in enumerate(GUIDE_PAGES):
        write_png(os.path.join(GUIDE, "page{}.png".format(i + 1)), PAGE_W, PAGE_H, guide_page(mark, colour))
        write_png(os.path.join(GUIDE, "caption{}.png".format(i + 1)), CAPTION_W, CAPTION_H, caption(i + 1))
        pictures += [("page{}".format(i + 1), PAGE_W, PAGE_H), ("caption{}".format(i + 1), CAPTION_W, CAPTION_H)]
    write_script(os.path.join(GUIDE, "guide.res"), "The strategy guide's walkthrough pictures and captions.",
                 texture_lines("guide_", "Data/Scripts/StrategyGuide", pictures), include=False)
    with open(os.path.join(GUIDE, "pictures.xml"), "w") as f:
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<pictures>\n"
                "    <resources>Data/Scripts/StrategyGuide/guide.res</resources>\n"
                "    <left_x>210</left_x>\n    <left_y>250</left_y>\n"
                "    <rigth_x>590</rigth_x>\n    <rigth_y>250</rigth_y>\n    <dist_text>150</dist_text>\n")
        for i in range(len(GUIDE_PAGES)):
            f.write("    <picture><name>spt_guide_page{0}</name><text>spt_guide_caption{0}</text></picture>\n".format(
                i + 1))
        f.write("</pictures>\n")
    controls = [layer("BgBackGround", "spt_sg_book", 0, 0, BOOK_W, BOOK_H),
                button("button_prev", 40, 540, "Back"),
                button("button_close", 345, 540, "Close"),
                button("button_next", 650, 540, "Next")]
    with open(os.path.join(GUIDE_GUI, "strategy_guide.xml"), "w") as f:
        f.write(layout("strategy_guide", "Data/Gui/Dialogs/StrategyGuide/guide_gui.res", controls))


# ---- list of games ----

def write_game_list():
    write_png(os.path.join(LIST_GUI, "list_back.png"), LIST_W, LIST_H, list_back)
    write_script(os.path.join(LIST_GUI, "list.res"), "The list of games, with the main menu's buttons.",
                 texture_lines("sa_", "Data/Gui/Dialogs/ShowAllGame", [("list_back", LIST_W, LIST_H)]))
    controls = [layer("BgBackGround", "spt_sa_list_back", 0, 0, LIST_W, LIST_H),
                button("button_ok", 245, 350, "Close")]
    with open(os.path.join(LIST_GUI, "show_all_game_dialog.xml"), "w") as f:
        f.write(layout("show_all_game_dialog", "Data/Gui/Dialogs/ShowAllGame/list.res", controls))


# ---- comics, closing picture and the shared files ----

def write_comics():
    write_png(os.path.join(DEMO_PICTURES, "comic_end1.png"), COMIC_W, COMIC_H, comic(1))
    write_png(os.path.join(DEMO_PICTURES, "comic_end2.png"), COMIC_W, COMIC_H, comic(2))
    write_png(os.path.join(DEMO_PICTURES, "final.png"), FINAL_W, FINAL_H, final_picture)
    controls = [button("button_skip", 890, 716, "Skip", ident=2)]
    with open(os.path.join(HIDING, "comics_dialog.xml"), "w") as f:
        f.write(layout("comics_dialog", "Data/Gui/Notepad/notepad.res", controls))


def location_resources():
    lines = [BEGIN]
    lines += texture_lines("", "Data/Maps/Demo/Pictures",
                           [("comic_end1", COMIC_W, COMIC_H), ("comic_end2", COMIC_W, COMIC_H),
                            ("final", FINAL_W, FINAL_H)])
    lines.append(END)
    return "\n".join(lines) + "\n"


def replace_block(path, block):
    with open(path) as f:
        text = f.read()
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + text[text.index(END) + len(END):].lstrip("\n")
    if not text.endswith("\n"):
        text += "\n"
    with open(path, "w") as f:
        f.write(text + block)


def add_once(path, line, before, marker=None):
    """Puts the line in front of the first line holding `before`, unless the file holds the marker."""
    with open(path) as f:
        text = f.read()
    if (marker or line) in text:
        return
    at = text.index(before)
    at = text.rindex("\n", 0, at) + 1
    with open(path, "w") as f:
        f.write(text[:at] + line + text[at:])


def dialog_ctrl(name, cls, x, y, w, h, path, extra=""):
    return ("        <ctrl><name>{}</name><class_name>{}</class_name><type>Dialog</type><pos x=\"{}\" y=\"{}\"/>"
            "<width>{}</width><height>{}</height><visible>0</visible><enable>0</enable>{}<ext_path>{}</ext_path>"
            "</ctrl>\n").format(name, cls, x, y, w, h, extra, path)


def menu_button(name, unique, x, y):
    return ("        <ctrl><name>{}</name><type>Button</type><unique_name>{}</unique_name><pos x=\"{}\" y=\"{}\"/>"
            "<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
            "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites><width>40</width>"
            "<height>40</height></ctrl>\n").format(name, unique, x, y)


GAME_NAMES = {"demo_room": "The attic", "demo_chest": "The chest's puzzle", "demo_lamp": "The lamp",
              "demo_safe": "The strongbox"}

CORNER_GAME = """                <Game>
                    <n>4</n>
                    <starting_default_game_n>-1</starting_default_game_n>
                    <return_to_game_n>-1</return_to_game_n>
                    <Location>1</Location>
                    <unique_name>demo_corner</unique_name>
                    <sub_game>1</sub_game>
                    <title_game>The attic's corner</title_game>
                    <declaration_game>The corner of the attic, where the chest and the strongbox stand.</declaration_game>
                    <path>Data/Maps/Demo/scene.xml</path>
                    <game_name>The attic's corner</game_name>
                    <back_width>1024</back_width>
                    <back_height>768</back_height>
                    <Backgrounds size="1"><action>spt_demo_room</action></Backgrounds>
                    <game_type>0</game_type>
                    <game_params size="2"><action>finds:key#1|candle#1</action><action>find_count:2</action></game_params>
                    <game_behavior size="1"><action>game</action></game_behavior>
                    <subgames size="2">
                        <subgame><clk_object>chest</clk_object><game>1</game><sublocation>-1</sublocation><state>0</state><mini_window>1</mini_window><sub_game_block><unique_name>demo_chest_window</unique_name><back_spt>spt_mg_window</back_spt><window_pos><x>312</x><y>150</y></window_pos></sub_game_block></subgame>
                        <subgame><clk_object>strongbox</clk_object><game>3</game><sublocation>-1</sublocation><state>0</state><mini_window>1</mini_window><sub_game_block><unique_name>demo_safe_window</unique_name><back_spt>spt_mg_window</back_spt><window_pos><x>312</x><y>150</y></window_pos></sub_game_block></subgame>
                    </subgames>
                </Game>
"""


def update_location():
    path = os.path.join(DEMO, "main.xml")
    with open(path) as f:
        text = f.read()
    # The games' names for the list of games, after each record's path.
    for unique, name in GAME_NAMES.items():
        record = re.search(r"<unique_name>{}</unique_name>.*?</Game>".format(unique), text, re.S)
        if record and "<game_name>" not in record.group(0):
            body = re.sub(r"(<path>[^<]*</path>\n)(\s*)", r"\1\2<game_name>{}</game_name>\n\2".format(name),
                          record.group(0), count=1)
            text = text[:record.start()] + body + text[record.end():]
    # The attic is the last game of the adventure: its end shows the closing picture.
    record = re.search(r"<unique_name>demo_room</unique_name>.*?</Game>", text, re.S)
    if record and "<final_image>" not in record.group(0):
        body = record.group(0).replace("                </Game>",
                                       "                    <final_image>spt_final</final_image>\n"
                                       "                </Game>", 1)
        text = text[:record.start()] + body + text[record.end():]
    if "<comics_end" not in text:
        text = text.replace("            <game_time>600</game_time>\n",
                            "            <game_time>600</game_time>\n            <comics_end size=\"2\">"
                            "<action>spt_comic_end1</action><action>spt_comic_end2</action></comics_end>\n", 1)
    if "<unique_name>demo_corner</unique_name>" not in text:
        # The corner belongs to the attic's sub-location: it goes after the attic's last game.
        room = text.index("<unique_name>demo_room</unique_name>")
        at = text.index("            </Games>", room)
        text = text[:at] + CORNER_GAME + text[at:]
    # Each sub-location lists its games with their count.
    text = re.sub(r'<Games size="\d+">(.*?)</Games>',
                  lambda m: '<Games size="{}">{}</Games>'.format(m.group(1).count("<Game>"), m.group(1)), text,
                  flags=re.S)
    with open(path, "w") as f:
        f.write(text)


def update_shared_files():
    replace_block(os.path.join(DEMO, "location.res"), location_resources())
    main = os.path.join(HIDING, "main.xml")
    for line in (dialog_ctrl("map_levels_dialog", "CMapLevels", 0, 0, SCREEN_W, SCREEN_H,
                             "Data/Gui/Dialogs/MapLevels/map_levels_dialog.xml"),
                 dialog_ctrl("strategy_guide", "CStrategyGuide", 112, 84, BOOK_W, BOOK_H,
                             "Data/Gui/Dialogs/StrategyGuide/strategy_guide.xml"),
                 dialog_ctrl("show_all_game_dialog", "CShowAllGameDialog", 212, 184, LIST_W, LIST_H,
                             "Data/Gui/Dialogs/ShowAllGame/show_all_game_dialog.xml"),
                 dialog_ctrl("comics_dialog", "CComicsDialog", 0, 0, SCREEN_W, SCREEN_H,
                             "Data/Gui/Hiding/comics_dialog.xml", "<cancel_id>2</cancel_id>")):
        name = re.search(r"<name>([^<]*)</name>", line).group(1)
        add_once(main, line, "    </ctrls>", "<name>{}</name>".format(name))
    menu = os.path.join(HIDING, "right_menu.xml")
    add_once(menu, menu_button("MapLevelsBtn", "map_levels", -40, 8), "    </ctrls>", "<name>MapLevelsBtn</name>")
    add_once(menu, menu_button("StrategyGuide", "strategy_guide", -84, 8), "    </ctrls>",
             "<name>StrategyGuide</name>")
    append_once(os.path.join(DATA, "main.res"),
                "; The font of the rows of the list of games.\n"
                "Font fnt_zm_objectslist-active { filename = \"Data/Fonts/sans16.fnt\" color = FFF0E0B0 }\n",
                "fnt_zm_objectslist-active")
    update_location()


def append_once(path, lines, marker):
    with open(path) as f:
        text = f.read()
    if marker in text:
        return
    if not text.endswith("\n"):
        text += "\n"
    with open(path, "w") as f:
        f.write(text + lines)


def main():
    for folder in (MAP_PICTURES, GUIDE_GUI, GUIDE, LIST_GUI):
        os.makedirs(folder, exist_ok=True)
    write_level_map()
    write_guide()
    write_game_list()
    write_comics()
    update_shared_files()


if __name__ == "__main__":
    main()
