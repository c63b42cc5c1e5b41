#!/usr/bin/env python3
"""The mini-game windows' skip button and its question, added to the demo's data: the button's pictures
(two arrows pointing right, in its five looks), the bar that fills while it charges, the button on the play
screen with its place in every window's frame, the question "Skip this puzzle?" with its two answers, and
the game parameters that charge the button within a few seconds and ask before skipping.

Run from the repository root; it changes only what it has not added yet."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import add_ctrls_once  # noqa: E402

DATA = os.path.join("data", "Data")
HIDING = os.path.join(DATA, "Gui", "Hiding")
PICTURES = os.path.join(HIDING, "Pictures")
SIZE = 40
# The skip button sits inside each window frame's top left corner (the close button is in the right one).
SKIP_DELTA = (8, 8)

# The button's five looks: normal, pointer over, pressed, pressed with the pointer over, disabled.
LOOKS = [((52, 86, 60), (236, 236, 210)), ((70, 120, 82), (255, 255, 230)), ((34, 60, 40), (210, 210, 190)),
         ((44, 98, 56), (255, 255, 230)), ((70, 70, 70), (140, 140, 140))]


def skip_button(x, y):
    look, x = divmod(x, SIZE)
    ground, arrow = LOOKS[look]
    if x < 2 or y < 2 or x >= SIZE - 2 or y >= SIZE - 2:
        return (20, 24, 20, 255)
    # Two arrow heads pointing right: "go past this".
    for left in (9, 20):
        dx = x - left
        if 0 <= dx <= 11 and abs(y - 20) <= 11 - dx:
            return arrow + (255,)
    return ground + (255,)


def skip_charge(x, y):
    # Left half: the frame drawn over the button's edge; right half: the bar that fills the button while it
    # charges (drawn narrowed to the charge), see-through enough to show the button under it.
    if x < SIZE:
        edge = x < 2 or y < 2 or x >= SIZE - 2 or y >= SIZE - 2
        return (230, 190, 60, 255) if edge else (0, 0, 0, 0)
    return (230, 190, 60, 120)


SPRITES = "<sprites><spt>spt_skip_btn_normal</spt><spt>spt_skip_btn_hover</spt><spt>spt_skip_btn_pressed</spt>" \
          "<spt>spt_skip_btn_hover_pressed</spt><spt>spt_skip_btn_disabled</spt></sprites>"
ANSWER_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")
PLAY_SCREEN_CTRLS = [
    ('<ctrl><name>SkipMiniWindowBtn</name><type>Button</type><unique_name>skip_mini_window</unique_name>'
     '<pos x="0" y="0"/>' + SPRITES + '<width>40</width><height>40</height><visible>0</visible>'
     '<enable>0</enable></ctrl>'),
    ('<ctrl><name>skip_minigame_confirm_dialog</name><class_name>CXDialog</class_name><type>Dialog</type>'
     '<pos x="262" y="300"/><width>500</width><height>140</height><visible>0</visible><ok_id>1</ok_id>'
     '<cancel_id>2</cancel_id><ext_path>Data/Gui/Hiding/skip_confirm_dialog.xml</ext_path></ctrl>'),
]
CONFIRM_DIALOG = """<?xml version="1.0" encoding="utf-8"?>
<gui name="skip_minigame_confirm_dialog">
    <Resources>Data/Gui/Hiding/hiding.res</Resources>
    <pos x="0" y="0"/>
    <ctrls>
        <ctrl><name>panel</name><type>BackGround</type><pos x="0" y="0"/><sprites><spt>spt_promt_back</spt></sprites><width>500</width><height>140</height></ctrl>
        <ctrl><name>caption_text</name><type>Text</type><pos x="0" y="16"/><width>500</width><height>20</height><font_name>fnt_main</font_name><align>2</align><default_text>Skip this puzzle?</default_text></ctrl>
        <ctrl><name>desc_text</name><type>Text</type><pos x="0" y="48"/><width>500</width><height>20</height><font_name>fnt_main</font_name><align>2</align><default_text>It is solved for you.</default_text></ctrl>
        <ctrl><name>button_ok</name><id>1</id><type>Button</type><pos x="140" y="88"/>{skip}<width>40</width><height>40</height></ctrl>
        <ctrl><name>ok_text</name><type>Text</type><pos x="188" y="98"/><width>60</width><height>20</height><font_name>fnt_main</font_name><default_text>Skip</default_text></ctrl>
        <ctrl><name>button_cancel</name><id>2</id><type>Button</type><pos x="290" y="88"/>{back}<width>40</width><height>40</height></ctrl>
        <ctrl><name>cancel_text</name><type>Text</type><pos x="338" y="98"/><width>60</width><height>20</height><font_name>fnt_main</font_name><default_text>Back</default_text></ctrl>
    </ctrls>
