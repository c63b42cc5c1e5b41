#!/usr/bin/env python3
"""Writes the demo's match-3 levels into "data/Data/Maps/Demo/Match3": the chips (six colours, each with a
plain, a lit and a vanishing look) as object descriptions of the location and as animations, the cell
backgrounds, the level descriptions, and one sub-location per level with a small spot of its own on the
location map, along the map's bottom row. What it adds to shared files (the location's object list, the
animation list, the location's resource script, the location file and the two map files) stands between
marker lines or is recognised by its sub-location number, so a new run replaces what an earlier run added.

The board geometry below is what the end-to-end run clicks: keep tests/match3/match3_e2e_test.cpp in step
when it changes.

Run from the project root: tools/match3gen/match3gen.py
"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
from demo_files import (read, write, recount, put_sub_location_first, put_map_spot,  # noqa: E402
                        replace_sprite_block, drop_lines, add_before)
from room_builder import game, sub_location  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Match3")
PICTURES = os.path.join(ROOT, "Pictures")
ANIMS = os.path.join(ROOT, "Animations")
DATA_ROOT = "Data/Maps/Demo/Match3"
BEGIN_RES = "; -- match-3 levels (tools/match3gen) --"
END_RES = "; -- end of match-3 levels --"
BEGIN_XML = "<!-- match-3 levels (tools/match3gen) -->"
END_XML = "<!-- end of match-3 levels -->"

CELL = 56                 # cells of 56 x 56
ORIGIN = (288, 120)       # the corner of cell 0 of an 8 x 8 board
GAUGE_SIZE = (40, 120)    # a find gauge, left of the board
GAUGE_AT = (120, 200)
GAUGE_CHIPS = ["red"]     # the chips a level asks to find
SPOT = 64
SPOT_Y = 688
SPOT_X0 = 100
SPOT_STEP = 76

COLOURS = [("red", (210, 60, 50)), ("green", (60, 170, 80)), ("blue", (60, 110, 215)),
           ("yellow", (235, 200, 50)), ("purple", (150, 80, 190)), ("orange", (240, 140, 40))]
# Looks of every chip state: the plain look, the lit look (hover, selection) and the vanishing one.
STATE_LOOKS = [("base_default", "plain"), ("base_block", "plain"), ("base_block_no_image", "plain"),
               ("idle", "plain"), ("over", "lit"), ("fall", "plain"), ("over_artefact", "lit"),
               ("selected", "lit"), ("blocked", "plain"), ("blocked_free", "gone"),
               ("blocked_no_image", "plain"), ("blocked_no_image_free", "gone"), ("accepted", "gone")]

# The special objects: what the flag makes of the chip, its colour, and the kind of cell it stands on.
SPECIALS = [("crate", "blocked", (150, 110, 60)), ("ice", "hard_blocked", (170, 220, 240)),
            ("stone", "wall", (120, 120, 125)), ("acorn", "fallen_down", (160, 100, 40)),
            ("relic", "artefact", (230, 200, 90))]
# Chips that cancel in pairs: two objects of one "mutex".
TWINS = [("twin_a", (240, 120, 180)), ("twin_b", (240, 120, 180))]
# Chips that carry a special bonus in the levels whose rules name them: name, colour, the sprite that flies
# to the inventory for them.
GEMS = [("gem", (70, 210, 200), "spt_m3_tool_bomb")]
# The plain chips that carry a special bonus in a level whose rules name them, and the sprite that flies to
# the inventory for them.
SPECIAL_ICONS = {"red": "spt_m3_tool_bomb"}
# The bonus tools as inventory objects: name, "type", "radius_effect", colour.
TOOLS = [("bomb", "bomb", 1, (60, 60, 60)), ("rocket", "rocket", 0, (200, 70, 60)),
         ("tri", "tri", 0, (90, 170, 220)), ("color_destroy", "color_destroy", 0, (220, 120, 220)),
         ("destroyer", "destroyer", 1, (120, 200, 90))]
# The tools whose use bursts with a particle effect where they are dropped.
TOOL_BURSTS = {"destroyer": "tool_burst"}

# The chips' texture page: every chip's sheet in a row of its own, rows 2 pixels apart.
CHIP_PAGE = "chips.png"
CHIP_ROW = 54

sprites = []         # (name, file, width, height) of the location's resource script
object_sprites = []  # the same for the location objects' resource script (inventory icons)
animations = []   # (name, file, width, height, frames, fps)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def chip_sheet(colour):
    """Five frames of 52 x 52: the plain chip, the lit chip, then the chip shrinking away in three steps."""
    size = 52

    def pixel(x, y):
        frame, fx = divmod(x, size)
        radius = [23, 25, 18, 12, 6][frame]
        d = math.hypot(fx + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > radius:
            return (0, 0, 0, 0)
        light = 1.25 if frame == 1 else 1.0
        if d > radius - 3:
            return shade(colour, 0.55 * light) + (255,)
        # A highlight towards the top left gives the chip some body.
        glow = max(0.0, 1.0 - math.hypot(fx - size * 0.38, y - size * 0.36) / radius)
        return tuple(min(255, int(c * light + 90 * glow)) for c in colour) + (255,)
    return size * 5, size, pixel


def cell_back(layers):
    """A cell's background: plain stone for 0, a tile with 1..5 marks for a layered cell."""
    def pixel(x, y):
        if x < 2 or y < 2 or x >= CELL - 2 or y >= CELL - 2:
            return (30, 34, 44, 255)
        tone = (70, 78, 96) if layers == 0 else shade((120, 96, 60), 1.0 + 0.1 * layers)
        for k in range(layers):
            if abs(x - (10 + 9 * k)) < 3 and abs(y - 46) < 3:
                return (240, 230, 200, 255)
        return tone + (255,)
    return pixel


def tool_picture(colour):
    """A tool in the inventory: a diamond of its colour with a light rim."""
    def pixel(x, y):
        d = abs(x + 0.5 - 24) + abs(y + 0.5 - 24)
        if d > 22:
            return (0, 0, 0, 0)
        if d > 18:
            return (240, 240, 230, 255)
        return colour + (255,)
    return pixel


