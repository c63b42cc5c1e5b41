#!/usr/bin/env python3
"""Writes the demo's boathouse into "data/Data/Maps/Demo/Boathouse": a small hidden-object scene (sub-location 65,
its spot on the location map placed by tools/guigen/map_spots_gui.py, in the second row) whose one listed thing,
a crate drifting out of reach, is fetched with a grapple the player makes in the inventory. The coil of rope on
the jetty and the hook on the wall go into the inventory when clicked; let go one on the other in the toolbar's
strip they become the grapple (each names the other as its partner and the grapple as what they make; while one
is carried the other's place shows a golden rim), and the grapple let go on the crate finds it, which wins the
room. The hint button never points at the crate but at what fetches it: the rope and the hook while they lie in
the room; with both held, the inventory's own hint marks them; once the grapple is made, the hint brings the
toolbar's inventory up and points at the grapple there.
The jetty's odds and ends (a lantern, an oar, a bucket, a bottle, a float and two shells) go into the
inventory too and are of no further use: with the rope and the hook they are more than the strip's seven
places show, so the strip scrolls by its arrows; the second shell, of the first one's type, joins its place.
A loose board on the wall hides a secret: clicked, it is taken and a silver coin shows beside its place for a
few seconds (it fades out over the last three); clicked in that time, the coin is found for its bonus.
The room awards the demo's two medals as it is won: "Sharp eye" when no hint found anything, and "Steady
hand" besides when the player missed no more than twice (the medals' names in that string order, so that
the second may follow the first).

It draws the pictures, writes the objects, the scene layout and the texts, the icons in the location's
object sprites, the room's picture in the location's sprites, the sub-location and its spot on the location
map. Shared files are edited additively (between marker lines, or by whole entries of this room), so a new
run replaces what an earlier run added.

The positions below are what the end-to-end runs click: keep tests/scenes/boathouse_e2e_test.cpp and
tests/app/inventory_strip_e2e_test.cpp in step when they change.

Run from the project root: tools/boathousegen/boathousegen.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from pngfile import write_png  # noqa: E402
from demo_files import replace_sprite_block, write  # noqa: E402
from room_builder import build, game, scene_row  # noqa: E402
from room_builder import scene_layout as scene_layout_of  # noqa: E402

DATA = os.path.join("data", "Data")
DEMO = os.path.join(DATA, "Maps", "Demo")
ROOT = os.path.join(DEMO, "Boathouse")
PICTURES = os.path.join(ROOT, "Pictures")
OBJECTS = os.path.join(ROOT, "Objects")
DATA_ROOT = "Data/Maps/Demo/Boathouse"
SUB_LOCATION = 65
SPOT = (860, 460)
CAPTION = "Boathouse"
BEGIN = "; -- boathouse (tools/boathousegen) --"
END = "; -- end of boathouse --"
CLEAR = (0, 0, 0, 0)

# Where the jetty and the water lie in the room's picture.
JETTY_TOP = 380
WATER_TOP = 420

ROPE = (210, 170, 110, 255)
ROPE_DARK = (150, 115, 70, 255)
IRON = (90, 94, 104, 255)
IRON_LIGHT = (170, 176, 190, 255)


# --- pictures ---------------------------------------------------------------------------------------------

def boathouse(x, y):
    """A boathouse: a wall of dark boards, a jetty of light planks along the left, and the water beyond."""
    if y >= WATER_TOP or (y >= JETTY_TOP and x >= 600):
        ripple = math.sin(x / 23.0 + y / 9.0) > 0.85
        return (120, 170, 200, 255) if ripple else (40, 90, 130, 255)
    if y >= JETTY_TOP:
        return (92, 66, 40, 255) if x % 80 < 3 else (176, 140, 96, 255)
    return (70, 52, 36, 255) if x % 48 < 2 else (104, 78, 52, 255)


def rope(x, y, w, h):
    """A coil of rope: three rings seen from above."""
    d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
    r = min(w, h) / 2 - 1
    if d > r or d < r * 0.3:
        return CLEAR
    return ROPE_DARK if int(d / (r * 0.7 / 4)) % 2 else ROPE


def hook(x, y, w, h):
    """An iron hook: an eye at the top, a shank and a curve to a point."""
    cx = w / 2
    if math.hypot(x + 0.5 - cx, y + 0.5 - 7) <= 6 and math.hypot(x + 0.5 - cx, y + 0.5 - 7) >= 3:
        return IRON
    if abs(x + 0.5 - cx) <= 3 and 12 <= y < h - 18:
        return IRON_LIGHT if x + 0.5 < cx else IRON
    d = math.hypot(x + 0.5 - (cx - 9), y + 0.5 - (h - 18))
    if 6 <= d <= 12 and y + 0.5 >= h - 18:
        return IRON
    if cx - 22 <= x < cx - 15 and h - 28 <= y < h - 16:
        return IRON
    return CLEAR


def grapple(x, y, w, h):
    """The grapple: the hook on the left, its rope coiled to the right of it."""
    if x < w // 2:
        return hook(x, y, w // 2, h)
    return rope(x - w // 2, y + 4 - h // 4, w - w // 2, h // 2 + 8)


def lantern(x, y, w, h):
    """A lantern: a ring to hang it by, a dark frame round a lit glass, a base."""
    cx = w / 2
    d = math.hypot(x + 0.5 - cx, y + 0.5 - 6)
    if y < 12:
        return IRON if 3 <= d <= 6 else CLEAR
    if y < 16 or y >= h - 6:
        return IRON if abs(x + 0.5 - cx) < w / 2 - 2 else CLEAR
    if x < 4 or x >= w - 4 or abs(x + 0.5 - cx) < 2:
        return IRON
    return (250, 210, 90, 255) if abs(x + 0.5 - cx) < 8 else (230, 170, 60, 255)


def oar(x, y, w, h):
    """An oar standing on its blade: a thin shaft, a grip at the top, a broad blade below."""
    cx = w / 2
    if y >= h - 24:
        return (140, 96, 50, 255) if abs(x + 0.5 - cx) < w / 2 - 1 - (h - 1 - y) // 12 else CLEAR
    if y < 8:
        return (90, 60, 34, 255) if abs(x + 0.5 - cx) < 5 else CLEAR
    return (190, 140, 80, 255) if abs(x + 0.5 - cx) < 3 else CLEAR


def bucket(x, y, w, h):
    """A tin bucket: its handle's arc over a body narrowing to its foot, two dark bands round it."""
    cx = w / 2
    if y < 14:
        d = math.hypot(x + 0.5 - cx, y + 0.5 - 14)
        return IRON if w / 2 - 6 <= d <= w / 2 - 3 else CLEAR
    half = w / 2 - 1 - (y - 14) * 6 / (h - 14)
    if abs(x + 0.5 - cx) > half:
        return CLEAR
    if y < 18 or 28 <= y < 31 or y >= h - 4:
        return IRON
    return IRON_LIGHT


