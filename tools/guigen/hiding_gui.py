#!/usr/bin/env python3
"""Writes the pictures of the adventure layer (data/Data/Gui/Hiding/Pictures): flat panels and button
faces with a border and the crucible's plate and pot, made here from nothing but zlib; and the layouts of the layer's dialogs: the level
end window, the end of a location's window, the prompt, the achievement pop-up, the title card of a game, the in-game menu and the close-up of
a picked object, and the in-game menu's quit question (the main menu's, added to "main.xml"); the mark a wrong use of an item leaves on the scene; the frame-rate text of the play
screen and the check button of the puzzles that wait for it (added to "main.xml"); and the pause and player
buttons of the right menu (added to "right_menu.xml"); the difficulty offer and the custom difficulty, the main
menu's own layouts, which the settings open in a room too (added to "main.xml"). tools/guigen/play_screen_gui.py places and dresses the buttons."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

HIDING = os.path.join(os.path.dirname(__file__), "..", "..", "data", "Data", "Gui", "Hiding")
OUT = os.path.join(HIDING, "Pictures")

BUTTON_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")


def text(name, x, y, width, default="", align=0, height=20):
    shown = "<default_text>{}</default_text>".format(default) if default else ""
    return ("        <ctrl><name>{}</name><type>Text</type><pos x=\"{}\" y=\"{}\"/><width>{}</width>"
            "<height>{}</height><font_name>fnt_main</font_name><align>{}</align>{}</ctrl>\n").format(
                name, x, y, width, height, align, shown)


def button(name, x, y, ident=None, visible=True):
    return ("        <ctrl><name>{}</name>{}<type>Button</type><pos x=\"{}\" y=\"{}\"/>{}<width>40</width>"
            "<height>40</height>{}</ctrl>\n").format(
                name, "<id>{}</id>".format(ident) if ident else "", x, y, BUTTON_SPRITES,
                "" if visible else "<visible>0</visible>")


def layout(name, panel, controls, size):
    # The panel takes the dialog's size: a widget without a size draws nothing.
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gui name=\"{}\">\n"
            "    <Resources>Data/Gui/Hiding/hiding.res</Resources>\n    <pos x=\"0\" y=\"0\"/>\n    <ctrls>\n"
            "        <ctrl><name>panel</name><type>BackGround</type><pos x=\"0\" y=\"0\"/><sprites><spt>{}</spt>"
            "</sprites><width>{}</width><height>{}</height></ctrl>\n{}    </ctrls>\n</gui>\n").format(
                name, panel, size[0], size[1], "".join(controls))


def write_layouts():
    # The level end window (400 by 300): the level's results and the buttons to go on or play again.
    rows = []
    for i, (caption, value) in enumerate([("Score", "scores"), ("Time bonus", "bonus"), ("Total", "game_score"),
                                          ("Rank", "rank"), ("Time", "time_btn_int")]):
        rows.append(text(value + "_caption", 40, 70 + 32 * i, 160, caption))
        rows.append(text(value, 200, 70 + 32 * i, 160, "0", align=1))
    level_end = layout("level_end_dialog", "spt_dialog_back", [
        text("title", 0, 24, 400, "Level complete", align=2),
        *rows,
        button("button_ok", 180, 240, ident=1),
        text("button_ok_caption", 120, 220, 160, "Continue", align=2),
        button("button_replay", 340, 240, visible=False),
        button("button_bonus", 20, 240, visible=False),
    ], (400, 300))
    # The end of a location (the same 400 by 300 window, opened over the map once every room of the location
    # is done): the player's score and rank and the time played in the location (the progress counts it
    # afresh in each location), which the map's dialog gives it; no time bonus, which belongs to one level.
    location_rows = []
    for i, (caption, value) in enumerate([("Score", "scores"), ("Rank", "rank"), ("Time played", "time_btn_int")]):
        location_rows.append(text(value + "_caption", 40, 86 + 40 * i, 160, caption))
        location_rows.append(text(value, 200, 86 + 40 * i, 160, "0", align=1))
    location_end = layout("location_end_dialog", "spt_dialog_back", [
        text("title", 0, 24, 400, "Location complete", align=2),
        *location_rows,
        button("button_ok", 180, 240, ident=1),
        text("button_ok_caption", 120, 220, 160, "Continue", align=2),
    ], (400, 300))
    # The mini-games mode's level end: the same window with a cancel button where the adventure's hidden
    # replay stands, which closes it and keeps the ended level.
    at = level_end.rindex("    </ctrls>")
    mode_level_end = level_end[:at] + button("button_cancel", 340, 240, ident=2) + level_end[at:]
    base = os.path.join(HIDING, "..", "Base")
    os.makedirs(base, exist_ok=True)
    with open(os.path.join(base, "mode_level_end.xml"), "w") as f:
        f.write(mode_level_end)
    # The prompt (500 by 140): a caption, a text and the button that closes it.
    promt = layout("promt_dialog", "spt_promt_back", [
        text("caption_text", 0, 16, 500, align=2),
        text("desc_text", 24, 48, 452, align=0, height=48),
        button("button_ok", 230, 94, ident=1),
    ], (500, 140))
    # The achievement pop-up (320 by 80), a template cloned for every award; the description wraps onto a
    # second line within the pop-up.
    achiev = layout("achiev_dialog", "spt_popup_back", [
        # The icon place shows the medal's own icon, which replaces the place's picture when the pop-up
        # opens (a widget made without a picture would draw none).
        "        <ctrl><name>icon</name><type>BackGround</type><pos x=\"12\" y=\"12\"/>"
        "<sprites><spt>spt_popup_icon_place</spt></sprites><width>56</width><height>56</height></ctrl>\n",
        text("rich_text_name", 80, 8, 228),
        "        <ctrl><name>rich_text_desc</name><type>RichText</type><pos x=\"80\" y=\"30\"/><width>228</width>"
        "<height>44</height><font_name>fnt_main</font_name></ctrl>\n",
        text("rich_text_extra", 80, 56, 228),
    ], (320, 80))
    # The title card of a game (500 by 140): the game's title and text over an empty backdrop widget, and
    # the button that closes it.
    title_card = layout("title_game_dialog", "spt_promt_back", [
        "        <ctrl><name>BgBackGround</name><type>BackGround</type><pos x=\"0\" y=\"0\"/></ctrl>\n",
        text("title", 0, 16, 500, align=2),
        text("text", 24, 48, 452, align=2, height=48),
        button("button_close", 230, 94),
    ], (500, 140))
    # The in-game menu (400 by 300), opened by the right menu's "ButtonMenu" or Escape: back to the room,
    # the settings, back to the main menu with the game saved, or quitting the game (after its question).
    in_game_menu = layout("menu_dialog", "spt_dialog_back", [
        text("title", 0, 24, 400, "Menu", align=2),
        text("button_exit_caption", 40, 76, 160, "Quit", align=2),
        button("button_exit", 100, 100),
        text("button_settings_caption", 200, 76, 160, "Settings", align=2),
        button("button_settings", 260, 100),
        text("button_resume_caption", 40, 176, 160, "Resume", align=2),
        button("button_resume", 100, 200),
        text("button_menu_caption", 200, 176, 160, "Main menu", align=2),
        button("button_menu", 260, 200),
    ], (400, 300))
    # The close-up of a picked object (400 by 300): a backdrop the picture is centred on, the picture
    # itself (a click on it closes the close-up), the object's title above and its text below.
    close_up = layout("get_object_dialog", "spt_dialog_back", [
        "        <ctrl><name>MainBackGround</name><type>BackGround</type><pos x=\"0\" y=\"40\"/><width>400</width>"
        "<height>200</height></ctrl>\n",
        "        <ctrl><name>MainImage</name><type>BackGround</type><pos x=\"150\" y=\"90\"/><width>100</width>"
        "<height>100</height></ctrl>\n",
        text("title_desc", 0, 16, 400, align=2),
        text("text_desc", 24, 250, 352, align=2, height=40),
    ], (400, 300))
    for file_name, content in (("level_end_dialog.xml", level_end), ("location_end_dialog.xml", location_end),
                               ("promt_dialog.xml", promt),
                               ("achiev_dialog.xml", achiev), ("title_game_dialog.xml", title_card),
                               ("menu_dialog.xml", in_game_menu), ("get_object_dialog.xml", close_up)):
        with open(os.path.join(HIDING, file_name), "w") as f:
            f.write(content)


def framed(fill, border, width, height, edge=2):
    def pixel(x, y):
        on_edge = x < edge or y < edge or x >= width - edge or y >= height - edge
        return border if on_edge else fill
    return pixel


def crucible_plate(x, y):
    # The plate the crucible rests on, under the right-hand menu's crucible button: a ring round a dark disc.
    d = math.hypot(x - 23.5, y - 23.5)
    if d > 23.5:
        return (0, 0, 0, 0)
    return (200, 110, 40, 255) if d >= 19.5 else (50, 35, 28, 220)


def crucible_pot(size):
    # A clay pot seen from the side: a glowing melt on top, a rim, a bowl narrowing to its foot.
    def pixel(x, y):
        u, v = (x + 0.5) / size - 0.5, (y + 0.5) / size
        if v < 0.18:
            return (255, 180, 40, 255) if abs(u) < 0.40 else (0, 0, 0, 0)
        if v < 0.30:
            return (210, 120, 60, 255) if abs(u) < 0.48 else (0, 0, 0, 0)
        width = 0.42 - 0.22 * (v - 0.30) / 0.70
        if abs(u) >= width:
            return (0, 0, 0, 0)
        return (160, 75, 35, 255) if abs(u) < width - 0.06 else (90, 40, 20, 255)
    return pixel


def wrong_click(x, y):
    # A red cross in a ring, drawn where an item was used on the wrong place.
    d = math.hypot(x - 15.5, y - 15.5)
    if 13 <= d <= 15.5:
        return (220, 40, 30, 255)
    if d < 13 and (abs(x - y) <= 1 or abs(x + y - 31) <= 1):
        return (220, 40, 30, 255)
    return (0, 0, 0, 0)


def add_fps_widget():
    """The frame-rate text of the debug keys (Alt+F with cheats on): the shell fills it and draws it itself
    over the play screen, so the layout leaves its drawing to the shell (manual_render)."""
    path = os.path.join(HIDING, "main.xml")
    with open(path) as f:
        text = f.read()
    if "<name>fps</name>" in text:
        return
    line = ("        <ctrl><name>fps</name><type>Text</type><pos x=\"8\" y=\"4\"/><width>160</width>"
            "<height>20</height><font_name>fnt_main</font_name><align>0</align>"
            "<manual_render>1</manual_render></ctrl>\n")
    at = text.index("    </ctrls>")
    with open(path, "w") as f:
        f.write(text[:at] + line + text[at:])


def add_once(path, name, line):
    """Adds the widget's line before the end of the layout's controls unless a widget of that name is there."""
    with open(path) as f:
        text = f.read()
    if "<name>{}</name>".format(name) in text:
        return
    at = text.index("    </ctrls>")
    with open(path, "w") as f:
        f.write(text[:at] + line + text[at:])


def add_play_buttons():
    # The check button of a puzzle that is judged only when asked: hidden until such a puzzle places and
    # shows it.
    add_once(os.path.join(HIDING, "main.xml"), "template_btn",
             "        <ctrl><name>template_btn</name><type>Button</type><pos x=\"0\" y=\"0\"/>{}<width>40</width>"
             "<height>40</height><visible>0</visible></ctrl>\n".format(BUTTON_SPRITES))
    # The pause button holds the room; a check box, so that its checked look shows the room held.
    add_once(os.path.join(HIDING, "right_menu.xml"), "ButtonPause",
             "        <ctrl><name>ButtonPause</name><type>CheckBox</type><unique_name>pause</unique_name>"
             "<pos x=\"0\" y=\"0\"/>{}<width>40</width><height>40</height></ctrl>\n".format(BUTTON_SPRITES))
    # The player buttons, one per player of a location with two: check boxes of one group, so that the checked
    # one shows who plays. The controller shows them only where both players play.
    for n in (1, 2):
        add_once(os.path.join(HIDING, "right_menu.xml"), "ButtonPlayer{}".format(n),
                 "        <ctrl><name>ButtonPlayer{0}</name><type>CheckBox</type><unique_name>player{0}</unique_name>"
                 "<pos x=\"0\" y=\"0\"/>{1}<width>40</width><height>40</height><mutex>1</mutex>"
                 "<visible>0</visible></ctrl>\n".format(n, BUTTON_SPRITES))


def add_jigsaw_options():
    # The jigsaw's three options (the picture faint under the board, its small copy, the pieces' outlines):
    # check boxes hidden until a jigsaw shows them ticked.
    for name in ("Image", "Picture", "Cells"):
        add_once(os.path.join(HIDING, "main.xml"), name,
                 "        <ctrl><name>{0}</name><type>CheckBox</type><unique_name>jigsaw_{1}</unique_name>"
                 "<pos x=\"0\" y=\"0\"/>{2}<width>40</width><height>40</height><visible>0</visible></ctrl>\n".format(
                     name, name.lower(), BUTTON_SPRITES))


def add_difficulty_dialogs():
    # The settings' "Change" opens the difficulty offer in a room as in the main menu, and the offer's
    # "Custom..." the custom difficulty: the play screen shares the main menu's two layouts (the offer's Back
    # closes it with cancel). Added after the
    # settings dialog, so that of the dialogs drawn over the play screen they come last, over the settings.
    main = os.path.join(HIDING, "main.xml")
    add_once(main, "offer_dialog",
             "        <ctrl><name>offer_dialog</name><type>Dialog</type><pos x=\"312\" y=\"264\"/><width>400</width>"
             "<height>240</height><visible>0</visible><enable>0</enable><cancel_id>2</cancel_id>"
             "<ext_path>Data/Gui/Authorize/offer_dialog.xml</ext_path></ctrl>\n")
    add_once(main, "CustomDifficlutyDialog",
             "        <ctrl><name>CustomDifficlutyDialog</name><class_name>CCustomDifficultyDialog</class_name>"
             "<type>Dialog</type><pos x=\"312\" y=\"264\"/><width>400</width><height>240</height>"
             "<visible>0</visible><enable>0</enable><ok_id>1</ok_id><cancel_id>2</cancel_id>"
             "<ext_path>Data/Gui/Authorize/custom_difficulty_dialog.xml</ext_path></ctrl>\n")

def add_exit_dialog():
    # The in-game menu's Quit asks first, with the main menu's question: the play screen shares its layout.
    # Hidden and disabled until opened: the menu opens it only while it is not already open.
    add_once(os.path.join(HIDING, "main.xml"), "exit_dialog",
             "        <ctrl><name>exit_dialog</name><type>Dialog</type><pos x=\"312\" y=\"264\"/><width>400</width>"
             "<height>240</height><visible>0</visible><enable>0</enable><ok_id>1</ok_id><cancel_id>2</cancel_id>"
             "<ext_path>Data/Gui/Authorize/exit_dialog.xml</ext_path></ctrl>\n")


def use_promt_back():
    """The 500 by 140 panel's sprite takes its own picture (once)."""
    path = os.path.join(OUT, "..", "hiding.res")
    with open(path) as f:
        text = f.read()
    texture = 'Texture tex_promt_back { filename = "Data/Gui/Hiding/Pictures/promt_back.png" }\n'
    if texture not in text:
        at = text.index("\n", text.index("Texture tex_dialog_back ")) + 1
        text = text[:at] + texture + text[at:]
    text = text.replace("Sprite spt_promt_back { texture = tex_dialog_back rect = 0,0,500,140 }",
                        "Sprite spt_promt_back { texture = tex_promt_back rect = 0,0,500,140 }")
    with open(path, "w") as f:
        f.write(text)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "toolbar_back.png"), 640, 96, framed((40, 30, 24, 220), (170, 140, 90, 255), 640, 96, 3))
    write_png(os.path.join(OUT, "menu_back.png"), 96, 192, framed((40, 30, 24, 220), (170, 140, 90, 255), 96, 192, 3))
    # Button faces side by side: normal, hover, pressed, hover-pressed, disabled.
    faces = [(90, 70, 50, 255), (130, 100, 60, 255), (190, 150, 80, 255), (210, 170, 90, 255), (70, 70, 70, 255)]

    def buttons(x, y):
        face = faces[x // 40]
        lx = x % 40
        if lx < 2 or y < 2 or lx >= 38 or y >= 38:
            return (230, 210, 160, 255)
        return face
    write_png(os.path.join(OUT, "buttons.png"), 200, 40, buttons)
    write_png(os.path.join(OUT, "slot.png"), 56, 56, framed((255, 240, 200, 60), (255, 240, 200, 160), 56, 56))
    # The dialogs' panels, each picture the size of its sprite so that every edge of its frame shows: the
    # 400 by 300 one and the 500 by 140 one of the title card and the prompts. Opaque: a card's text is read
    # on the card alone, also over the bright location map, whose spots and labels would show through.
    write_png(os.path.join(OUT, "dialog_back.png"), 400, 300,
              framed((40, 30, 24, 255), (170, 140, 90, 255), 400, 300, 3))
    write_png(os.path.join(OUT, "promt_back.png"), 500, 140,
              framed((40, 30, 24, 255), (170, 140, 90, 255), 500, 140, 3))
    use_promt_back()
    # The achievement pop-up's panel, opaque too: its name and description are read over the scene.
    write_png(os.path.join(OUT, "popup_back.png"), 320, 80, framed((30, 40, 60, 255), (150, 180, 220, 255), 320, 80, 3))
    write_png(os.path.join(OUT, "crucible_plate.png"), 48, 48, crucible_plate)
    write_png(os.path.join(OUT, "crucible_front.png"), 24, 24, crucible_pot(24))
    write_png(os.path.join(OUT, "crucible_drag.png"), 40, 40, crucible_pot(40))
    write_png(os.path.join(OUT, "wrong_click.png"), 32, 32, wrong_click)
    write_layouts()
    add_fps_widget()
    add_play_buttons()
    add_jigsaw_options()
    add_difficulty_dialogs()
    add_exit_dialog()


if __name__ == "__main__":
    main()
