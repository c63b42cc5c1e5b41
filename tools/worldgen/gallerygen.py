#!/usr/bin/env python3
"""Writes the demo's gallery into "data/Data/Maps/Demo/Gallery": two location views of one place
(sub-location 64, a small spot on the location map) and a search on the same scene.

The gallery is the hall's picture seen as a place to walk through, twice the screen's width, with the
hall's arrows that scroll the view to its other half and back: a door in its first half opens with a
click, and an arch stands beyond the first screen width. A click on the open door or on the arch leads to
the gallery's far end, the sub-location's second view of the same scene, whose arch leads into the
sub-location's last game: a hidden-object game on that scene asking for the vase at the far end, which wins
the gallery (a sub-location of views alone would never count as finished, and the location map passes on
while a started sub-location is unfinished); its arch leads out into the hall. While a way to the far end is open and in view, the play screen's "ShowMoveLocation" button is
enabled, and its click shows an arrow at each open way.

The three games share one tutorial script, so its place carries from view to view: the door's opening adds
the notepad's third book page, and a moment after that first page of the player's own the balloon asks the
player to go through; once through, at the far end, it points at the arch, and once through the arch, in the
search, at the vase. Each balloon goes when the game it asks for is played (or the vase found). The same run adds that button to the play
screen's layout when the layout lacks it, and gives the hint arrows their life and fade in the game
parameters.

The shared files are edited additively: the sub-location goes first in "main.xml", its spot into the two
map files and its objects into the location's object list; a new run replaces or keeps what an earlier
run added. The places below are what the e2e run clicks: keep tests/scenes/gallery_e2e_test.cpp in step.

Run from the project root: tools/worldgen/gallerygen.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from hallgen import OBJECT, state  # noqa: E402
from demo_files import read, write  # noqa: E402
from room_builder import build, game, put_texts, scene_layout, scene_row, subgame  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Gallery")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Gallery"

SUB_LOCATION = 64
CAPTION = "The gallery"
SPOT = (860, 380)
WIDTH, HEIGHT = 2048, 768

# Where the objects stand (the corner of their pictures) and where the arrow to each way points from: the
# arrow's tip just above the middle of the opening, the arrow turned to point down (radians).
DOOR = (300, 330, 64, 150)
ARCH = (1500, 300, 96, 180)
# The hall's arrows that scroll the view to the other half and back, placed as in the hall.
SCROLL_ARROWS = [("demo_arrow_right", (960, 340, 48, 64)), ("demo_arrow_left", (1040, 340, 48, 64))]
POINT_DOWN = 1.5708
# The vase to find at the far end, which the sub-location's last game asks for.
VASE = (1700, 560, 40, 56)
# The door's opening puts the notepad's third book page ("iterate_notebook" counts pages from 1).
DOOR_PAGE = 3
# The tutorial balloon's panel (in the screen's top left corner, over the wall) and its texts.
BALLOON_AT = (40, 40)
BALLOON = (400, 64)
TEXTS = {
    "gallery_tut_door": "A new page in your notes! Go on in.",
    "gallery_tut_arch": "The arch leads on to the vase.",
    "gallery_tut_vase": "The vase is here: find it.",
}
# The play screen's buttons the balloons leave to the player.
BALLOON_ALLOWED = ("ShowMoveLocation", "ButtonGlobalMap", "MapLevelsBtn", "NotepadBtn", "NotepadBtnReading",
                   "ButtonMenu", "ButtonHint", "InventoryBtn", "SearchListBtn", "template_btn",
                   "CloseMiniWindowBtn", "SkipMiniWindowBtn")


def door(opened):
    """A door 64 by 150: planks in a frame, or the dark opening once it stands open."""
    def pixel(x, y):
        if x < 5 or x >= 59 or y < 5:
            return (70, 45, 25, 255)
        if opened:
            return (20, 16, 14, 255) if x > 12 else (120, 80, 45, 255)
        if (x - 50) ** 2 + (y - 80) ** 2 <= 16:
            return (220, 180, 60, 255)
        return (120, 80, 45, 255) if (x // 18) % 2 == 0 else (110, 72, 40, 255)
    return pixel


def arch(x, y):
    """A stone arch 96 by 180 round a dark way through."""
    dx, top = x - 47.5, 48.0
    outer = y >= top or dx * dx + (y - top) ** 2 <= 48 ** 2
    inner = x >= 14 and x < 82 and (y >= top or dx * dx + (y - top) ** 2 <= 34 ** 2) and y >= 14
    if inner:
        return (24, 22, 30, 255)
    if outer:
        return (150, 146, 138, 255) if (x // 12 + y // 12) % 2 == 0 else (132, 128, 120, 255)
    return (0, 0, 0, 0)




def vase(x, y):
    """A blue vase 40 by 56: a round body under a narrow neck."""
    if y < 14:
        return (40, 70, 160, 255) if 13 <= x < 27 else (0, 0, 0, 0)
    if (x - 19.5) ** 2 + (y - 35) ** 2 <= 19 ** 2:
        return (50, 90, 190, 255) if (x + y) % 9 else (90, 130, 220, 255)
    return (0, 0, 0, 0)


def arrow_at(place):
    """The arrow members of a state: its tip above the middle of the object's top edge."""
    x, y, w, _ = place
    return (("arrow_hint_pos", "<x>{}</x><y>{}</y>".format(x + w // 2, y - 10)),
            ("arrow_hint_rot", POINT_DOWN))


def objects():
    """The object descriptions by file name."""
    picture = "{}/Pictures/{}.png".format
    return {
        # Shut, a click opens it; open, it is a way to the far end, and a click on it goes through (its
        # last state opens the far end by itself). A way is no hint's target of its own: the hint shows
        # it by its arrow when the games it leads to still hold something to do.
        "gallery_door": OBJECT.format(
            name="gallery_door", name_desc="Door", type="gallery_door",
            states=state(picture(DATA_ROOT, "door_closed"), ("mode", "Click"), *arrow_at(DOOR),
                         ("iterate_notebook", DOOR_PAGE)) +
            state(picture(DATA_ROOT, "door_open"), ("mode", "Click"), ("no_hint", 1), *arrow_at(DOOR)) +
            state(picture(DATA_ROOT, "door_open"), ("mode", "AutoPlayGame"), *arrow_at(DOOR)),
            sprite=picture(DATA_ROOT, "door_closed"), layer=1, decor=1),
        # Always open: from the gallery a click goes through to the far end, from the far end out into
        # the hall. A way, like the open door.
        "gallery_arch": OBJECT.format(
            name="gallery_arch", name_desc="Arch", type="gallery_arch",
            states=state(picture(DATA_ROOT, "arch"), ("mode", "Click"), ("no_hint", 1), *arrow_at(ARCH)) +
            state(picture(DATA_ROOT, "arch"), ("mode", "AutoPlayGame"), *arrow_at(ARCH)),
            sprite=picture(DATA_ROOT, "arch"), layer=1, decor=1),
        # The thing the far end's game asks for.
        "gallery_vase": OBJECT.format(
            name="gallery_vase", name_desc="find_gallery_vase", type="gallery_vase",
            states=state(picture(DATA_ROOT, "vase")), sprite=picture(DATA_ROOT, "vase"), layer=4, decor=0),
    }


def scene(width, height, placed):
    return scene_layout([scene_row(name, (x, y)) for name, (x, y, _, _) in placed], (0, 0, width, height))


# All three games show the one scene of the sub-location (the door stays open once opened): the gallery as
# the player enters it, whose ways lead to its far end; the far end, whose arch leads to the search; and the
# search for the vase, the last game, whose arch leads out into the hall.
def view(n, name, caption, behavior, subgames, **fields):
    """One of the sub-location's three games, each a view of the one scene of the gallery."""
    return game(n, name, DATA_ROOT + "/gallery.xml", 0, WIDTH, HEIGHT, game_name=caption,
                Backgrounds=["spt_demo_hall"], game_behavior=behavior, subgames=subgames,
                hint_path_name=DATA_ROOT + "/tutorial.xml", hint_path_res=DATA_ROOT + "/tutorial.res", **fields)


def games():
    door, arch = "gallery_door", "gallery_arch"
    return [view(0, "gallery_view", "The gallery", ["global_map", "game"],
                 [subgame(1, clk_object=door, state=1), subgame(1, clk_object=door, state=2),
                  subgame(1, clk_object=arch, state=0), subgame(1, clk_object=arch, state=1)], Location=1),
            view(1, "gallery_far_end", "The gallery's far end", ["game"],
                 [subgame(2, clk_object=arch, state=0), subgame(2, clk_object=arch, state=1)], Location=1),
            view(2, "gallery_search", "The gallery's vase", ["game"],
                 [subgame(clk_object=arch, sublocation=1, state=None)],
                 game_params=["finds:gallery_vase#1", "find_count:1", "click_score:100"])]


def balloon(x, y):
    """The tutorial balloon's panel: dark red with a light rim, so that its white text reads."""
    w, h = BALLOON
    if x < 3 or y < 3 or x >= w - 3 or y >= h - 3:
        return (220, 210, 170, 255)
    return (90, 24, 28, 255)


def hint(text):
    allowed = "".join("<action>{}</action>".format(name) for name in BALLOON_ALLOWED)
    return ("                    <hint_desc>\n"
            "                        <back_spt>spt_gallery_balloon</back_spt>\n"
            "                        <back_positions><x>{}</x><y>{}</y></back_positions>\n"
            "                        <text>{}</text>\n"
            "                        <text_local_pos><x>24</x><y>24</y></text_local_pos>\n"
            "                        <text_width>352</text_width>\n"
            "                        <text_height>24</text_height>\n"
            "                        <allow_disabled size=\"{}\">{}</allow_disabled>\n"
            "                    </hint_desc>\n").format(BALLOON_AT[0], BALLOON_AT[1], text, len(BALLOON_ALLOWED),
                                                      allowed)


def step(show, show_param, close, close_param, text):
    params = "".join("                    <{0}>{1}</{0}>\n".format(name, value)
                     for name, value in (("param1", show_param), ("param2", close_param)) if value is not None)
    return ("                <step>\n                    <type_action>{}</type_action>\n"
            "                    <close_type>{}</close_type>\n{}{}                </step>\n").format(
                show, close, params, hint(text))


def tutorial_script():
    """One block of three steps, played on through the three games: a fifth of a second after the player's
    first own notepad page (the door's) the balloon asks to go through, and goes when the far end is played;
    half a second into the far end it names the arch, and goes when the search is played (the played game
    also ends a step waiting for a dragged object's click); half a second into the search it asks for the
    vase, and goes when the vase is found."""
    steps = (step("ET_NOTEBOOK_FIRST_WRITE", 0.2, "ET_ON_PLAY_GAME", 1, "gallery_tut_door") +
             step("ET_TIME", 0.5, "ET_ON_CLICK_DRAG_OBJ", 2, "gallery_tut_arch") +
             step("ET_TIME", 0.5, "FIND_OBJ", "gallery_vase", "gallery_tut_vase"))
    return ('<?xml version="1.0" encoding="utf-8"?>\n<hint_behavior>\n    <Blocks size="1">\n        <Block>\n'
            '            <steps size="3">\n' + steps +
            "            </steps>\n        </Block>\n    </Blocks>\n</hint_behavior>\n")


# The play screen's button that shows the ways into the other location views, at the right edge above the
# right-hand menu.
PLAY_SCREEN = os.path.join(DATA, "Gui", "Hiding", "main.xml")
MOVE_BUTTON = ('<ctrl><name>ShowMoveLocation</name><type>Button</type><unique_name>show_move_location'
               '</unique_name><pos x="972" y="508"/><sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt>'
               '<spt>spt_btn_pressed</spt><spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt>'
               '</sprites><width>40</width><height>40</height></ctrl>')

# The hint arrows' life in seconds and their fade in alpha units per second; the parameters file is read in
# order, and these two follow "ThunderStorm".
ARROW_PARAMS = ("    <life_time_hint_arrow>3</life_time_hint_arrow>\n"
                "    <coeff_int_alpha_hint_arrow>600</coeff_int_alpha_hint_arrow>\n")


def add_once(path, text, marker, after):
    """Puts text after the line holding `after`, unless the file already holds `marker`."""
    content = read(path)
    if marker in content:
        return
    at = content.index("\n", content.index(after)) + 1
    write(path, content[:at] + text + content[at:])


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "door_closed.png"), DOOR[2], DOOR[3], door(False))
    write_png(os.path.join(PICTURES, "door_open.png"), DOOR[2], DOOR[3], door(True))
    write_png(os.path.join(PICTURES, "arch.png"), ARCH[2], ARCH[3], arch)
    write_png(os.path.join(PICTURES, "vase.png"), VASE[2], VASE[3], vase)
    for name, text in objects().items():
        write(os.path.join(OBJECTS, name + ".xml"), text)
    write_png(os.path.join(PICTURES, "balloon.png"), BALLOON[0], BALLOON[1], balloon)
    write(os.path.join(ROOT, "tutorial.xml"), tutorial_script())
    write(os.path.join(ROOT, "tutorial.res"),
          "; The gallery tutorial's balloon panel (tools/worldgen/gallerygen.py).\n"
          'Texture tex_gallery_balloon {{ filename = "{}/Pictures/balloon.png" }}\n'
          "Sprite spt_gallery_balloon {{ texture = tex_gallery_balloon rect = 0,0,{},{} }}\n".format(
              DATA_ROOT, *BALLOON))
    write(os.path.join(ROOT, "gallery.xml"),
          scene(WIDTH, HEIGHT, [("gallery_door", DOOR), ("gallery_arch", ARCH), ("gallery_vase", VASE)] + SCROLL_ARROWS))

    object_list = os.path.join(DEMO, "Objects.xml")
    for name in objects():
        line = "    <Object>{}/Objects/{}.xml</Object>\n".format(DATA_ROOT, name)
        text = read(object_list)
        if line not in text:
            at = text.index("</Objects>")
            write(object_list, text[:at] + line + text[at:])

    build({"sub": SUB_LOCATION, "games": games(), "spot": (CAPTION, SPOT)})

    layout = read(PLAY_SCREEN)
    if "<name>ShowMoveLocation</name>" not in layout:
        at = layout.index("    </ctrls>")
        write(PLAY_SCREEN, layout[:at] + "        " + MOVE_BUTTON + "\n" + layout[at:])
    add_once(os.path.join(DATA, "Game_Param.xml"), ARROW_PARAMS, "<life_time_hint_arrow>", "<ThunderStorm")
    add_once(os.path.join(DEMO, "Localization.xml"),
             "    <Element><Token>find_gallery_vase</Token><Text>Vase</Text></Element>\n", "find_gallery_vase",
             "<Localization>")

    put_texts("gallery_tut_", TEXTS)

    # Where to click, in the whole picture's coordinates: the middle of each object.
    for name, (x, y, w, h) in (("door", DOOR), ("arch", ARCH)) + tuple(SCROLL_ARROWS):
        print("{}: click at ({}, {})".format(name, x + w // 2, y + h // 2))


if __name__ == "__main__":
    main()
