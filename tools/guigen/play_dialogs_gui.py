#!/usr/bin/env python3
"""Writes the play screen's notepad and closing dialogs of the demo: the notepad's pictures (a framed
panel, book pages, lined task paper, the objects' page and each demo object's picture in colour and in
grey), its layout and its data files ("Data/Scripts/Notepad/pages.xml", "task.xml", "object.xml" and
"Data/Scripts/Notepad2/pages.xml"), and the closing message's layout. Made here from nothing but zlib."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
GUI = os.path.join(DATA, "Gui", "Notepad")
OUT = os.path.join(GUI, "Pictures")
NOTEPAD = os.path.join(DATA, "Scripts", "Notepad")
NOTEPAD2 = os.path.join(DATA, "Scripts", "Notepad2")

PANEL_W, PANEL_H = 600, 480
PAGE_W, PAGE_H = 560, 340
# The book's pages: the first is every game's from the start; the letter of the demo room adds the second,
# the gallery's door the third.
BOOK_PAGES = 3
ICON = 64

# The demo objects the notepad collects: (part name = the type of the object's description, colour).
OBJECTS = [
    [("apple", (200, 40, 40)), ("cup", (60, 120, 220))],
    [("book", (140, 80, 40)), ("star", (240, 200, 40))],
]

TASKS = [
    ["Look around the attic."],
    ["Find the key of the cabinet", "and open it."],
    ["Put the knife together:", "the handle and the blade."],
    ["Light the candle."],
]


def panel(x, y):
    border = min(x, y, PANEL_W - 1 - x, PANEL_H - 1 - y)
    if border < 4:
        return (150, 118, 70, 255)
    if border < 8:
        return (60, 44, 30, 255)
    return (64, 46, 32, 255)


def book_page(shade):
    def pixel(x, y):
        border = min(x, y, PAGE_W - 1 - x, PAGE_H - 1 - y)
        if border < 6:
            return (120, 90, 50, 255)
        # A simple picture on the page: a band whose height tells the pages apart.
        if PAGE_H // 3 < y < PAGE_H // 3 + 40 * shade and PAGE_W // 4 < x < 3 * PAGE_W // 4:
            return (90, 60, 30, 255)
        return (236, 224, 196, 255)
    return pixel


def task_paper(x, y):
    border = min(x, y, PAGE_W - 1 - x, PAGE_H - 1 - y)
    if border < 6:
        return (120, 90, 50, 255)
    return (40, 52, 70, 255) if (y // 24) % 2 == 0 else (44, 56, 76, 255)


def object_page(x, y):
    border = min(x, y, PAGE_W - 1 - x, PAGE_H - 1 - y)
    if border < 6:
        return (120, 90, 50, 255)
    return (52, 60, 52, 255)


def icon(colour):
    def pixel(x, y):
        cx, cy = x - ICON / 2 + 0.5, y - ICON / 2 + 0.5
        if cx * cx + cy * cy <= (ICON / 2 - 4) ** 2:
            return colour + (255,)
        return (0, 0, 0, 0)
    return pixel


def grey(colour):
    g = sum(colour) // 3 // 2 + 40
    return (g, g, g)


def text(name, x, y, width, default="", align=2, height=20):
    shown = "<default_text>{}</default_text>".format(default) if default else ""
    return ("        <ctrl><name>{}</name><type>Text</type><pos x=\"{}\" y=\"{}\"/><width>{}</width>"
            "<height>{}</height><font_name>fnt_main</font_name><align>{}</align>{}</ctrl>\n").format(
                name, x, y, width, height, align, shown)


def button(name, x, y, caption, ident=None):
    sprites = ("<sprites><spt>spt_small_normal</spt><spt>spt_small_hover</spt><spt>spt_small_pressed</spt>"
               "<spt>spt_small_hover_pressed</spt><spt>spt_small_disabled</spt></sprites>")
    return ("        <ctrl><name>{}</name>{}<type>Button</type><subtype>box</subtype><pos x=\"{}\" y=\"{}\"/>{}"
            "<width>110</width><height>36</height></ctrl>\n").format(
                name, "<id>{}</id>".format(ident) if ident else "", x, y, sprites) + \
        text(name + "_caption", x, y + 8, 110, caption)


def layer(name, sprite, x, y, w, h, manual=True):
    """A picture; manual ones are drawn by their dialog's own code, the others by the dialog's layout."""
    sprites = "<sprites><spt>{}</spt></sprites>".format(sprite) if sprite else ""
    return ("        <ctrl><name>{}</name><type>BackGround</type><pos x=\"{}\" y=\"{}\"/>{}<width>{}</width>"
            "<height>{}</height>{}</ctrl>\n").format(name, x, y, sprites, w, h,
                                                     "<manual_render>1</manual_render>" if manual else "")


def layout(name, controls):
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gui name=\"{}\">\n"
            "    <Resources>Data/Gui/Notepad/notepad.res</Resources>\n    <pos x=\"0\" y=\"0\"/>\n"
            "    <ctrls>\n{}    </ctrls>\n</gui>\n").format(name, "".join(controls))


def write_pictures():
    write_png(os.path.join(OUT, "notepad_panel.png"), PANEL_W, PANEL_H, panel)
    write_png(os.path.join(OUT, "task_paper.png"), PAGE_W, PAGE_H, task_paper)
    write_png(os.path.join(OUT, "object_page.png"), PAGE_W, PAGE_H, object_page)
    with open(os.path.join(GUI, "notepad.res"), "w") as f:
        f.write("; Pictures of the notepad and the closing message, with the main menu's buttons.\n")
        f.write("Include \"Data/Gui/Authorize/authorize.res\"\n")
        for name, w, h in [("notepad_panel", PANEL_W, PANEL_H), ("task_paper", PAGE_W, PAGE_H),
                           ("object_page", PAGE_W, PAGE_H)]:
            f.write('Texture tex_{0} {{ filename = "Data/Gui/Notepad/Pictures/{0}.png" }}\n'.format(name))
            f.write("Sprite spt_{0} {{ texture = tex_{0} rect = 0,0,{1},{2} }}\n".format(name, w, h))


def write_layouts():
    notepad = [layer("BgBackGround", "spt_notepad_panel", 0, 0, PANEL_W, PANEL_H),
               layer("MainBackGround", None, 20, 60, PAGE_W, PAGE_H),
               layer("Back_Task", "spt_task_paper", 20, 60, PAGE_W, PAGE_H),
               layer("Back_Object", "spt_object_page", 20, 60, PAGE_W, PAGE_H),
               button("button_book", 60, 12, "Book"),
               button("button_task", 245, 12, "Tasks"),
               button("button_object", 430, 12, "Objects"),
               button("button_prev", 30, 420, "Back"),
               button("button_ok", 245, 420, "Close", ident=1),
               button("button_next", 460, 420, "Next")]
    with open(os.path.join(GUI, "notepad_dialog.xml"), "w") as f:
        f.write(layout("notepad_dialog", notepad))
    # The closing message draws its pictures through its layout: the controller sets the picture.
    final = [layer("BgBackGround", "spt_notepad_panel", 0, 0, PANEL_W, PANEL_H, manual=False),
             layer("MainBackGround", "spt_object_page", 20, 60, PAGE_W, PAGE_H, manual=False),
             text("title", 0, 24, PANEL_W, "The end"),
             text("text", 0, 420, PANEL_W, "Thank you for playing")]
    with open(os.path.join(GUI, "final_dialog.xml"), "w") as f:
        f.write(layout("final_dialog", final))


def write_notepad():
    with open(os.path.join(NOTEPAD, "notepad.res"), "w") as f:
        f.write("; The pictures of the notepad's book pages and of the objects it collects.\n")
        for i in range(BOOK_PAGES):
            f.write('Texture tex_notepad_page{0} {{ filename = "Data/Scripts/Notepad/page{0}.png" }}\n'.format(i + 1))
            f.write("Sprite spt_notepad_page{0} {{ texture = tex_notepad_page{0} rect = 0,0,{1},{2} }}\n".format(
                i + 1, PAGE_W, PAGE_H))
        for parts in OBJECTS:
            for name, _ in parts:
                for kind in ("on", "off"):
                    f.write('Texture tex_{0}_{1} {{ filename = "Data/Scripts/Notepad/{0}_{1}.png" }}\n'.format(
                        name, kind))
                    f.write("Sprite spt_{0}_{1} {{ texture = tex_{0}_{1} rect = 0,0,{2},{2} }}\n".format(
                        name, kind, ICON))
    for i in range(BOOK_PAGES):
        write_png(os.path.join(NOTEPAD, "page{}.png".format(i + 1)), PAGE_W, PAGE_H, book_page(i + 1))
    for parts in OBJECTS:
        for name, colour in parts:
            write_png(os.path.join(NOTEPAD, name + "_on.png"), ICON, ICON, icon(colour))
            write_png(os.path.join(NOTEPAD, name + "_off.png"), ICON, ICON, icon(grey(colour)))
    pages = ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<pages>\n"
             "    <resources>Data/Scripts/Notepad/notepad.res</resources>\n"
             + "".join("    <page><name>spt_notepad_page{}</name></page>\n".format(i + 1) for i in range(BOOK_PAGES))
             + "</pages>\n")
    for folder in (NOTEPAD, NOTEPAD2):
        with open(os.path.join(folder, "pages.xml"), "w") as f:
            f.write(pages)
    with open(os.path.join(NOTEPAD, "task.xml"), "w") as f:
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<tasks>\n"
                "    <font>Data/Fonts/sans16.fnt</font>\n    <coord_x>60</coord_x>\n    <coord_y>80</coord_y>\n"
                "    <simbol_column>6</simbol_column>\n    <indent>24</indent>\n")
        for lines in TASKS:
            f.write("    <task>" + "".join("<text>{}</text>".format(line) for line in lines) + "</task>\n")
        f.write("</tasks>\n")
    with open(os.path.join(NOTEPAD, "object.xml"), "w") as f:
        f.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<objects>\n"
                "    <resources>Data/Scripts/Notepad/notepad.res</resources>\n")
        for parts in OBJECTS:
            f.write("    <object>\n")
            for i, (name, _) in enumerate(parts):
                f.write("        <subobject><name>{0}</name><sprite_visible>spt_{0}_on</sprite_visible>"
                        "<sprite_invisible>spt_{0}_off</sprite_invisible><x>{1}</x><y>{2}</y></subobject>\n".format(
                            name, 160 + 200 * i, 220))
            f.write("    </object>\n")
        f.write("</objects>\n")


if __name__ == "__main__":
    for folder in (OUT, NOTEPAD, NOTEPAD2):
        os.makedirs(folder, exist_ok=True)
    write_pictures()
    write_layouts()
    write_notepad()
