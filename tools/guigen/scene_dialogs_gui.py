#!/usr/bin/env python3
"""Writes the talking windows of the adventure layer and what they show: the conversation window's layout
with the keeper's conversation (its pictures and resource script), the object balloon's layout, picture and
the note's balloon file, the tutorial balloon's layout, the tutorial card's layout, picture and the cards file
with the arrow by which the hidden-object card points at the search list, and the global object window's
layout with the golden feather set that it celebrates. Pictures are made here from nothing but zlib.

Run from the project root: tools/guigen/scene_dialogs_gui.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
HIDING = os.path.join(DATA, "Gui", "Hiding")
DIALOGS = os.path.join(DATA, "Scripts", "Dialogs")

BUTTON_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")
HEAD = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"


def text(name, x, y, width, height=20, align=0, default="", kind="Text"):
    # kind "RichText" wraps a long text over the lines its height holds.
    shown = "<default_text>{}</default_text>".format(default) if default else ""
    return ("        <ctrl><name>{}</name><type>{}</type><pos x=\"{}\" y=\"{}\"/><width>{}</width>"
            "<height>{}</height><font_name>fnt_main</font_name><align>{}</align>{}</ctrl>\n").format(
                name, kind, x, y, width, height, align, shown)


def button(name, x, y, ident=None, visible=True):
    return ("        <ctrl><name>{}</name>{}<type>Button</type><pos x=\"{}\" y=\"{}\"/>{}<width>40</width>"
            "<height>40</height>{}</ctrl>\n").format(
                name, "<id>{}</id>".format(ident) if ident else "", x, y, BUTTON_SPRITES,
                "" if visible else "<visible>0</visible>")


def background(name, x, y, sprite="", size=None, manual=False):
    return ("        <ctrl><name>{}</name><type>BackGround</type><pos x=\"{}\" y=\"{}\"/>{}{}{}</ctrl>\n").format(
        name, x, y, "<sprites><spt>{}</spt></sprites>".format(sprite) if sprite else "",
        "<width>{}</width><height>{}</height>".format(*size) if size else "",
        "<manual_render>1</manual_render>" if manual else "")


def layout(name, controls):
    return (HEAD + "<gui name=\"{}\">\n    <Resources>Data/Gui/Hiding/hiding.res</Resources>\n"
            "    <pos x=\"0\" y=\"0\"/>\n    <ctrls>\n{}    </ctrls>\n</gui>\n").format(name, "".join(controls))


def framed(fill, border, width, height, edge=3):
    def pixel(x, y):
        on_edge = x < edge or y < edge or x >= width - edge or y >= height - edge
        return border if on_edge else fill
    return pixel


def portrait(x, y):
    """The keeper's portrait for the conversation, 200 by 260: head and shoulders on a warm ground."""
    if (x - 100) ** 2 + (y - 90) ** 2 <= 60 ** 2:
        if (x - 78) ** 2 + (y - 80) ** 2 <= 49 or (x - 122) ** 2 + (y - 80) ** 2 <= 49:
            return (30, 30, 40, 255)
        if 120 <= y <= 124 and abs(x - 100) <= 22:
            return (150, 60, 50, 255)
        return (235, 200, 165, 255)
    if y >= 160 and abs(x - 100) <= 40 + (y - 160) * 0.6:
        return (50, 110, 70, 255)
    return (0, 0, 0, 0)


