"""Builds a room of the demo's location from a short table: its games (with the level time, the windows its
games open in and the clicks that open them), its sub-location, its objects and scene layout, and what it adds
to the shared files (sprites, object list, texts, sub-location, map spot).

The location's reader takes a record's elements in the order its schema declares them (src/schemas/
locations.cpp): an element out of that order is not read, and neither is anything after it. `game` and
`subgame` therefore write the elements they are given in that order whatever order they are given in, and
refuse a name the schema does not have.

A room's table is a dict; `build(room)` writes what it names (every key but "sub" may be left out):

    sub       the sub-location's number (free in data/Data/Maps/Demo/main.xml)
    games     the sub-location's games, each from `game(...)`; the last one listed is the one whose win
              ends the room
    player_index, enable_default, before_games
              the sub-location's own elements (see `sub_location`)
    sprites   (begin, end, data_root, [(name, file, width, height, hot spot or None), ...]): the room's
              sprites in the location's resource script, between its two marker lines
    objects   (mark, [object file path, ...]): the room's lines in the object list; an earlier run's are the
              lines holding the mark
    texts     (mark, {token: text}): the room's texts; an earlier run's are the tokens starting with a mark
              (a string or a tuple of them)
    spot      (caption, (x, y) or None): its spot on the location map and in the level map. The place holds
              until tools/guigen/map_spots_gui.py runs, which moves every spot of the house's map: those of
              its ORDER to their places, any other to a free place (`map_spots_gui.py --free` lists them)

A second run replaces what the first wrote where it stands, so that running one room's generator again
leaves the shared files as they were.
"""
import os

from demo_files import (LEVEL_SPOT, MAP_SPOT, drop_lines_in_place, put_map_spot, put_sub_location_first,
                        replace_sprite_block)

DEMO = os.path.join("data", "Data", "Maps", "Demo")
SPOT_SIZE = 64

# The game record's elements in the order the schema reads them (TGame, src/schemas/locations.cpp).
GAME_FIELDS = (
    "n", "starting_default_game_n", "return_to_game_n", "time_wait_end", "next_game", "Location", "in_lab",
    "no_active_continue", "disable_lab", "alone_game", "unique_name", "sub_game", "sub_game_translate",
    "title_game", "declaration_game", "level_time", "path", "path_inside", "path_top", "game_name",
    "mini_game_wait_time", "hint_dialog", "back_width", "back_height", "mask_exit", "mask_exit_pos",
    "Backgrounds", "inventory_state", "SoundsBack", "game_cursor", "minigame_cursor", "dialog_before",
    "dialog_after", "comics", "game_type", "game_time", "game_params", "game_behavior", "helper_game_number",
    "palette_on", "inventory_start", "game_capiton", "game_desc", "game_desc_local", "game_desc_local_inside",
    "game_desc_local_top", "game_name_desc_global", "subgames", "find_open_objects", "hint_path_name",
    "hint_path_res", "wind_name", "inventory_finish", "kill_inventory", "final_image", "pre_activated_objects",
    "pre_iterated_objects", "pre_accepted_objects", "activated_objects", "iterated_objects", "accepted_objects",
    "game_desc_cheat", "exit_pos", "exit_pos_angle", "sprite_win", "pos_sprite_win", "time_win", "particle_win",
    "pos_particle_win", "disable_hint")
# A sub-game's elements (TSubGame), and those of the window it opens in (TSubGameBlock).
SUBGAME_FIELDS = ("category_mutex", "clk_object", "inventory_link", "game", "sublocation", "state", "particle",
                  "delta_pos", "mini_window", "sub_game_block", "activated_objects", "iterate_objects",
                  "starting_origin_shift", "special_scale_delta", "only_cursor")
WINDOW_FIELDS = ("unique_name", "back_spt", "back_spt_mask", "back_over_spt", "back_over_mg_special_spt",
                 "spt_back_minigame", "blur_back_spt", "button_spt_active", "button_spt_over", "button_spt_press",
                 "button_spt_disable", "button_spt_maska", "button_skip_spt_active", "button_skip_spt_over",
                 "button_skip_spt_press", "button_skip_spt_disable", "window_pos", "button_delta",
                 "button_skip_delta")

