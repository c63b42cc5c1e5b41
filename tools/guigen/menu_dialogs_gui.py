#!/usr/bin/env python3
"""Writes the settings, records and help dialogs of the demo: their pictures (data/Data/Gui/Menu/Pictures:
a large framed panel, a slider's track, fill and knob, and three help pages drawn as simple diagrams),
the resource script of the pictures, the layouts (shared by the main menu and the adventure screen) and
the help book "Data/Scripts/Help/pages.xml". Made here from nothing but zlib."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
MENU = os.path.join(DATA, "Gui", "Menu")
OUT = os.path.join(MENU, "Pictures")
HELP = os.path.join(DATA, "Scripts", "Help")

PANEL_W, PANEL_H = 600, 480
SLIDER_W, SLIDER_H = 200, 16
KNOB_W, KNOB_H = 12, 24
PAGE_W, PAGE_H = 560, 340


def panel(x, y):
    border = min(x, y, PANEL_W - 1 - x, PANEL_H - 1 - y)
    if border < 4:
        return (150, 118, 70, 255)
    if border < 8:
        return (60, 44, 30, 255)
    band = (y // 40) % 2
    return (36, 40, 62, 255) if band == 0 else (40, 44, 68, 255)


def track(x, y):
    edge = min(x, y, SLIDER_W - 1 - x, SLIDER_H - 1 - y)
    return (90, 80, 60, 255) if edge < 2 else (24, 24, 34, 255)


def fill(x, y):
    edge = min(y, SLIDER_H - 1 - y)
    if edge < 2:
        return (90, 80, 60, 255)
    return (200, 160, 60, 255) if y < SLIDER_H // 2 else (170, 130, 40, 255)


def knob(shade):
    def pixel(x, y):
        edge = min(x, y, KNOB_W - 1 - x, KNOB_H - 1 - y)
        if edge < 2:
            return (60, 44, 30, 255)
        return shade
    return pixel


def page(kind):
    """A page of the help book: paper with a border and a diagram of one thing the player does."""
    def pixel(x, y):
        border = min(x, y, PAGE_W - 1 - x, PAGE_H - 1 - y)
        if border < 6:
            return (120, 90, 50, 255)
        cx, cy = PAGE_W // 2, PAGE_H // 2
        dx, dy = x - cx, y - cy
        if kind == 0:
            # Finding: a magnifying glass over a star.
            r = math.hypot(dx + 30, dy + 20)
            if 70 <= r < 82:
                return (70, 60, 50, 255)
            if 0 < dx - 20 < 90 and abs((dy - 30) - (dx - 20)) < 10:
                return (90, 60, 30, 255)
            if r < 70 and abs(dx + 30) + abs(dy + 20) < 40:
                return (220, 180, 40, 255)
        elif kind == 1:
            # The hint: a lamp with rays.
            r = math.hypot(dx, dy + 30)
            if r < 50:
                return (250, 220, 90, 255)
            if -10 < dy - 20 < 50 and abs(dx) < 24:
                return (110, 110, 120, 255)
            angle = math.atan2(dy + 30, dx)
            if 70 < r < 120 and (int((angle + math.pi) * 8 / math.pi) % 2 == 0):
                return (240, 200, 110, 255)
        else:
            # The map: a path of dots to a house.
            if abs(dy - 40 * math.sin(dx / 60.0)) < 5 and (x // 14) % 2 == 0 and abs(dx) < 200:
                return (140, 90, 50, 255)
            if 170 < dx < 230 and -20 < dy < 30:
                return (160, 60, 50, 255) if dy < 0 and abs(dx - 200) < 20 + dy else (200, 170, 120, 255)
        return (236, 224, 196, 255) if (y // 24) % 2 == 0 else (230, 218, 188, 255)
    return pixel


def text(name, x, y, width, default="", align=0, height=20, ident=None, reveal_after=None):
    shown = "<default_text>{}</default_text>".format(default) if default else ""
    # A text with the reveal effect shows only once its delay (in seconds) after the layout opens is over.
    if reveal_after is not None:
        shown += "<effect_on>1</effect_on><start_fx_time>{}</start_fx_time>".format(reveal_after)
    return ("        <ctrl><name>{}</name>{}<type>Text</type><pos x=\"{}\" y=\"{}\"/><width>{}</width>"
            "<height>{}</height><font_name>fnt_main</font_name><align>{}</align>{}</ctrl>\n").format(
                name, "<id>{}</id>".format(ident) if ident else "", x, y, width, height, align, shown)


def rich(name, x, y, width, height):
    return ("        <ctrl><name>{}</name><type>RichText</type><pos x=\"{}\" y=\"{}\"/><width>{}</width>"
            "<height>{}</height><font_name>fnt_main</font_name></ctrl>\n").format(name, x, y, width, height)


def button(name, x, y, caption, ident=None):
    sprites = ("<sprites><spt>spt_small_normal</spt><spt>spt_small_hover</spt><spt>spt_small_pressed</spt>"
               "<spt>spt_small_hover_pressed</spt><spt>spt_small_disabled</spt></sprites>")
    return ("        <ctrl><name>{}</name>{}<type>Button</type><subtype>box</subtype><pos x=\"{}\" y=\"{}\"/>{}"
            "<width>110</width><height>36</height></ctrl>\n").format(
                name, "<id>{}</id>".format(ident) if ident else "", x, y, sprites) + \
        text(name + "_caption", x, y + 8, 110, caption, align=2)


def check(name, x, y, caption, group=0, width=140):
    sprites = ("<sprites><spt>spt_tick_off</spt><spt>spt_tick_off</spt><spt>spt_tick_on</spt><spt>spt_tick_on</spt>"
               "<spt>spt_tick_off</spt></sprites>")
    return ("        <ctrl><name>{}</name><type>CheckBox</type><subtype>box</subtype><mutex>{}</mutex>"
            "<pos x=\"{}\" y=\"{}\"/>{}<width>24</width><height>24</height></ctrl>\n").format(
                name, group, x, y, sprites) + text(name + "_caption", x + 32, y + 2, width, caption)


def slider(name, x, y, caption, ident=None):
    return text(name + "_caption", 30, y - 2, 140, caption) + \
        ("        <ctrl><name>{0}_track</name><type>BackGround</type><pos x=\"{1}\" y=\"{2}\"/>"
         "<sprites><spt>spt_slider_track</spt></sprites><width>{3}</width><height>{4}</height></ctrl>\n"
         "        <ctrl><name>{0}</name>{5}<type>StatusCheck</type><pos x=\"{1}\" y=\"{2}\"/>"
         "<sprites><spt>spt_slider_fill</spt></sprites><width>{3}</width><height>{4}</height>"
         "<ext_path>Data/Gui/Menu/slider_knob.xml</ext_path><act_but_id>3</act_but_id>"
         "<cur_pos_per>100</cur_pos_per></ctrl>\n").format(name, x, y, SLIDER_W, SLIDER_H,
                                                           "<id>{}</id>".format(ident) if ident else "")


def layout(name, controls, resources="Data/Gui/Menu/menu_dialogs.res", background=True):
    back = ("        <ctrl><name>panel</name><type>BackGround</type><pos x=\"0\" y=\"0\"/><sprites>"
            "<spt>spt_big_panel</spt></sprites><width>{}</width><height>{}</height></ctrl>\n").format(
                PANEL_W, PANEL_H) if background else ""
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gui name=\"{}\">\n"
            "    <Resources>{}</Resources>\n    <pos x=\"0\" y=\"0\"/>\n    <ctrls>\n{}{}    </ctrls>\n"
            "</gui>\n").format(name, resources, back, "".join(controls))


def write_layouts():
    settings = [text("title", 0, 16, PANEL_W, "Settings", align=2)]
    # The dialog finds the music and sound sliders and their read-outs by their ids.
    ids = {"music_status_check": 11, "sound_status_check": 12}
    for i, (name, caption) in enumerate([("music_status_check", "Music"), ("sound_status_check", "Sounds"),
                                         ("sound_effects_status_check", "Effects"),
                                         ("sound_enveronment_status_check", "Surroundings"),
                                         ("sound_voice_status_check", "Voices")]):
        settings.append(slider(name, 180, 60 + 36 * i, caption, ids.get(name)))
    settings.append(text("music_perc", 400, 58, 80, "", align=0, ident=13))
    settings.append(text("sound_perc", 400, 94, 80, "", align=0, ident=14))
    # Three columns of check boxes, each caption 140 wide: the last column's end keeps clear of the panel's
    # frame (inside from 8 to 592).
    settings += [check("ch_fullscreen", 30, 250, "Full screen"), check("ch_widescreen", 30, 286, "Wide screen"),
                 check("ch_custom_cur", 30, 322, "Game cursor"),
                 check("ch_special_effects", 220, 250, "Special effects"),
                 check("ch_relax_mode", 220, 286, "Relaxed play"), check("ch_play_back", 220, 322, "Play-back"),
                 # The play mode: how many like gems in a row the helper match board (the workshop's and the
                 # gem bench's) takes.
                 check("ch_mode1", 400, 250, "Gems: rows of 3", group=1),
                 check("ch_mode2", 400, 286, "Gems: rows of 4", group=1),
                 check("ch_mode3", 400, 322, "Gems: rows of 5", group=1),
                 text("text_play_mode_caption", 30, 366, 120, "Difficulty:"),
                 text("text_play_mode", 150, 366, 140),
                 button("button_play_mode", 300, 358, "Change"),
                 button("button_authors", 440, 358, "Help"),
                 button("button_ok", 150, 420, "OK", ident=1),
                 button("button_cancel", 340, 420, "Cancel", ident=2)]
    # The best players' title comes a moment after the table.
    records = [text("title", 0, 16, PANEL_W, "Best players", align=2, reveal_after=1)]
    columns = [("num", 30, 50, "Place"), ("name", 90, 150, "Name"), ("rank", 250, 120, "Rank"),
               ("score", 380, 90, "Score"), ("left_time", 480, 100, "Time")]
    for name, x, width, caption in columns:
        records.append(text(name + "_caption", x, 50, width, caption))
        records.append(rich(name, x, 80, width, 320))
    records.append(button("button_ok", 245, 420, "Close", ident=1))
    help_book = [
        ("        <ctrl><name>BgBackGround</name><type>BackGround</type><pos x=\"0\" y=\"0\"/><sprites>"
         "<spt>spt_big_panel</spt></sprites><width>{}</width><height>{}</height><manual_render>1</manual_render>"
         "</ctrl>\n").format(PANEL_W, PANEL_H),
        ("        <ctrl><name>MainBackGround</name><type>BackGround</type><pos x=\"20\" y=\"50\"/><width>{}</width>"
         "<height>{}</height><manual_render>1</manual_render></ctrl>\n").format(PAGE_W, PAGE_H),
        text("title", 0, 16, PANEL_W, "How to play", align=2),
        button("button_prev", 30, 420, "Back"),
        button("button_ok", 245, 420, "Close", ident=1),
        button("button_next", 460, 420, "Next"),
    ]
    knob_layout = layout("slider_knob", [
        ("        <ctrl><name>knob</name><id>3</id><type>Button</type><pos x=\"0\" y=\"-4\"/><sprites>"
         "<spt>spt_knob</spt><spt>spt_knob_hover</spt><spt>spt_knob_hover</spt><spt>spt_knob_hover</spt>"
         "<spt>spt_knob</spt></sprites><width>{}</width><height>{}</height></ctrl>\n").format(KNOB_W, KNOB_H)],
        background=False)
    for name, body in [("setting_dialog", layout("setting_dialog", settings)),
                       ("records_dialog", layout("records_dialog", records)),
                       ("help_dialog", layout("help_dialog", help_book, background=False)),
                       ("slider_knob", knob_layout)]:
        with open(os.path.join(MENU, name + ".xml"), "w") as f:
            f.write(body)


def write_help_book():
    with open(os.path.join(HELP, "help.res"), "w") as f:
        f.write("; The pictures of the help book's pages.\n")
        for i in range(3):
            f.write('Texture tex_help_page{0} {{ filename = "Data/Scripts/Help/page{0}.png" }}\n'.format(i + 1))
            f.write("Sprite spt_help_page{0} {{ texture = tex_help_page{0} rect = 0,0,{1},{2} }}\n".format(
                i + 1, PAGE_W, PAGE_H))
    with open(os.path.join(HELP, "pages.xml"), "w") as f:
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<pages>\n"
                "    <resources>Data/Scripts/Help/help.res</resources>\n")
        for i in range(3):
            f.write("    <page><name>spt_help_page{}</name></page>\n".format(i + 1))
        f.write("</pages>\n")
    for i in range(3):
        write_png(os.path.join(HELP, "page{}.png".format(i + 1)), PAGE_W, PAGE_H, page(i))


def write_pictures():
    write_png(os.path.join(OUT, "big_panel.png"), PANEL_W, PANEL_H, panel)
    write_png(os.path.join(OUT, "slider_track.png"), SLIDER_W, SLIDER_H, track)
    write_png(os.path.join(OUT, "slider_fill.png"), SLIDER_W, SLIDER_H, fill)
    write_png(os.path.join(OUT, "knob.png"), KNOB_W, KNOB_H, knob((200, 190, 170, 255)))
    write_png(os.path.join(OUT, "knob_hover.png"), KNOB_W, KNOB_H, knob((240, 220, 160, 255)))
    with open(os.path.join(MENU, "menu_dialogs.res"), "w") as f:
        f.write("; Pictures of the settings, records and help dialogs, with the main menu's buttons and boxes.\n")
        f.write("Include \"Data/Gui/Authorize/authorize.res\"\n")
        for name, w, h in [("big_panel", PANEL_W, PANEL_H), ("slider_track", SLIDER_W, SLIDER_H),
                           ("slider_fill", SLIDER_W, SLIDER_H), ("knob", KNOB_W, KNOB_H),
                           ("knob_hover", KNOB_W, KNOB_H)]:
            f.write('Texture tex_{0} {{ filename = "Data/Gui/Menu/Pictures/{0}.png" }}\n'.format(name))
            f.write("Sprite spt_{0} {{ texture = tex_{0} rect = 0,0,{1},{2} }}\n".format(name, w, h))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    os.makedirs(HELP, exist_ok=True)
    write_pictures()
    write_layouts()
    write_help_book()