def bottle(x, y, w, h):
    """A green bottle: a cork, a narrow neck, a round shoulder and a body."""
    cx = w / 2
    if y < 6:
        return (180, 140, 90, 255) if abs(x + 0.5 - cx) < 4 else CLEAR
    if y < 18:
        return (40, 120, 60, 255) if abs(x + 0.5 - cx) < 4 else CLEAR
    if y < 24:
        return (40, 120, 60, 255) if abs(x + 0.5 - cx) < 4 + (y - 17) * (w / 2 - 5) / 6 else CLEAR
    if abs(x + 0.5 - cx) >= w / 2 - 1:
        return CLEAR
    return (120, 200, 140, 255) if x + 0.5 - cx < -4 and y < h - 6 else (40, 120, 60, 255)


def net_float(x, y, w, h):
    """A fishing net's float: a red and white disc, a dark rim."""
    d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
    if d > w / 2 - 1:
        return CLEAR
    if d > w / 2 - 4:
        return (90, 30, 30, 255)
    return (220, 50, 40, 255) if y < h / 2 else (240, 240, 235, 255)


def shell(x, y, w, h):
    """A scallop shell: a fan of pale ribs from its hinge at the bottom, dark lines between them."""
    dx, dy = x + 0.5 - w / 2, h - 2 - (y + 0.5)
    r = math.hypot(dx, dy)
    if dy < 0:
        return (200, 150, 130, 255) if abs(dx) < 8 and dy > -2 else CLEAR
    if r > min(w / 2, h - 2) - 1:
        return CLEAR
    rib = int((math.atan2(dy, dx) / math.pi) * 9)
    line = abs((math.atan2(dy, dx) / math.pi) * 9 - rib - 0.5) > 0.42
    return (150, 90, 80, 255) if line else ((245, 200, 180, 255) if rib % 2 else (235, 170, 150, 255))


def glow(x, y, w, h):
    """The mark of an inventory element the carried item combines with: a golden rim round its place."""
    if 3 <= x < w - 3 and 3 <= y < h - 3:
        return CLEAR
    return (250, 210, 60, 255)