GAME_INDENT = " " * 20
SUBGAME_INDENT = " " * 24


class Raw(str):
    """An element's whole text, written as it is (for records this builder has no shape for)."""


class OneLine(list):
    """A list of sub-games written on the line of their list element."""


def value_text(tag, value):
    """One element: a number or text; a point (x, y); a list of actions; a Raw element as it is."""
    if isinstance(value, Raw):
        return str(value)
    if isinstance(value, tuple):
        return "<{0}><x>{1}</x><y>{2}</y></{0}>".format(tag, *value)
    if isinstance(value, list):
        return '<{0} size="{1}">{2}</{0}>'.format(tag, len(value),
                                                   "".join("<action>{}</action>".format(v) for v in value))
    return "<{0}>{1}</{0}>".format(tag, value)


def ordered(fields, order, what):
    unknown = sorted(set(fields) - set(order))
    if unknown:
        raise ValueError("{} has no element {}".format(what, ", ".join(unknown)))
    return [(tag, fields[tag]) for tag in order if tag in fields and fields[tag] is not None]


def window(name, back, at, close_at, close_looks=None, skip_at=None):
    """The window a sub-game opens in over its room: its unique name, back sprite, where it stands, where its
    close button stands in it; close_looks names the close button's four sprites by their prefix
    (<prefix>normal, over, press, disabled) when the window has a button of its own; skip_at places its skip
    button."""
    fields = {"unique_name": name, "back_spt": back, "window_pos": tuple(at), "button_delta": tuple(close_at)}
    if close_looks:
        fields.update({"button_spt_" + part: close_looks + look for part, look in
                       (("active", "normal"), ("over", "over"), ("press", "press"), ("disable", "disabled"))})
    if skip_at:
        fields["button_skip_delta"] = tuple(skip_at)
    return "".join(value_text(tag, value) for tag, value in ordered(fields, WINDOW_FIELDS, "a window"))


def subgame(game=None, clk_object=None, sublocation=-1, state=0, in_window=None, **fields):
    """A way out of a game: a click on clk_object (or the room's helper button, without one) starts game n of
    the sub-location (or sub-location `sublocation`), in the object's state `state`; in_window, a
    `window(...)`, opens the game in a mini-game window over the room."""
    fields.update(clk_object=clk_object, game=game, sublocation=sublocation, state=state)
    if in_window:
        fields.update(mini_window=1, sub_game_block=Raw("<sub_game_block>{}</sub_game_block>".format(in_window)))
    return "<subgame>{}</subgame>".format(
        "".join(value_text(tag, value) for tag, value in ordered(fields, SUBGAME_FIELDS, "a sub-game")))


def subgames_text(subgames):
    if isinstance(subgames, OneLine):
        return '<subgames size="{}">{}</subgames>'.format(len(subgames), "".join(subgames))
    rows = "".join(SUBGAME_INDENT + row + "\n" for row in subgames)
    return '<subgames size="{}">\n{}{}</subgames>'.format(len(subgames), rows, GAME_INDENT)


def game(n, name, path, game_type, back_width=1024, back_height=768, **fields):
    """One game of a sub-location: its number, unique name, description or scene file and type, and any
    further elements of the record by their names (a number or text, a point as (x, y), a list of actions,
    sub-games as a list of `subgame(...)`, or a Raw element). A hidden-object room's game usually gives
    level_time (the seconds the level may take), Backgrounds, game_params and game_behavior."""
    fields.update(n=n, starting_default_game_n=-1, return_to_game_n=-1, unique_name=name, path=path,
                  back_width=back_width, back_height=back_height, game_type=game_type)
    lines = []
    for tag, value in ordered(fields, GAME_FIELDS, "a game"):
        lines.append(GAME_INDENT + (subgames_text(value) if tag == "subgames" else value_text(tag, value)) + "\n")
    return "                <Game>\n" + "".join(lines) + "                </Game>\n"