</gui>
"""
HIDING_RES_LINES = [
    'Texture tex_skip_button { filename = "Data/Gui/Hiding/Pictures/skip_button.png" }',
    'Sprite spt_skip_btn_normal { texture = tex_skip_button rect = 0,0,40,40 }',
    'Sprite spt_skip_btn_hover { texture = tex_skip_button rect = 40,0,40,40 }',
    'Sprite spt_skip_btn_pressed { texture = tex_skip_button rect = 80,0,40,40 }',
    'Sprite spt_skip_btn_hover_pressed { texture = tex_skip_button rect = 120,0,40,40 }',
    'Sprite spt_skip_btn_disabled { texture = tex_skip_button rect = 160,0,40,40 }',
]
MAIN_RES_LINES = [
    "; The mini-game window's skip button while it charges: its frame and the bar that fills it.",
    'Texture tex_skip_charge { filename = "Data/Gui/Hiding/Pictures/skip_charge.png" }',
    'Sprite spt_back_skip_btn { texture = tex_skip_charge rect = 0,0,40,40 }',
    'Sprite spt_line_skip_btn { texture = tex_skip_charge rect = 40,0,40,40 }',
]
# The button charges one second after a window opens, full after one more; the play screen's close and
# skip buttons both show. The parameters are read in their order, so each goes before the first of those
# named that the file holds.
GAME_PARAMS = [("<wait_time_skip_line>1</wait_time_skip_line>", ("<finding_with_lantern_alpha>",)),
               ("<procent_line_int>100</procent_line_int>", ("<finding_with_lantern_alpha>",)),
               ("<inventory_type>1</inventory_type>",
                ("<inventory_xcount_elements_shift ", "<match3_elements_objects_inventory ", "<scroll_int_coeff>"))]


def append_lines(path, lines):
    with open(path) as f:
        text = f.read()
    missing = [line for line in lines if line not in text]
    if not missing:
        return
    if not text.endswith("\n"):
        text += "\n"
    with open(path, "w") as f:
        f.write(text + "\n".join(missing) + "\n")


def add_play_screen_widgets():
    add_ctrls_once(os.path.join(HIDING, "main.xml"), PLAY_SCREEN_CTRLS)
    with open(os.path.join(HIDING, "skip_confirm_dialog.xml"), "w") as f:
        f.write(CONFIRM_DIALOG.format(skip=SPRITES, back=ANSWER_SPRITES))


def place_skip_buttons():
    # Every window of the demo's location that places its close button places its skip button too.
    path = os.path.join(DATA, "Maps", "Demo", "main.xml")
    with open(path) as f:
        text = f.read()
    delta = "<button_skip_delta><x>{}</x><y>{}</y></button_skip_delta>".format(*SKIP_DELTA)
    text = re.sub(r"(</button_delta>)(</sub_game_block>)", r"\1" + delta + r"\2", text)
    with open(path, "w") as f:
        f.write(text)


def add_game_params():
    path = os.path.join(DATA, "Game_Param.xml")
    with open(path) as f:
        text = f.read()
    for line, before in GAME_PARAMS:
        tag = re.match(r"<(\w+)>", line).group(1)
        if "<{}>".format(tag) in text:
            continue
        at = min(text.index("    " + b) for b in before if "    " + b in text)
        text = text[:at] + "    " + line + "\n" + text[at:]
    with open(path, "w") as f:
        f.write(text)


def main():
    write_png(os.path.join(PICTURES, "skip_button.png"), 5 * SIZE, SIZE, skip_button)
    write_png(os.path.join(PICTURES, "skip_charge.png"), 2 * SIZE, SIZE, skip_charge)
    append_lines(os.path.join(HIDING, "hiding.res"), HIDING_RES_LINES)
    append_lines(os.path.join(DATA, "main.res"), MAIN_RES_LINES)
    add_play_screen_widgets()
    place_skip_buttons()
    add_game_params()


if __name__ == "__main__":
    main()