def crate(x, y, w, h):
    """A wooden crate, its lower part under the water line."""
    if x < 2 or x >= w - 2 or y < 2:
        return CLEAR
    if y >= h - 12:
        return (70, 110, 140, 255) if (x // 6) % 2 else (60, 100, 130, 255)
    if x < 7 or x >= w - 7 or y < 7 or (h - 12) // 2 - 2 <= y < (h - 12) // 2 + 2:
        return (110, 70, 30, 255)
    return (170, 120, 60, 255)


def loose_board(x, y, w, h):
    """A lighter board loose on the wall, a nail head at each end."""
    if 2 <= x < w - 2 and (6 <= y < 12 or h - 12 <= y < h - 6) and abs(x + 0.5 - w / 2) < 3:
        return (60, 60, 66, 255)
    if x < 2 or x >= w - 2:
        return (92, 66, 40, 255)
    return (190, 150, 100, 255)


def coin(x, y, w, h):
    """A silver coin: a light face, a dark rim and a dark mark in the middle."""
    d = math.hypot(x + 0.5 - w / 2, y + 0.5 - h / 2)
    if d > w / 2 - 1:
        return CLEAR
    if d > w / 2 - 5 or d < 5:
        return (110, 112, 124, 255)
    return (215, 218, 228, 255)


# Name (also the type), picture, size, where it lies, and what it is: "take" goes into the inventory, "made"
# is only ever made in the inventory, "listed" is the thing to find, "secret" opens the hidden things of its
# group when clicked, "hidden" shows only once its group's secret is opened.
THINGS = [
    ("rope", rope, (48, 48), (200, 320), "take"),
    ("hook", hook, (40, 56), (700, 180), "take"),
    ("grapple", grapple, (56, 48), None, "made"),
    ("crate", crate, (80, 64), (740, 470), "listed"),
    ("board", loose_board, (40, 96), (440, 220), "secret"),
    ("coin", coin, (36, 36), (520, 260), "hidden"),
    ("lantern", lantern, (40, 52), (90, 200), "take"),
    ("oar", oar, (24, 64), (300, 300), "take"),
    ("bucket", bucket, (44, 44), (380, 340), "take"),
    ("bottle", bottle, (24, 48), (600, 300), "take"),
    ("float", net_float, (36, 36), (560, 470), "take"),
    ("shell", shell, (48, 28), (100, 388), "take"),
]
# A second of a thing, placed elsewhere: an object of its own, of the thing's type and with its picture, so
# that both go into one place of the strip, counted.
COPIES = [("shell_2", "shell", (500, 388))]
# The secret's group, how long (seconds) the coin it opens stays, and what finding the coin scores.
SECRET = 1
SECRET_SECONDS = 6
SECRET_BONUS = 500
# The rim's size: the strip's places are 64 apart.
GLOW = 60
TEXTS = {"bh_find_crate": "Drifting crate", "bh_rope": "Rope", "bh_hook": "Hook", "bh_grapple": "Grapple",
         "bh_board": "Loose board", "bh_coin": "Silver coin", "bh_lantern": "Lantern", "bh_oar": "Oar",
         "bh_bucket": "Bucket", "bh_bottle": "Bottle", "bh_float": "Net float", "bh_shell": "Shell"}


def object_file(name, kind, size, thing=None):
    """The object's description; a copy names the thing whose type, picture and texts it shares."""
    thing = thing or name
    path = "{}/Pictures/{}.png".format(DATA_ROOT, thing)
    if kind == "take":
        state = ("            <sprite>{}</sprite>\n            <mode>ToInventory</mode>\n"
                 "            <sound_fx>pick_up</sound_fx>\n").format(path)
    elif kind == "listed":
        # Out of reach: no click takes it (its place in the layout says so); the grapple does. The hint
        # never points at the crate itself but at what fetches it, the objects its state links: the rope
        # and the hook while they lie in the room; once both are held, at neither (the inventory's own hint
        # shows what they make together); once the grapple is made, at the grapple in the inventory.
        # (The state's members are read in the order of its schema: the linked objects last.)
        state = ("            <sprite>{}</sprite>\n"
                 "            <inventory_cast_obj>bh_grapple</inventory_cast_obj>\n"
                 "            <linked_objects>bh_grapple;bh_rope;bh_hook</linked_objects>\n").format(path)
    else:
        state = "            <sprite>{}</sprite>\n".format(path)
    # The description's members are read in the order of its schema: the combination before the sprites.
    more = ""
    if name == "grapple":
        more += "    <particle_combine_objects>sparkle</particle_combine_objects>\n"
    partner = {"rope": "hook", "hook": "rope"}.get(name)
    if partner:
        more += "    <inventory_combi>bh_{}</inventory_combi>\n    <combi_result>bh_grapple</combi_result>\n".format(
            partner)
    icon = "    <sprite_icon>spt_bh_{}_icon</sprite_icon>\n".format(thing) if kind in ("take", "made") else ""
    if partner:
        # Shown on this item's place while its partner is carried.
        icon += "    <sprite_icon_add>spt_bh_glow</sprite_icon_add>\n"
    return ("<Object>\n    <name>bh_{n}</name>\n    <name_desc>{desc}</name_desc>\n    <type>bh_{t}</type>\n"
            "    <states>\n        <state>\n{state}        </state>\n    </states>\n{more}"
            "    <sprite>{p}</sprite>\n{icon}    <layer>3</layer>\n    <decor>{decor}</decor>\n"
            "    <hide_alpha>255</hide_alpha>\n</Object>\n").format(
                n=name, t=thing, desc="bh_find_crate" if kind == "listed" else "bh_" + thing, state=state, more=more,
                p=path,
                icon=icon, decor=0 if kind in ("listed", "hidden") else 1)


def secret_fields(kind):
    """The placed object's secret: the group a "secret" opens, or the group that opens a "hidden" one with
    the seconds it then stays and its bonus."""
    if kind == "secret":
        return "<hide_mutex_secret>{}</hide_mutex_secret>".format(SECRET)
    if kind == "hidden":
        return ("<hide_object_mutex>{}</hide_object_mutex><time_secret_last>{}</time_secret_last>"
                "<bonus_score>{}</bonus_score>").format(SECRET, SECRET_SECONDS, SECRET_BONUS)
    return ""


def scene_layout():
    placed = [(name, at, kind) for name, _, _, at, kind in THINGS if at]
    kinds = {name: kind for name, _, _, _, kind in THINGS}
    placed += [(name, at, kinds[thing]) for name, thing, at in COPIES]
    return scene_layout_of([scene_row("bh_" + name, at, "<click_type>1</click_type>" if kind == "listed" else "",
                                      secret_fields(kind)) for name, at, kind in placed])


# The medals the room awards as it is won: the "end" trigger gives the first when no hint found anything,
# "false_clicks" the second with at most two misses (and no hint).
ACHIEVEMENTS = "end#0%medal_sharp_eye|false_clicks#2%steady_hand"

def room():
    names = [name for name, _, _, _, _ in THINGS] + [name for name, _, _ in COPIES]
    return {
        "sub": SUB_LOCATION,
        "sprites": (BEGIN, END, DATA_ROOT, [("spt_bh_room", "boathouse.png", 1024, 768, None)]),
        "objects": (DATA_ROOT + "/Objects/", ["{}/Objects/bh_{}.xml".format(DATA_ROOT, name) for name in names]),
        "texts": ("bh_", TEXTS),
        "games": [game(0, "boathouse", DATA_ROOT + "/scene.xml", 0, level_time=900, Backgrounds=["spt_bh_room"],
                       game_params=["finds:bh_crate#1", "find_count:1", "click_score:100",
                                    "achievements:" + ACHIEVEMENTS],
                       game_behavior=["global_map", "game"])],
        "spot": (CAPTION, SPOT),
    }


def main():
    os.makedirs(PICTURES, exist_ok=True)
    os.makedirs(OBJECTS, exist_ok=True)
    write_png(os.path.join(PICTURES, "boathouse.png"), 1024, 768, boathouse)
    icons = []
    for name, draw, (w, h), _, kind in THINGS:
        write_png(os.path.join(PICTURES, name + ".png"), w, h, lambda x, y, d=draw, w=w, h=h: d(x, y, w, h))
        write(os.path.join(OBJECTS, "bh_{}.xml".format(name)), object_file(name, kind, (w, h)))
        if kind in ("take", "made"):
            icons.append(("spt_bh_{}_icon".format(name), name + ".png", w, h, None))
    sizes = {name: (size, kind) for name, _, size, _, kind in THINGS}
    for name, thing, _ in COPIES:
        size, kind = sizes[thing]
        write(os.path.join(OBJECTS, "bh_{}.xml".format(name)), object_file(name, kind, size, thing))
    write_png(os.path.join(PICTURES, "glow.png"), GLOW, GLOW, lambda x, y: glow(x, y, GLOW, GLOW))
    icons.append(("spt_bh_glow", "glow.png", GLOW, GLOW, None))
    write(os.path.join(ROOT, "scene.xml"), scene_layout())
    replace_sprite_block(os.path.join(DEMO, "Objects.res"), BEGIN, END, DATA_ROOT, icons)
    build(room())


if __name__ == "__main__":
    main()