def tool_place_picture(colour):
    """A tool's own place in the level's inventory: a dark tile of the tool's colour with a light rim of it,
    the same size as the tool, so that the tool covers its middle and leaves its corners and its rim showing."""
    def pixel(x, y):
        if x < 3 or y < 3 or x >= 45 or y >= 45:
            return tuple(min(255, c // 2 + 120) for c in colour) + (255,)
        return shade(colour, 0.3) + (255,)
    return pixel


def gauge_picture(filled):
    """A find gauge, 40 x 120: the empty gauge is a dark slot in a light frame with notches at its thirds;
    its fill is a red column banded in light and dark, which the game crops to the share found."""
    def pixel(x, y):
        if x < 4 or y < 4 or x >= GAUGE_SIZE[0] - 4 or y >= GAUGE_SIZE[1] - 4:
            return (225, 215, 190, 255)
        if filled:
            return ((235, 90, 80) if (y // 10) % 2 else (150, 30, 30)) + (255,)
        return (200, 190, 170, 255) if y % 40 in (38, 39) else (40, 36, 44, 255)
    return pixel


def effect_picture(kind):
    """The board's own animations: the hint's ring, the divide arrow, the gun and a trap's net."""
    def ring(x, y):
        d = math.hypot(x + 0.5 - 28, y + 0.5 - 28)
        return (255, 240, 120, 200) if 22 <= d <= 27 else (0, 0, 0, 0)

    def arrow(x, y):
        # Pointing right: a shaft and a head, bright green.
        if 14 <= x < 40 and 9 <= y < 15:
            return (90, 230, 110, 255)
        if 40 <= x < 56 and abs(y + 0.5 - 12) <= (56 - x) * 0.75:
            return (90, 230, 110, 255)
        return (0, 0, 0, 0)

    def gun(x, y):
        # A barrel pointing up on a round base.
        if 20 <= x < 36 and y < 28:
            return (150, 150, 160, 255)
        if math.hypot(x + 0.5 - 28, y + 0.5 - 38) <= 16:
            return (90, 90, 100, 255)
        return (0, 0, 0, 0)

    def net(x, y):
        if (x + y) % 14 < 2 or (x - y) % 14 < 2:
            return (200, 200, 210, 220)
        return (0, 0, 0, 0)

    def crack(x, y):
        # Light splinters from the cell's middle towards its corners and edges, the same in each frame.
        # Each splinter is a light line in a dark rim.
        dx, dy = x % 56 + 0.5 - 28, y + 0.5 - 28
        if not 6 <= math.hypot(dx, dy) <= 26:
            return (0, 0, 0, 0)
        d = min(abs(abs(dx) - abs(dy)) / math.sqrt(2), abs(dx), abs(dy))
        if d < 1.2:
            return (255, 250, 235, 255)
        if d < 2.6:
            return (60, 44, 30, 255)
        return (0, 0, 0, 0)
    return {"hint": ring, "divide": arrow, "gun": gun, "trap": net, "crack": crack}[kind]


# The crack a layered cell shows as it loses a layer: the same picture for two seconds, played once (a
# looping animation would draw its next pass's delay at random when a pass ends, mid-play).
CRACK_FRAMES = 4
CRACK_FPS = 2
# The board animations (one frame each, the crack's frames aside): name, picture, width, height, hot spot.
# The hint's ring and the crack are drawn from their cell's corner, as the cell's background is.
EFFECTS = [("hint", 56, 56, (0, 0)), ("divide", 56, 24, (28, 12)), ("gun", 56, 56, (28, 28)),
           ("trap", 56, 56, (28, 28)), ("crack", 56 * CRACK_FRAMES, 56, (0, 0))]


# The screen-edge arrows that scroll a match-3 board wider than the screen (the game's parameters
# "edge_field_mask"): side, point on the screen, size. They are drawn at half strength where the view
# cannot scroll, and lit while pressed.
EDGE_ARROWS = [("left", (4, 330), (40, 64)), ("right", (980, 330), (40, 64)), ("top", (480, 4), (64, 40)),
               ("bottom", (480, 724), (64, 40))]
WIDE_BACK = 1280


def edge_arrow(side, w, h, pressed):
    """A light triangle pointing off the screen on its side, amber while pressed."""
    fill = (250, 200, 60, 255) if pressed else (230, 220, 180, 255)

    def pixel(x, y):
        # u runs from the arrow's base (0) to its tip (1), v across it (-1 to 1).
        cx, cy = x + 0.5, y + 0.5
        if side in ("left", "right"):
            u = (w - cx) / w if side == "left" else cx / w
            v = (cy - h / 2) / (h / 2)
        else:
            u = (h - cy) / h if side == "top" else cy / h
            v = (cx - w / 2) / (w / 2)
        if abs(v) > 1 - u:
            return (0, 0, 0, 0)
        if abs(v) > 1 - u - 0.12 or u < 0.06:
            return (60, 40, 20, 255)
        return fill
    return pixel


def update_edge_arrows():
    """The arrows' sprites in the game's main resources and their places in the game's parameters."""
    listed = []
    for side, _, (w, h) in EDGE_ARROWS:
        for suffix in ("", "_on"):
            name = "edge_{}{}".format(side, suffix)
            listed.append(("spt_m3_" + name, name + ".png", w, h, None))
    replace_sprite_block(os.path.join(DATA, "main.res"), BEGIN_RES, END_RES, DATA_ROOT, listed)
    names = {"left": "left", "right": "right", "top": "top", "bottom": "bottom"}
    points = "".join("<pos_{0}><x>{1}</x><y>{2}</y></pos_{0}>".format(side, x, y)
                     for side, (x, y), _ in sorted(EDGE_ARROWS, key=lambda a: ["left", "top", "right",
                                                                              "bottom"].index(a[0])))
    order = ["left", "top", "right", "bottom"]
    spts = "".join("<{0}_spt>spt_m3_edge_{0}</{0}_spt>".format(names[s]) for s in order)
    spts_on = "".join("<{0}_spt_on>spt_m3_edge_{0}_on</{0}_spt_on>".format(names[s]) for s in order)
    return ("    <edge_field_mask><use>1</use>{}{}{}<camera_coeff>1</camera_coeff>"
            "<use_right_button>0</use_right_button></edge_field_mask>\n").format(points, spts, spts_on)


def background(x, y):
    """A dark wood panel."""
    grain = int(10 * math.sin(y * 0.09 + math.sin(x * 0.013) * 3))
    return (52 + grain, 36 + grain, 28 + grain, 255)


def write_pictures():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(ANIMS, exist_ok=True)
    write_png(os.path.join(PICTURES, "back.png"), 1024, 768, background)
    sprites.append(("spt_m3_back", "back.png", 1024, 768))
    for layers in range(6):
        name = "cell_{}".format(layers)
        write_png(os.path.join(PICTURES, name + ".png"), CELL, CELL, cell_back(layers))
        sprites.append(("spt_m3_" + name, name + ".png", CELL, CELL))
    sheets = []
    for name, colour in COLOURS + [(n, c) for n, _, c in SPECIALS] + TWINS + [(n, c) for n, c, _ in GEMS]:
        w, h, pixel = chip_sheet(colour)
        write_png(os.path.join(PICTURES, "chip_{}.png".format(name)), w, h, pixel)
        sheets.append(pixel)
    # Every chip's sheet again on one texture page, a row each, so that a board of any chips draws from one
    # texture and its chips batch together.
    w, h, _ = chip_sheet(COLOURS[0][1])

    def page(x, y):
        row, fy = divmod(y, CHIP_ROW)
        return sheets[row](x, fy) if fy < h else (0, 0, 0, 0)
    write_png(os.path.join(PICTURES, CHIP_PAGE), w, CHIP_ROW * len(sheets), page)
    for name, w, h, _ in EFFECTS:
        write_png(os.path.join(PICTURES, "fx_{}.png".format(name)), w, h, effect_picture(name))
    for name, _, _, colour in TOOLS:
        write_png(os.path.join(PICTURES, "tool_{}.png".format(name)), 48, 48, tool_picture(colour))
        object_sprites.append(("spt_m3_tool_" + name, "tool_{}.png".format(name), 48, 48))
        write_png(os.path.join(PICTURES, "tool_{}_place.png".format(name)), 48, 48, tool_place_picture(colour))
        object_sprites.append(("spt_m3_tool_{}_place".format(name), "tool_{}_place.png".format(name), 48, 48))
    for name, filled in (("gauge_back", False), ("gauge_red", True)):
        write_png(os.path.join(PICTURES, name + ".png"), GAUGE_SIZE[0], GAUGE_SIZE[1], gauge_picture(filled))
        object_sprites.append(("spt_m3_" + name, name + ".png", GAUGE_SIZE[0], GAUGE_SIZE[1]))
    write_png(os.path.join(PICTURES, "back_wide.png"), WIDE_BACK, 768, background)
    sprites.append(("spt_m3_back_wide", "back_wide.png", WIDE_BACK, 768))
    for side, _, (w, h) in EDGE_ARROWS:
        for pressed in (False, True):
            name = "edge_{}{}".format(side, "_on" if pressed else "")
            write_png(os.path.join(PICTURES, name + ".png"), w, h, edge_arrow(side, w, h, pressed))


def write_animations():
    """One animation file per chip look, all drawn about the chip's middle from the chips' texture page."""
    lines = [BEGIN_RES.replace(";", ";")]
    texture = "{}/Pictures/{}".format(DATA_ROOT, CHIP_PAGE)
    for row, name in enumerate(CHIP_NAMES):
        for look, first, frames, fps in (("plain", 0, 1, 1), ("lit", 1, 1, 1), ("gone", 2, 3, 12)):
            anim = "m3_{}_{}".format(name, look)
            lines.append('Animation {}_part {{ texture = "{}" rect = {},{},52,52 frames = {} fps = {} '
                         'mode = FORWARD, LOOP hotspot = 26,26 }}'.format(anim, texture, first * 52, row * CHIP_ROW,
                                                                         frames, fps))
            with open(os.path.join(ANIMS, anim + ".xml"), "w") as f:
                f.write('<?xml version="1.0" encoding="utf-8"?>\n<Animation>\n'
                        '    <Resource path="{}/Animations/chips.res">\n'
                        '        <part><name>{}_part</name></part>\n    </Resource>\n</Animation>\n'
                        .format(DATA_ROOT, anim))
            animations.append(anim)
    for name, w, h, (hx, hy) in EFFECTS:
        anim = "m3_fx_" + name
        texture = "{}/Pictures/fx_{}.png".format(DATA_ROOT, name)
        frames, fps, mode = (CRACK_FRAMES, CRACK_FPS, "FORWARD") if name == "crack" else (1, 1, "FORWARD, LOOP")
        lines.append('Animation {}_part {{ texture = "{}" rect = 0,0,{},{} frames = {} fps = {} '
                     'mode = {} hotspot = {},{} }}'.format(anim, texture, w // frames, h, frames, fps, mode, hx, hy))
        with open(os.path.join(ANIMS, anim + ".xml"), "w") as f:
            f.write('<?xml version="1.0" encoding="utf-8"?>\n<Animation>\n'
                    '    <Resource path="{}/Animations/chips.res">\n'
                    '        <part><name>{}_part</name></part>\n    </Resource>\n</Animation>\n'
                    .format(DATA_ROOT, anim))
        animations.append(anim)
    with open(os.path.join(ANIMS, "chips.res"), "w") as f:
        f.write("; The match-3 chips' looks (tools/match3gen).\n" + "\n".join(lines[1:]) + "\n")
    path = os.path.join(DATA, "Scripts", "Animations", "Animations.xml")
    text = read(path)
    entries = "".join("    <Animation>\n        <name>{0}</name>\n        <path>{1}/Animations/{0}.xml</path>\n"
                      "    </Animation>\n".format(a, DATA_ROOT) for a in animations)
    block = "    " + BEGIN_XML + "\n" + entries + "    " + END_XML + "\n"
    write(path, put_between(text, "    " + BEGIN_XML, "    " + END_XML, block, text.index("</Animations>")))


CHIP_NAMES = [n for n, _ in COLOURS] + [n for n, _, _ in SPECIALS] + [n for n, _ in TWINS] + [n for n, _, _ in GEMS]


def write_chips():
    """The chips, the special objects and the tools as objects of the location."""
    names = []
    os.makedirs(os.path.join(ROOT, "Objects"), exist_ok=True)
    flags = {n: "    <{}>1</{}>\n".format(f, f) for n, f, _ in SPECIALS}
    flags.update({n: "    <mutex>7</mutex>\n" for n, _ in TWINS})
    # Read in the description's order: the icon follows the animations and comes before "layer".
    icons = {n: "    <sprite_icon>{}</sprite_icon>\n".format(icon)
             for n, icon in [(n, icon) for n, _, icon in GEMS] + list(SPECIAL_ICONS.items())}
    # A chip that a level asks to find shows its gauge's fill and empty look; they follow the animations.
    for name in GAUGE_CHIPS:
        icons[name] = ("    <left_gui_norm_spt>spt_m3_gauge_{0}</left_gui_norm_spt>\n"
                       "    <left_gui_back_spt>spt_m3_gauge_back</left_gui_back_spt>\n").format(name) + icons.get(name, "")
    for name in CHIP_NAMES:
        binds = "".join(
            "        <animation><name>{}</name><states size=\"1\"><action>m3_{}_{}</action></states></animation>\n"
            .format(state, name, look) for state, look in STATE_LOOKS)
        # The flags follow "layer" and the required "hide_alpha" in the description's order: without
        # "hide_alpha" the reading stops there and no flag is read.
        text = ("<Object>\n    <name>m3_{0}</name>\n    <name_desc>m3_{0}</name_desc>\n    <type>m3_{0}</type>\n"
                "    <sprite>{1}/Pictures/chip_{0}.png</sprite>\n"
                "    <animation_descs size=\"{2}\">\n{3}    </animation_descs>\n{5}"
                "    <layer>3</layer>\n    <hide_alpha>255</hide_alpha>\n{4}</Object>\n").format(name, DATA_ROOT, len(STATE_LOOKS), binds,
                                                               flags.get(name, ""), icons.get(name, ""))
        path = "{}/Objects/m3_{}.xml".format(DATA_ROOT, name)
        write(os.path.join("data", path), text)
        names.append(path)
    # Each tool has its own place in the level's inventory (its index in TOOLS), shown with the place's
    # picture whether or not the player holds the tool.
    for place, (name, kind, radius, _) in enumerate(TOOLS):
        text = ("<Object>\n    <name>{0}</name>\n    <name_desc>{0}</name_desc>\n    <type>{1}</type>\n"
                "    <states>\n        <state>\n            <sprite>{2}/Pictures/tool_{0}.png</sprite>\n{5}"
                "        </state>\n    </states>\n"
                "    <inventory_slot>{4}</inventory_slot>\n"
                "    <sprite>{2}/Pictures/tool_{0}.png</sprite>\n"
                "    <sprite_icon>spt_m3_tool_{0}</sprite_icon>\n"
                "    <sprite_icon_back>spt_m3_tool_{0}_place</sprite_icon_back>\n"
                "    <layer>3</layer>\n    <hide_alpha>255</hide_alpha>\n    <radius_effect>{3}</radius_effect>\n"
                "</Object>\n").format(
                    name, kind, DATA_ROOT, radius, place,
                    "            <particle>{}</particle>\n".format(TOOL_BURSTS[name]) if name in TOOL_BURSTS else "")
        path = "{}/Objects/tool_{}.xml".format(DATA_ROOT, name)
        write(os.path.join("data", path), text)
        names.append(path)
    path = os.path.join(DEMO, "Objects.xml")
    text = read(path)
    entries = "".join("    <Object>{}</Object>\n".format(n) for n in names)
    block = "    " + BEGIN_XML + "\n" + entries + "    " + END_XML + "\n"
    write(path, put_between(text, "    " + BEGIN_XML, "    " + END_XML, block, text.index("</Objects>")))


def matrix(rows):
    return " ".join(c for row in rows for c in row)


def level_xml(level):
    kinds = level.get("kinds", ["11111111"] * 8)
    zeros = ["0" * len(r) for r in kinds]
    objects = level.get("objects", [c for c, _ in COLOURS[:5]])
    # The board's animations and the level's ambient effects, each level with its own; the description is
    # read in its schema's order, so each group stands where the schema has it.
    effects = level.get("effects", {})

    def group(keys):
        out = []
        for key in keys:
            if key in effects:
                value = effects[key]
                if isinstance(value, tuple):
                    value = "<x>{}</x><y>{}</y>".format(*value)
                out.append("    <{0}>{1}</{0}>".format(key, value))
        return out
    parts = [
        "    <Puzzle><field_data><position><x>{}</x><y>{}</y></position></field_data></Puzzle>".format(*ORIGIN),
    ] + group(["back_fx", "back_fx_pos", "back_fx_time_on", "back_fx_up", "back_fx_up_pos", "back_fx_up_time_on"]) + [
        "    <words>{}</words>".format(matrix(kinds)),
        "    <iterations_matrix>{}</iterations_matrix>".format(matrix(level.get("iterations", zeros))),
        "    <alpha_matrix>{}</alpha_matrix>".format(matrix(level.get("alpha", zeros))),
    ] + ([
        # Chips put on their cells by name; a name listed here is never drawn at random.
        "    <special_counters_pos size=\"{}\">{}</special_counters_pos>".format(
            len(level["placed"]), "".join("<counter><type_name>m3_{}</type_name><x>{}</x><y>{}</y></counter>"
                                          .format(name, x, y) for name, x, y in level["placed"]))
    ] if level.get("placed") else []) + ([
        # The gauges of the chips to find, each at its place beside the board.
        "    <find_counters_interface_pos size=\"{}\">{}</find_counters_interface_pos>".format(
            len(level["gauges"]), "".join("<counter><position><x>{}</x><y>{}</y></position>"
                                          "<counter_type>m3_{}</counter_type></counter>".format(x, y, name)
                                          for name, x, y in level["gauges"]))
    ] if level.get("gauges") else []) + ([
        # Each tool hidden under the cells flies into the inventory when its cell's chip goes.
        "    <bonuses_desc_array size=\"{}\">{}</bonuses_desc_array>".format(
            len(level["bonus_tools"]), "".join(
                "<bonus><index>{}</index><type>1</type><animation>m3_relic_lit</animation>"
                "<object_name>{}</object_name></bonus>".format(k + 1, name)
                for k, name in enumerate(level["bonus_tools"])))
    ] if level.get("bonus_tools") else [
        # A bonus found under a cell pays its points.
        "    <bonuses_desc_array size=\"1\"><bonus><index>1</index><type>0</type>"
        "<animation>m3_relic_lit</animation><param1>200</param1></bonus></bonuses_desc_array>"
    ] if level.get("bonus") else []) + [
        "    <bonus_matrix>{}</bonus_matrix>".format(matrix(level.get("bonus", zeros))),
        "    <spec_obj_matrix>{}</spec_obj_matrix>".format(matrix(zeros)),
    ] + ([
        # The special bonuses: each chip of a rule's "type_init" carries its bonus from the moment it comes
        # (a start delay of 0 for every one of them), and a chip of it that goes sends one of the rule's
        # inventory object ("type_bonus") to the player's inventory.
        "    <bonus_special_array size=\"{}\">{}</bonus_special_array>".format(
            len(level["special"]), "".join(
                "<bonus><type_bonus>{}</type_bonus><type_init>m3_{}</type_init><percent>100</percent>"
                "<max>{}</max><min_limit_start>0</min_limit_start><max_limit_start>0</max_limit_start></bonus>"
                .format(tool, chip, most) for tool, chip, most in level["special"]))
    ] if level.get("special") else []) + group(["hint_anim", "divide_anim_arroy", "gun_anim", "trap_anim", "arroy_pos", "gun_delta_pos"]) + [
        "    <gun_default_strings>{}</gun_default_strings>".format(level.get("gun_rows", 0)),
        "    <time_spawn_period>6</time_spawn_period>",
        "    <time_gun_spawn>0.5</time_gun_spawn>",
    ] + group(["arroy_rotation", "divide_min_lim", "divide_max_lim", "divide_life_Time"]) + [
        "    <width>{}</width>".format(len(kinds[0])),
        "    <height>{}</height>".format(len(kinds)),
        "    <width_segment>{}</width_segment>".format(CELL),
        "    <height_segment>{}</height_segment>".format(CELL),
        "    <random_objects size=\"{}\">{}</random_objects>".format(
            len(objects), "".join("<action>m3_{}</action>".format(o) for o in objects)),
        "    <min_time_limit>4</min_time_limit>",
        "    <max_time_limit>8</max_time_limit>",
        "    <prompt_time_min_limit>{}</prompt_time_min_limit>".format(level.get("prompt", (30, 40))[0]),
        "    <prompt_time_max_limit>{}</prompt_time_max_limit>".format(level.get("prompt", (30, 40))[1]),
        "    <prompt_life_time>3</prompt_life_time>",
    ] + ([] if level.get("bare_cells") else [
        # A level with bare cells shows the panel under its plain cells and marks only its layered ones.
        "    <back_counter_spt>spt_m3_cell_0</back_counter_spt>",
    ]) + ["    <back_counter_check_spt{0}>spt_m3_cell_{0}</back_counter_check_spt{0}>".format(k) for k in range(1, 6)
          ] + group(["back_translate_1", "back_translate_2", "back_translate_3"])
    return "<TWordsDesc>\n" + "\n".join(parts) + "\n</TWordsDesc>\n"


# The levels, one sub-location and one spot each: key, sub-location, caption, parameters, board.
# The stored game type of the player wins over a level's "game_type", so each level leaves only its own
# type to choose with "skip_types" (the gun level keeps the stored type until its button is pressed).
LAYERED = ["11111111", "11111111", "11111111", "11444111", "11111111", "11111111", "11111111", "11111111"]
HINT = {"hint_anim": "m3_fx_hint"}
# The lines level shows the divide arrow under the board (it comes half a second into play and stays),
# and fireflies on the left and sparkles on the right of the board.
LINES_EFFECTS = dict(HINT, back_fx="fireflies", back_fx_pos=(150, 420), back_fx_time_on=0.5, back_fx_up="sparkle",
                      back_fx_up_pos=(880, 200), back_fx_up_time_on=1, divide_anim_arroy="m3_fx_divide",
                      arroy_pos=(512, 600), arroy_rotation=0, divide_min_lim=0.5, divide_max_lim=0.5,
                      divide_life_Time=60)
LEVELS = [
    dict(key="scores", sub=51, caption="Match three",
         params=["game_type:0", "game_accept:scores", "game_accept_param:150", "skip_types:group,spend,stretch"]),
    dict(key="group", sub=52, caption="Groups",
         params=["game_type:1", "game_accept:accepted_cells_cnt", "game_accept_param:3",
                 "skip_types:classic,spend,stretch"]),
    # Four kinds of chips: a path of three like chips through a layered cell turns up often enough.
    dict(key="spend", sub=53, caption="Paths",
         params=["game_type:2", "game_accept:clear_cells_casual", "skip_types:classic,group,stretch"],
         kinds=LAYERED, objects=["red", "green", "blue", "yellow"],
         iterations=["00000000", "00000000", "00000000", "00123000", "00000000", "00000000", "00000000",
                     "00000000"]),
    dict(key="stretch", sub=54, caption="Lines",
         params=["game_type:3", "game_accept:clear_cells", "skip_types:classic,group,spend"],
         kinds=LAYERED,
         iterations=["00000000", "00000000", "00000000", "00111000", "00000000", "00000000", "00000000",
                     "00000000"], effects=LINES_EFFECTS),
    dict(key="gun", sub=55, caption="The gun",
         params=["game_type:4", "game_accept:scores", "game_accept_param:150",
                 "skip_types:classic,group,spend,stretch"], gun_rows=3,
         effects=dict(HINT, gun_anim="m3_fx_gun", gun_delta_pos=(0, 60))),
    dict(key="finds", sub=56, caption="Red chips",
         params=["game_type:0", "game_accept:find_objects", "finds:m3_red#3", "skip_types:group,spend,stretch"],
         gauges=[("red",) + GAUGE_AT]),
    dict(key="fallen", sub=57, caption="Acorns",
         params=["game_type:0", "game_accept:fallen_cells", "skip_types:group,spend,stretch"],
         kinds=["11171111"] + ["11111111"] * 7,
         objects=["red", "green", "blue", "yellow", "purple", "acorn"]),
    # The five tools lie under cells of the top rows, whose chips change whenever chips under them go: each
    # flies into the inventory when the chip over it goes. Four colours make the groups that uncover them
    # come often. The five tools score about 3000 points at most (a bomb's and a destroyer's square, a
    # rocket's row, a colour of the board): the score asked for takes a few more groups after them.
    dict(key="tools", sub=58, caption="Tools",
         params=["game_type:0", "game_accept:scores", "game_accept_param:8000", "skip_types:spend,stretch"],
         bonus=["01000030", "00002000", "00400050", "00000000", "00000000", "00000000", "00000000",
                "00000000"],
         objects=["red", "green", "blue", "yellow"],
         bonus_tools=[t[0] for t in TOOLS]),
    # Two twins that go together once side by side; with a move limit a swap stays even without a run, so
    # a twin can be walked over to the other.
    dict(key="pairs", sub=59, caption="Twins",
         params=["game_type:0", "game_accept:pair_cells", "click_limit:40", "skip_types:group,spend,stretch"],
         objects=["red", "green", "blue", "yellow", "purple", "twin_a", "twin_b"],
         placed=[("twin_a", 1, 2), ("twin_b", 5, 5)], tutorial="pairs_tutorial"),
    # Bonuses hidden under three cells, found by clearing their chips; then, in the same spot, a level that
    # asks for everything at once: its layered cells cleared, its bonus found and two red chips.
    dict(key="bonus", sub=60, caption="Bonuses",
         params=["game_type:0", "game_accept:find_bonus", "skip_types:group,spend,stretch"],
         bonus=["00000000", "00000000", "00000000", "00000000", "00000000", "01000010", "00000000",
                "00010000"],
         chain=[dict(key="everything", caption="Everything",
                     params=["game_type:0", "game_accept:solve_all_problems", "finds:m3_red#2",
                             "skip_types:group,spend,stretch"],
                     kinds=["11111111", "11111112", "11111111", "11111111", "11111111", "11141111",
                            "11111111", "11111111"],
                     iterations=["00000000", "00000001", "00000000", "00000000", "00000000", "00010000",
                                 "00000000", "00000000"],
                     bonus=["00000000", "00000000", "00000000", "00000000", "00000000", "00000000",
                            "00000000", "00000100"],
                     # A crate on the second row, whose chip stays put until a run or a tool takes its layer.
                     # Each red chip that goes sends a bomb to the level's inventory.
                     special=[("bomb", "red", 99)],
                     # On the bare panel, only its layered cell marked; the cell cracks as its layer goes. The
                     # divide arrow shows half a second into play, for ten minutes.
                     bare_cells=True,
                     effects=dict(back_translate_1="m3_fx_crack", back_translate_2="m3_fx_crack",
                                  back_translate_3="m3_fx_crack", divide_anim_arroy="m3_fx_divide",
                                  arroy_pos=(512, 600), arroy_rotation=0, divide_min_lim=0.5, divide_max_lim=0.5,
                                  divide_life_Time=600))]),
]
# Every level of the first game shows its hint.
for _level in LEVELS:
    _level.setdefault("effects", HINT)

def level_game(n, level, game_type, back="spt_m3_back", width=1024):
    """A level's game record: an hour to play it, four seconds of its end shown; the tools it starts with
    and its tutorial, when it has them."""
    return game(n, "match3_" + level["key"], "{}/{}.xml".format(DATA_ROOT, level["key"]), game_type, width,
                time_wait_end=4, level_time=3600, Backgrounds=[back], game_params=list(level["params"]),
                game_behavior=["game"], inventory_start=list(level.get("inventory", [])) or None,
                hint_path_name="{}/{}.xml".format(DATA_ROOT, level["tutorial"]) if level.get("tutorial") else None,
                hint_path_res="Data/Maps/Demo/Tutorial/hint_behavior.res" if level.get("tutorial") else None)


# The tutorial of the first level of pairs a player plays: half a second into the level a balloon right of
# the board tells what joins the twins, and goes two seconds later, before a quick player's level end
# (whose buttons the balloon would hold while it shows).
TUTORIAL_TEXTS = {"tut_m3_pairs": "Walk the twins side by side."}
PAIRS_TUTORIAL_XML = """<?xml version="1.0" encoding="utf-8"?>
<hint_behavior>
    <Blocks size="1">
        <Block>
            <steps size="1">
                <step>
                    <type_action>ET_FIRST_PLAY_PAIR_GAME</type_action>
                    <close_type>ET_TIME</close_type>
                    <special_offline>1</special_offline>
                    <param1>0.5</param1>
                    <param2>2</param2>
                    <hint_desc>
                        <back_spt>spt_tutorial_back</back_spt>
                        <back_positions><x>760</x><y>40</y></back_positions>
                        <text>tut_m3_pairs</text>
                        <text_local_pos><x>16</x><y>24</y></text_local_pos>
                        <text_width>224</text_width>
                        <text_height>80</text_height>
                    </hint_desc>
                </step>
            </steps>
        </Block>
    </Blocks>
</hint_behavior>
"""


def write_tutorials():
    for level in LEVELS:
        if level.get("tutorial"):
            write(os.path.join(ROOT, level["tutorial"] + ".xml"), PAIRS_TUTORIAL_XML)
    path = os.path.join(DEMO, "Localization.xml")
    drop_lines(path, "<Token>tut_m3_")
    add_before(path, ["    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(token, text)
                      for token, text in TUTORIAL_TEXTS.items()], "</Localization>")


def put_between(text, begin, end, block, fallback):
    """Puts the block (its marker lines included) where an earlier run's block between the same markers
    stood, or else at the index `fallback` of the text, so that a new run changes nothing around it."""
    if begin in text:
        start = text.index(begin)
        stop = text.index("\n", text.index(end, start)) + 1
        return text[:start] + block + text[stop:]
    return text[:fallback] + block + text[fallback:]


def update_game_params():
    """The fall speed's factor of the match-3 chips, written out at its value 1, and the screen-edge
    arrows."""
    path = os.path.join(DATA, "Game_Param.xml")
    text = re.sub(r"    <fallen_counters_coeff>[^<]*</fallen_counters_coeff>\n", "", read(path))
    text = re.sub(r"    <edge_field_mask>.*?</edge_field_mask>\n", "", text)
    # Read in schema order: the arrows follow "hard_level_dialog"; the factor comes after the level map's
    # current-location mark, just before "achiev_dlg_pos".
    at = text.index("\n", text.index("<hard_level_dialog>")) + 1
    text = text[:at] + update_edge_arrows() + text[at:]
    at = text.index("    <achiev_dlg_pos>")
    text = text[:at] + "    <fallen_counters_coeff>1.0</fallen_counters_coeff>\n" + text[at:]
    # The tools as the objects whose places the level's inventory shows (in place order), and where each
    # place's count ("x<n>") is written: at its bottom right. Read in schema order: before "scroll_int_coeff".
    text = re.sub(r"    <inventory_xcount_elements_shift .*?</inventory_xcount_elements_shift>\n", "", text)
    text = re.sub(r"    <match3_elements_objects_inventory .*?</match3_elements_objects_inventory>\n", "", text)
    at = text.index("    <scroll_int_coeff>")
    shifts = "".join("<qel_vector><x>{}</x><y>{}</y></qel_vector>".format(*COUNT_SHIFT) for _ in TOOLS)
    names = "".join("<action>{}</action>".format(kind) for _, kind, _, _ in TOOLS)
    write(path, text[:at] +
          "    <inventory_xcount_elements_shift size=\"{}\">{}</inventory_xcount_elements_shift>\n".format(
              len(TOOLS), shifts) +
          "    <match3_elements_objects_inventory size=\"{}\">{}</match3_elements_objects_inventory>\n".format(
              len(TOOLS), names) + text[at:])


def update_resource_script(file_name, listed):
    path = os.path.join(DEMO, file_name)
    text = read(path)
    if not text.endswith("\n"):
        text += "\n"
    lines = [BEGIN_RES]
    for name, file, w, h in listed:
        texture = "tex" + name[3:]
        lines.append('Texture {} {{ filename = "{}/Pictures/{}" }}'.format(texture, DATA_ROOT, file))
        lines.append("Sprite {} {{ texture = {} rect = 0,0,{},{} }}".format(name, texture, w, h))
    lines.append(END_RES)
    write(path, put_between(text, BEGIN_RES, END_RES, "\n".join(lines) + "\n", len(text)))


def put_entries(text, pattern, entries, first_at):
    """Puts each (key, block) of the entries in place of the block the pattern (formatted with the key)
    finds, and a block not yet there right after the one before it (the first at index first_at)."""
    after = first_at
    for key, block in entries:
        found = re.compile(pattern.format(key), re.S).search(text)
        if found:
            text = text[:found.start()] + block + text[found.end():]
            after = found.start() + len(block)
        else:
            text = text[:after] + block + text[after:]
            after += len(block)
    return text


def update_location():
    """The levels' sub-locations, in order, where an earlier run put them; new ones follow the last level,
    before the attic (the location ends with the last game of its last sub-location, the attic's)."""
    path = os.path.join(DEMO, "main.xml")
    text = read(path)
    entries = []
    for level in LEVELS:
        games = [level_game(n, played, 14) for n, played in enumerate([level] + level.get("chain", []))]
        entries.append((level["sub"], sub_location(level["sub"], games)))
    start = text.index("    <Location size=")
    text = put_entries(text, r"        <SubLocation>\s*<n>{}</n>.*?</SubLocation>\n", entries,
                       text.index("\n", start) + 1)
    write(path, recount(text, "Location", "SubLocation"))


def spot(level, index, at=None):
    x, y = at if at else (SPOT_X0 + SPOT_STEP * index, SPOT_Y)
    return (
        "                <sub><name>{caption}</name><sub_location>{sub}</sub_location><start_game>0</start_game>\n"
        "                    <default_name_desc>{caption}</default_name_desc><n>{sub}</n>\n"
        "                    <state_general><sprite>spt_map_spot_small_general</sprite><font>fnt_main</font>"
        "</state_general>\n"
        "                    <state_over><sprite>spt_map_spot_small_over</sprite><font>fnt_main</font></state_over>\n"
        "                    <state_inactive><sprite>spt_map_spot_small_inactive</sprite><font>fnt_suggest</font>"
        "</state_inactive>\n"
        "                    <state_no_finished><sprite>spt_map_spot_small_no_finished</sprite><font>fnt_main</font>"
        "</state_no_finished>\n"
        "                    <position><x>{x}</x><y>{y}</y></position>\n"
        "                    <rect><left>0</left><top>0</top><right>{s}</right><bottom>{s}</bottom></rect>\n"
        "                </sub>\n").format(caption=level["caption"], sub=level["sub"], x=x, y=y, s=SPOT)


def update_maps():
    path = os.path.join(DATA, "Scripts", "Game", "Maps.xml")
    text = read(path)
    entries = [(level["sub"], spot(level, i)) for i, level in enumerate(LEVELS)]
    text = put_entries(text, r"                <sub><name>[^<]*</name><sub_location>{}</sub_location>.*?</sub>\n",
                       entries, text.index("            </location>"))
    write(path, recount(text, "location", "sub"))
    path = os.path.join(DATA, "Maps", "Global_Map_Locations.xml")
    text = read(path)
    entries = [(level["sub"], "        <sub><name>{}</name><sub_location>{}</sub_location><start_game>0</start_game>"
                "<n>{}</n></sub>\n".format(level["caption"], level["sub"], level["sub"])) for level in LEVELS]
    text = put_entries(text, r"        <sub><name>[^<]*</name><sub_location>{}</sub_location>.*?</sub>\n",
                       entries, text.index("    </location>"))
    write(path, recount(text, "location", "sub"))


BUTTON_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")
# The play screen's match-3 widgets, hidden until a level shows them: the five type buttons down the board's
# left side, the two turn buttons on its right, and the moves left under them.
TYPE_BUTTONS_AT = (220, 130)
TURN_BUTTONS_AT = (760, 300)
# Where a place's count is written in the level's inventory, from the place's top left corner.
COUNT_SHIFT = (30, 48)
INVENTORY_AT = (140, 590)  # under the board, above its bottom arrow, clear of the dock of buttons on its right,
# its places above the play screen's own strip (from y 664), which is drawn over it
INVENTORY_PARTS = "m3_inventory.xml"
RESTART_SPLASH_AT = (262, 250)
RESTART_SPLASH_XML = """<?xml version="1.0" encoding="utf-8"?>
<gui name="restart_splash">
    <Resources>Data/Gui/Hiding/hiding.res</Resources>
    <pos x="0" y="0"/>
    <ctrls>
        <ctrl><name>panel</name><type>BackGround</type><pos x="0" y="0"/><sprites><spt>spt_promt_back</spt></sprites><width>500</width><height>140</height></ctrl>
        <ctrl><name>caption_text</name><type>Text</type><pos x="0" y="16"/><width>500</width><height>20</height><font_name>fnt_main</font_name><align>2</align><default_text>No moves left</default_text></ctrl>
        <ctrl><name>desc_text</name><type>Text</type><pos x="0" y="48"/><width>500</width><height>20</height><font_name>fnt_main</font_name><align>2</align><default_text>The board is dealt again.</default_text></ctrl>
        <ctrl><name>button_deal</name><id>2</id><type>Button</type><pos x="230" y="88"/><sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt><spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites><width>40</width><height>40</height></ctrl>
    </ctrls>
</gui>
"""


def update_layout():
    path = os.path.join(DATA, "Gui", "Hiding", "main.xml")
    text = read(path)
    ctrls = []
    for k, name in enumerate(["classic_btn", "group_btn", "spend_btn", "stretch_btn", "gun_btn"]):
        ctrls.append('<ctrl><name>{}</name><type>CheckBox</type><pos x="{}" y="{}"/>{}<width>40</width>'
                     '<height>40</height><visible>0</visible></ctrl>'
                     .format(name, TYPE_BUTTONS_AT[0], TYPE_BUTTONS_AT[1] + 50 * k, BUTTON_SPRITES))
    for k, name in enumerate(["left_rotate_btn", "right_rotate_btn"]):
        ctrls.append('<ctrl><name>{}</name><type>Button</type><pos x="{}" y="{}"/>{}<width>40</width>'
                     '<height>40</height><visible>0</visible><enable>0</enable></ctrl>'
                     .format(name, TURN_BUTTONS_AT[0] + 50 * k, TURN_BUTTONS_AT[1], BUTTON_SPRITES))
    ctrls.append('<ctrl><name>clicks_text2</name><type>Text</type><pos x="{}" y="{}"/><width>100</width>'
                 '<height>20</height><font_name>fnt_main</font_name><align>0</align><text>Moves</text>'
                 '<visible>0</visible></ctrl>'.format(TURN_BUTTONS_AT[0], TURN_BUTTONS_AT[1] + 60))
    ctrls.append('<ctrl><name>clicks_text</name><type>Text</type><pos x="{}" y="{}"/><width>100</width>'
                 '<height>20</height><font_name>fnt_main</font_name><align>0</align><visible>0</visible></ctrl>'
                 .format(TURN_BUTTONS_AT[0], TURN_BUTTONS_AT[1] + 84))
    # Opened when the board has no move left; closing it deals the board again.
    ctrls.append('<ctrl><name>restart_splash</name><class_name>CXDialog</class_name><type>Dialog</type>'
                 '<pos x="{}" y="{}"/><width>500</width><height>140</height><visible>0</visible>'
                 '<cancel_id>2</cancel_id><ext_path>Data/Gui/Hiding/restart_splash.xml</ext_path></ctrl>'
                 .format(*RESTART_SPLASH_AT))
    # The match-3 game's own inventory: the tools are dragged from it onto the board. Every tool has its
    # fixed place in it, shown whether or not the player holds the tool. Its parts are the toolbar strip's
    # without the strip's panel, which would cover the board's effects under it.
    ctrls.append('<ctrl><name>inventory</name><class_name>CStaticInventory</class_name><pos x="{}" y="{}"/>'
                 '<reserve_elements>{}</reserve_elements>'
                 '<ext_path>Data/Gui/Hiding/{}</ext_path><width_segment>64</width_segment>'
                 '<height_segment>64</height_segment><hos_spot_x>80</hos_spot_x><hos_spot_y>20</hos_spot_y>'
                 '<max_visible>7</max_visible><horizontal>1</horizontal><drugable>1</drugable><render_target>inventory_rt</render_target>'
                 '<left_button_id>1</left_button_id><right_button_id>2</right_button_id>'
                 '<template_text_id>caption</template_text_id><text_delta_x>40</text_delta_x>'
                 '<text_delta_y>40</text_delta_y><delta_x_desc>0</delta_x_desc><delta_y_desc>-40</delta_y_desc>'
                 '<take_sound>button_click</take_sound><visible>0</visible></ctrl>'.format(*INVENTORY_AT,
                                                                                          len(TOOLS),
                                                                                          INVENTORY_PARTS))
    block = "        " + BEGIN_XML + "\n" + "".join("        " + c + "\n" for c in ctrls) + "        " + END_XML + "\n"
    write(path, put_between(text, "        " + BEGIN_XML, "        " + END_XML, block, text.index("    </ctrls>")))
    write(os.path.join(DATA, "Gui", "Hiding", "restart_splash.xml"), RESTART_SPLASH_XML)
    strip = read(os.path.join(DATA, "Gui", "Hiding", "inventory.xml"))
    write(os.path.join(DATA, "Gui", "Hiding", INVENTORY_PARTS),
          "".join(line for line in strip.splitlines(True) if "<name>back_inv</name>" not in line))


# The second match-3 game (type 51): one classic level in a sub-location of its own, with a spot on the map's
# right edge. Holes in the top corners, gaps in the bottom corners, two cells whose chips cannot be taken
# ("alpha_matrix"), a move limit, and the turn buttons of the play screen. A player idle for six seconds is
# shown a move, a ring around each of its two cells for three. The end-to-end run clicks this board
# (tests/match3/match3_e2e_test.cpp).
SECOND_GAME = dict(
    key="second", sub=62, caption="Second match", at=(936, 460),
    params=["game_type:0", "game_accept:scores", "game_accept_param:150", "click_limit:12",
            "skip_types:group,spend,stretch"],
    kinds=["01111110", "11111111", "11111111", "11111111", "11111111", "11111111", "11111111", "61111116"],
    alpha=["00000000", "00000000", "00000000", "10000001", "00000000", "00000000", "00000000", "00000000"],
    prompt=(6, 6), effects=HINT)


# A second-game level with a bomb under every cell: each chip that goes sends the bomb under it into the
# player's inventory, and the toolbar's strip (its Panel button) offers the bombs to drag onto the board, where
# each one takes the chips of a square of three by three at once. No goal, and the hint comes late: the
# board is played for as long as the player likes. The end-to-end run collects, opens the strip and drops a
# bomb (tests/app/match3_mini_tools_e2e_test.cpp).
SECOND_BOMBS = dict(
    key="second_bombs", sub=69, caption="Bombs", at=(187, 676),
    params=["game_type:0", "skip_types:group,spend,stretch"],
    bonus=["11111111"] * 8, bonus_tools=["bomb"])


# A second-game level of group play: a click takes a group of three or more like chips joined side by side.
# Its gems carry a special bonus: each gem that goes sends a bomb to the player's inventory, which the
# toolbar's strip (its Panel button) then offers. No goal: the board is played for as long as the player
# likes. A player idle for three seconds is shown a group, a ring around each of its cells. The end-to-end
# run waits for the hint, takes the group and opens the strip (tests/app/match3_mini_groups_e2e_test.cpp).
SECOND_GROUPS = dict(
    key="second_groups", sub=70, caption="Gem groups", at=(771, 676),
    params=["game_type:1", "skip_types:classic,spend,stretch"],
    objects=["red", "green", "blue", "gem"], special=[("bomb", "gem", 99)],
    prompt=(3, 3), effects=HINT)


# A small board that nothing refills: a few runs leave it without a move, the hint soon finds none and the
# restart splash offers a new deal. No goal: the board is played for as long as the player likes. Two of its
# cells are alpha cells ("alpha_matrix"): their chips show at half strength, are never in a run and cannot
# be picked up, so a board whose only runs would need them has no move left. Its picture is wider than the
# screen, so the edge arrows scroll it. The end-to-end runs play it to its dead end and scroll it
# (tests/match3/match3_levels_e2e_test.cpp).
REDEAL = dict(
    key="redeal", sub=63, caption="Dead ends", at=(860, 300),
    params=["game_type:0", "no_spawn:1", "skip_types:group,spend,stretch"],
    kinds=["11111", "11111", "11111", "11111", "11111"], objects=["red", "green", "blue", "yellow"],
    alpha=["00000", "01000", "00000", "00010", "00000"],
    prompt=(1, 1), effects=HINT)


# The level the gem bench's tray opens in its window over the bench (tools/helpergen/helpergen.py): a plain
# classic board with a destroyer under every cell but those of the bottom row, so that each chip a run takes
# there sends one into the level's inventory strip; dragged from there onto the board, a destroyer takes a
# square of three by three and bursts. The bottom row's cells show their plain ground when the chips are
# peeked through. No goal: the board is played for as long as the player likes. It has no spot of its own.
TRAY = dict(key="tray", bonus=["11111111"] * 7 + ["00000000"],
            bonus_tools=["destroyer"], effects=HINT)


def write_redeal_level():
    level = REDEAL
    write(os.path.join(ROOT, level["key"] + ".xml"), level_xml(level))
    # Wider than the screen: the edge arrows scroll it.
    put_sub_location_first(os.path.join(DEMO, "main.xml"), level["sub"], sub_location(
        level["sub"], [level_game(0, dict(level, inventory=[], tutorial=None), 14, "spt_m3_back_wide", WIDE_BACK)]))
    put_map_spot(level["caption"], level["sub"], spot(level, 0, level["at"]),
                 "        <sub><name>{0}</name><sub_location>{1}</sub_location><start_game>0</start_game>"
                 "<n>{1}</n></sub>\n".format(level["caption"], level["sub"]))


def write_second_game(level):
    write(os.path.join(ROOT, level["key"] + ".xml"), level_xml(level))
    # In place of an earlier run's block; a new one goes first in the location and last on the maps.
    path = os.path.join(DEMO, "main.xml")
    text = read(path)
    start = text.index("    <Location size=")
    text = put_entries(text, r"        <SubLocation>\s*<n>{}</n>.*?</SubLocation>\n",
                       [(level["sub"], sub_location(level["sub"], [level_game(0, dict(level, inventory=[], tutorial=None),
                                                                                51)]))],
                       text.index("\n", start) + 1)
    write(path, recount(text, "Location", "SubLocation"))
    for path, indent, closing, entry in (
            (os.path.join(DATA, "Scripts", "Game", "Maps.xml"), "                ", "            </location>",
             spot(level, 0, level["at"])),
            (os.path.join(DATA, "Maps", "Global_Map_Locations.xml"), "        ", "    </location>",
             "        <sub><name>{0}</name><sub_location>{1}</sub_location><start_game>0</start_game>"
             "<n>{1}</n></sub>\n".format(level["caption"], level["sub"]))):
        text = read(path)
        text = put_entries(text, indent + r"<sub><name>[^<]*</name><sub_location>{}</sub_location>.*?</sub>\n",
                           [(level["sub"], entry)], text.index(closing))
        write(path, recount(text, "location", "sub"))


def main():
    write_pictures()
    write_animations()
    write_chips()
    for level in LEVELS:
        for played in [level] + level.get("chain", []):
            write(os.path.join(ROOT, played["key"] + ".xml"), level_xml(played))
    update_resource_script("location.res", sprites)
    update_resource_script("Objects.res", object_sprites)
    update_layout()
    update_game_params()
    update_location()
    update_maps()
    write_tutorials()
    write_second_game(SECOND_GAME)
    write_second_game(SECOND_BOMBS)
    write_second_game(SECOND_GROUPS)
    write_redeal_level()
    write(os.path.join(ROOT, TRAY["key"] + ".xml"), level_xml(TRAY))


if __name__ == "__main__":
    main()