def sub_location(n, games, enable_default=1, player_index=None, before_games=""):
    """A sub-location of the location: its number and games; player_index ties it to a player of the
    location; before_games holds further element lines that go between enable_default and the games."""
    player = "            <player_index>{}</player_index>\n".format(player_index) if player_index is not None else ""
    return ("        <SubLocation>\n            <n>{}</n>\n{}            <enable_default>{}</enable_default>\n{}"
            '            <Games size="{}">\n{}            </Games>\n        </SubLocation>\n').format(
                n, player, enable_default, before_games, len(games), "".join(games))


def scene_row(name, at, before_position="", after_type=""):
    """One object of a scene layout, at the corner of its picture."""
    return ("                <object><name>{}</name>{}<position><x>{}</x><y>{}</y></position><rotation>0</rotation>"
            "<hide>0</hide><type>0</type>{}</object>\n").format(name, before_position, at[0], at[1], after_type)


def scene_layout(rows, rect=(0, 0, 1024, 768)):
    """A scene layout of one field (left, top, right, bottom; the whole picture by default) holding the
    objects of `scene_row`."""
    return ('<?xml version="1.0" ?>\n<Scene>\n    <fields size="1">\n        <field>\n            <index>1</index>\n'
            "            <rect><left>{}</left><top>{}</top><right>{}</right><bottom>{}</bottom></rect>\n"
            "            <objects size=\"{}\">\n{}            </objects>\n        </field>\n    </fields>\n"
            "</Scene>\n").format(*rect, len(rows), "".join(rows))


def found_object(name, desc, kind, sprite, layer=3, decor=0, click_state=False, states=None):
    """The object file of a thing of a scene: its name, the token of its caption, its type and picture; a
    found thing lies on layer 3 and is no decoration. states lists the pictures of an object of several
    states (the first, clickable with click_state, is the one it starts in)."""
    states = states or [sprite]
    rows = ""
    for k, picture in enumerate(states):
        mode = "            <mode>Click</mode>\n" if click_state and k == 0 else ""
        rows += "        <state>\n            <sprite>{}</sprite>\n{}        </state>\n".format(picture, mode)
    return ("<Object>\n    <name>{}</name>\n    <name_desc>{}</name_desc>\n    <type>{}</type>\n    <states>\n{}"
            "    </states>\n    <sprite>{}</sprite>\n    <layer>{}</layer>\n    <decor>{}</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(name, desc, kind, rows, sprite, layer, decor)


def put_objects(mark, paths):
    """The room's lines of the location's object list, in place of an earlier run's (those holding mark)."""
    drop_lines_in_place(os.path.join(DEMO, "Objects.xml"),
                        ["    <Object>{}</Object>\n".format(path) for path in paths], mark, "</Objects>")


def put_texts(marks, texts):
    """The room's texts in the location's localisation, in place of an earlier run's (the tokens that start
    with one of the marks)."""
    marks = (marks,) if isinstance(marks, str) else marks
    drop_lines_in_place(os.path.join(DEMO, "Localization.xml"),
                        ["    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(token, text)
                         for token, text in texts.items()], tuple("<Token>" + mark for mark in marks),
                        "</Localization>")


def put_spot(caption, n, at):
    """The room's spot on the location map and its entry in the level map; at None leaves its place to
    tools/guigen/map_spots_gui.py."""
    x, y = at if at else (0, 0)
    put_map_spot(caption, n, MAP_SPOT.format(caption=caption, n=n, x=x, y=y, s=SPOT_SIZE),
                 LEVEL_SPOT.format(caption=caption, n=n))


def build(room):
    """Writes what the room's table names into the shared files (see the module's text)."""
    if "sprites" in room:
        begin, end, data_root, sprites = room["sprites"]
        replace_sprite_block(os.path.join(DEMO, "location.res"), begin, end, data_root, sprites)
    if "objects" in room:
        put_objects(*room["objects"])
    if "texts" in room:
        put_texts(*room["texts"])
    if "games" in room:
        put_sub_location_first(os.path.join(DEMO, "main.xml"), room["sub"], sub_location(
            room["sub"], room["games"], room.get("enable_default", 1), room.get("player_index"),
            room.get("before_games", "")))
    if "spot" in room:
        caption, at = room["spot"]
        put_spot(caption, room["sub"], at)