def talk_back(x, y):
    """The conversation's backdrop, 1024 by 768: a dim attic wall over a darker floor."""
    if y >= 560:
        return (40, 32, 26, 255)
    return (70, 56, 44, 255) if (x // 64) % 2 == 0 else (64, 50, 40, 255)


def write_pictures():
    pictures = os.path.join(HIDING, "Pictures")
    os.makedirs(pictures, exist_ok=True)
    write_png(os.path.join(pictures, "balloon_back.png"), 300, 100,
              framed((250, 245, 220, 240), (120, 100, 70, 255), 300, 100))
    # The tutorial card's panel is opaque: the room's picture under it would show through its words.
    write_png(os.path.join(pictures, "tutorial_back.png"), 300, 160,
              framed((30, 50, 70, 255), (150, 190, 220, 255), 300, 160))
    write_png(os.path.join(pictures, "found_back.png"), 320, 150,
              framed((60, 45, 20, 240), (240, 200, 80, 255), 320, 150))
    talk = os.path.join(DIALOGS, "Pictures")
    os.makedirs(talk, exist_ok=True)
    write_png(os.path.join(talk, "keeper_portrait.png"), 200, 260, portrait)
    write_png(os.path.join(talk, "talk_back.png"), 1024, 768, talk_back)
    write_png(os.path.join(talk, "talk_panel.png"), 700, 120, framed((20, 16, 12, 220), (170, 140, 90, 255), 700, 120))


def write_layouts():
    # The conversation window covers the screen: the narrator's and the character's texts (placed by each
    # line) and the buttons that appear after the game's delay: OK ends the conversation, skip goes to the
    # next line.
    conversation = layout("conversation", [
        text("all_text", 180, 600, 660, height=40, align=2),
        text("pers_text", 180, 600, 660, height=40),
        button("button_ok", 940, 700, visible=False),
        button("button_skip_to_next", 880, 700, visible=False),
    ])
    # The object balloon (300 by 100): its background shows the balloon file's sprite; the text is placed
    # and sized by the file.
    balloon = layout("hint_obj_dialog", [
        background("MainBackGround", 0, 0, size=(300, 100)),
        text("text_desc", 16, 16, 268, height=68),
    ])
    # The tutorial balloon: the text, the switch that turns the tutorial off and its four buttons, which a
    # tutorial step places and shows as it needs them.
    tutorial_balloon = layout("hint_splash", [
        text("text_desc", 24, 24, 352, height=80),
        "        <ctrl><name>ch_kill_tutorial</name><type>CheckBox</type><pos x=\"24\" y=\"120\"/>{}"
        "<width>40</width><height>40</height><visible>0</visible></ctrl>\n".format(BUTTON_SPRITES),
    ] + [button(name, 0, 0, visible=False) for name in ("button_ok", "button_yes", "button_no", "button_skip")])
    # The tutorial card (300 by 160): a background for the card's own picture, the caption, the text and the
    # button that closes it.
    tutorial = layout("tutorial_splash", [
        background("panel", 0, 0, "spt_tutorial_back", (300, 160)),
        background("MainBackGround", 0, 0),
        text("text_caption", 0, 12, 300, align=2),
        text("text_desc", 16, 40, 268, height=60, kind="RichText"),
        button("button_ok", 250, 110, ident=1),
    ])
    # The global object window (320 by 150): the congratulation, the set's description, its picture and
    # the button that closes it.
    found = layout("find_global_obj_dialog", [
        background("panel", 0, 0, "spt_found_back", (320, 150)),
        text("rich_text_congratulation", 0, 12, 320, align=2),
        text("rich_text_desc", 90, 50, 220, height=40, kind="RichText"),
        background("Data_Spt", 30, 40, manual=True),
        button("button_ok", 140, 100, ident=1),
    ])
    for file_name, content in (("conversation.xml", conversation), ("hint_obj_dialog.xml", balloon),
                               ("hint_splash.xml", tutorial_balloon), ("tutorial_splash.xml", tutorial),
                               ("find_global_obj_dialog.xml", found)):
        with open(os.path.join(HIDING, file_name), "w") as f:
            f.write(content)


def image(sprite, x, y, layer=0, start=None):
    return ("<image><sprite>{}</sprite><draw_layer>{}</draw_layer><pos><x>{}</x><y>{}</y></pos>{}</image>").format(
        sprite, layer, x, y, "<start_time>{}</start_time>".format(start) if start is not None else "")


def line(speech, kind, seconds, pictures=""):
    return ("            <Conversation>{}<speech>{}</speech><align>{}</align><type>{}</type>"
            "<talk_pos><x>180</x><y>610</y></talk_pos><time>{}</time></Conversation>\n").format(
                pictures, speech, 2 if kind == 1 else 0, kind, seconds)


def write_conversation():
    os.makedirs(DIALOGS, exist_ok=True)
    with open(os.path.join(DIALOGS, "keeper.res"), "w") as f:
        f.write("; Pictures of the keeper's conversation.\n"
                "Texture tex_talk_back { filename = \"Data/Scripts/Dialogs/Pictures/talk_back.png\" }\n"
                "Texture tex_talk_panel { filename = \"Data/Scripts/Dialogs/Pictures/talk_panel.png\" }\n"
                "Texture tex_keeper_portrait { filename = \"Data/Scripts/Dialogs/Pictures/keeper_portrait.png\" }\n"
                "Sprite spt_talk_back { texture = tex_talk_back rect = 0,0,1024,768 }\n"
                "Sprite spt_talk_panel { texture = tex_talk_panel rect = 0,0,700,120 }\n"
                "Sprite spt_keeper_portrait { texture = tex_keeper_portrait rect = 0,0,200,260 }\n")
    portrait_line = image("spt_keeper_portrait", 80, 300, layer=1)
    # Two scenes: the keeper speaks twice (his portrait with each line), then the narrator closes. Both
    # buttons show after the game's delay; the lines also move on by their time.
    scenes = [
        [line("talk_keeper_hello", 0, 3, portrait_line), line("talk_keeper_lost", 0, 3, portrait_line)],
        [line("talk_keeper_luck", 1, 3)],
    ]
    write_talk("keeper_talk.xml", scenes)
    # The keeper's second talk, when he is clicked again: one scene of two longer lines, which a player may
    # cut short with the OK button.
    write_talk("keeper_again.xml", [[line("talk_keeper_again", 0, 5, portrait_line),
                                     line("talk_keeper_busy", 0, 5, portrait_line)]])


def write_talk(file_name, scenes):
    body = ""
    for lines in scenes:
        body += ("        <Dialog>\n          <Conversations size=\"{}\">\n{}          </Conversations>\n"
                 "        </Dialog>\n").format(len(lines), "".join(lines))
    with open(os.path.join(DIALOGS, file_name), "w") as f:
        f.write(HEAD + "<TPersDialogs>\n    <Resources>Data/Scripts/Dialogs/keeper.res</Resources>\n"
                "    <Click_to_continue>1</Click_to_continue>\n    <Show_button_dialog>3</Show_button_dialog>\n"
                "    <Dialogs size=\"{}\">\n{}    </Dialogs>\n"
                "    <Static_Images size=\"2\">{}{}</Static_Images>\n</TPersDialogs>\n".format(
                    len(scenes), body, image("spt_talk_back", 0, 0), image("spt_talk_panel", 162, 590, layer=2)))


def write_balloon():
    with open(os.path.join(DIALOGS, "balloon.res"), "w") as f:
        f.write("; The object balloon's background.\n"
                "Texture tex_balloon_back { filename = \"Data/Gui/Hiding/Pictures/balloon_back.png\" }\n"
                "Sprite spt_balloon_back { texture = tex_balloon_back rect = 0,0,300,100 }\n")
    # The note's balloon flies in from above the screen's top to under the note.
    with open(os.path.join(DIALOGS, "note_desc.xml"), "w") as f:
        f.write(HEAD + "<Desc>\n    <Resources>Data/Scripts/Dialogs/balloon.res</Resources>\n    <Dialog>\n"
                "        <Sprite_Back>spt_balloon_back</Sprite_Back>\n"
                "        <first_position><x>510</x><y>-120</y></first_position>\n        <view_position><x>510</x><y>120</y></view_position>\n"
                "        <interpolate_coeff>1.5</interpolate_coeff>\n        <time_view>3</time_view>\n"
                "        <text_position><x>20</x><y>20</y></text_position>\n        <width_text>260</width_text>\n"
                "        <height_text>60</height_text>\n"
                "        <list_text size=\"2\"><action>note_desc_reminder</action>"
                "<action>note_desc_shopping</action></list_text>\n    </Dialog>\n</Desc>\n")
    # What the chest says when the key is let go on it: the balloon flies down to above the chest.
    with open(os.path.join(DIALOGS, "chest_refusal.xml"), "w") as f:
        f.write(HEAD + "<Desc>\n    <Resources>Data/Scripts/Dialogs/balloon.res</Resources>\n    <Dialog>\n"
                "        <Sprite_Back>spt_balloon_back</Sprite_Back>\n"
                "        <first_position><x>200</x><y>-120</y></first_position>\n        <view_position><x>200</x><y>300</y></view_position>\n"
                "        <interpolate_coeff>1.5</interpolate_coeff>\n        <time_view>2</time_view>\n"
                "        <text_position><x>20</x><y>20</y></text_position>\n        <width_text>260</width_text>\n"
                "        <height_text>60</height_text>\n"
                "        <list_text size=\"1\"><action>chest_refuses_key</action></list_text>\n    </Dialog>\n</Desc>\n")


# The cards, each shown the first time a player plays its game: the hidden-object game (game type 0) and
# the match-3 board's classic play (1000 + the board's own type 0, apart from the games' numbers).
TUTORIAL_CARDS = [(0, "Hidden things", "Click each thing the list names.", "tutorial_list_arrow"),
                  (1000, "Match three", "Swap two neighbouring chips to make a line of three alike.", "")]
# The cards of inventory objects, each shown the first time a player takes the object from a match-3
# game's strip (the play screen's second card, beside the board's right edge): the bomb.
INVENTORY_CARDS = [("bomb", "The bomb", "Drop it on the board to blow up the chips around it.")]


def write_tutorial():
    path = os.path.join(DATA, "Scripts", "Game", "tutorial.xml")
    cards = "".join("        <tutorial>\n"
                    "            <game_type>{}</game_type>\n"
                    "            <text_caption>{}</text_caption>\n"
                    "            <text_description>{}</text_description>\n".format(number, caption, text) +
                    ("            <anim_name>{}</anim_name>\n".format(anim) if anim else "") +
                    "        </tutorial>\n" for number, caption, text, anim in TUTORIAL_CARDS)
    cards += "".join("        <tutorial>\n"
                     "            <inventory_obj>{}</inventory_obj>\n"
                     "            <text_caption>{}</text_caption>\n"
                     "            <text_description>{}</text_description>\n"
                     "        </tutorial>\n".format(name, caption, text)
                     for name, caption, text in INVENTORY_CARDS)
    count = len(TUTORIAL_CARDS) + len(INVENTORY_CARDS)
    with open(path, "w") as f:
        f.write(HEAD + "<Tutorial_Desc>\n    <Array size=\"{}\">\n".format(count) + cards +
                "    </Array>\n</Tutorial_Desc>\n")


# The hidden-object card's arrow: two frames of 24 x 48, a golden arrow pointing down, nudged down in the
# second, over the search list's left edge: left of the conversation window's lines (which open while the
# card shows) and right of the counters. The card draws its animation with the hot spot at the card's
# corner, so the hot spot is worked out from the card's place (the play screen's layout) and the list's
# (the toolbar's).
LIST_ARROW = (24, 48)
LIST_ARROW_TIP = (12, 47)
LIST_ARROW_AIM = (12, 2)  # from the list's corner: on its top edge, left of its first row


def list_arrow_strip(x, y):
    frame, fx = divmod(x, LIST_ARROW[0])
    fy = y - 4 * frame
    head = 30 <= fy <= 47 and abs(fx - 12) <= (47 - fy) * 0.6
    shaft = 4 <= fy < 30 and abs(fx - 12) <= 3
    if head or shaft:
        edge = abs(fx - 12) >= (47 - fy) * 0.6 - 1.5 if head else (abs(fx - 12) >= 2 or fy == 4)
        return (120, 70, 10, 255) if edge else (255, 205, 60, 255)
    return (0, 0, 0, 0)


def layout_corner(path, name):
    with open(path) as f:
        text = f.read()
    m = re.search(r"<name>{}</name>.*?<pos x=\"(-?\d+)\" y=\"(-?\d+)\"/>".format(name), text)
    return int(m.group(1)), int(m.group(2))


def write_list_arrow():
    card = layout_corner(os.path.join(HIDING, "main.xml"), "tutorial_splash")
    shown_list = layout_corner(os.path.join(HIDING, "toolbar.xml"), "list_game")
    tip = (shown_list[0] + LIST_ARROW_AIM[0], shown_list[1] + LIST_ARROW_AIM[1])
    hot = (card[0] + LIST_ARROW_TIP[0] - tip[0], card[1] + LIST_ARROW_TIP[1] - tip[1])
    w, h = LIST_ARROW
    write_png(os.path.join(DATA, "Sprites", "tutorial_list_arrow.png"), 2 * w, h, list_arrow_strip)
    animations = os.path.join(DATA, "Scripts", "Animations")
    with open(os.path.join(animations, "tutorial_list_arrow.res"), "w") as f:
        f.write("; The hidden-object tutorial card's arrow, drawn from the card's corner: its tip on the search "
                "list's top edge.\n"
                'Animation tutorial_list_arrow_part {{ texture = "Data/Sprites/tutorial_list_arrow.png" '
                "rect = 0,0,{},{} frames = 2 fps = 3 mode = FORWARD, LOOP hotspot = {},{} }}\n".format(w, h, *hot))
    with open(os.path.join(animations, "tutorial_list_arrow.xml"), "w") as f:
        f.write(HEAD + "<Animation>\n    <Resource path=\"Data/Scripts/Animations/tutorial_list_arrow.res\">\n"
                "        <part><name>tutorial_list_arrow_part</name></part>\n    </Resource>\n</Animation>\n")
    path = os.path.join(animations, "Animations.xml")
    with open(path) as f:
        text = f.read()
    entry = ("    <Animation>\n        <name>tutorial_list_arrow</name>\n"
             "        <path>Data/Scripts/Animations/tutorial_list_arrow.xml</path>\n    </Animation>\n")
    if entry not in text:
        at = text.index("</Animations>")
        text = text[:at] + entry + text[at:]
    with open(path, "w") as f:
        f.write(text)


def write_global_object():
    objects = os.path.join(DATA, "Scripts", "Objects")
    sets = os.path.join(objects, "GlobalObjects")
    os.makedirs(sets, exist_ok=True)
    with open(os.path.join(objects, "global_objects.xml"), "w") as f:
        f.write("<Objects>\n    <Object>Data/Scripts/Objects/GlobalObjects/golden_feather.xml</Object>\n</Objects>\n")
    with open(os.path.join(sets, "golden_feather.xml"), "w") as f:
        f.write(HEAD + "<global_object>\n    <name>golden_feather</name>\n"
                "    <name_desc>Golden feathers</name_desc>\n"
                "    <parts size=\"1\"><action>demo_feather</action></parts>\n"
                "    <sprite>spt_demo_feather</sprite>\n"
                "    <desc>The golden feather set is complete!</desc>\n"
                "    <scores>100</scores>\n</global_object>\n")


def main():
    write_pictures()
    write_layouts()
    write_conversation()
    write_balloon()
    write_tutorial()
    write_list_arrow()
    write_global_object()


if __name__ == "__main__":
    main()
