#!/usr/bin/env python3
"""The satchel beside the toolbar's item strip and its glow: a small picture of a satchel at the strip's left
end that lights up with a golden ring while the pointer rests on it. The ring is the game-wide sprite
"spt_inventory_hint" (data/Data/main.res), so while the hint shows two items of the strip that go together,
the strip's winking hint pulses its brightness (the strip's "min_alpha_hint", "max_alpha_hint" and
"coeff_alpha_hint" in toolbar.xml set how far and how fast).

Writes the two pictures (data/Data/Gui/Hiding/Pictures/), the satchel's sprite at the end of hiding.res, the
ring's sprite at the end of main.res, the satchel's control in toolbar.xml and the hint's pulse on the
strip's control there. The satchel stands where no room has a thing to click and clear of the strip's
places, the search list's rows and the texts of the panel's left end.

Run from anywhere: python3 tools/guigen/inventory_glow_gui.py"""
import math
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
HIDING = os.path.join(DATA, "Gui", "Hiding")
PICTURES = os.path.join(HIDING, "Pictures")
FOLDER = "Data/Gui/Hiding/Pictures"
BEGIN = "; -- the satchel's glow (tools/guigen/inventory_glow_gui.py) --"
END = "; -- end of the satchel's glow --"

# The satchel: its place on the screen (left of the strip, which starts at x 140, under the money's line)
# and its size; the ring around it is RING pixels square, centred on it.
SATCHEL_AT = (92, 716)
SATCHEL = 40
RING = 52
# The hint's pulse: the ring's alpha swings between these at this many alpha units a second.
PULSE = (40, 255, 400)

CLEAR = (0, 0, 0, 0)
LEATHER = (150, 96, 48)
LEATHER_DARK = (92, 56, 26)
FLAP = (178, 120, 62)
BUCKLE = (236, 200, 96)
GOLD = (255, 214, 110)


def inside_rounded(x, y, left, top, right, bottom, radius):
    """Whether (x, y) lies in the rectangle whose corners are rounded by the radius."""
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return math.hypot(x - cx, y - cy) <= radius


def satchel(x, y):
    """A satchel seen from the front: a rounded body with a darker outline, a flap over its top with a
    buckle, and a strap arching over it."""
    if inside_rounded(x, y, 6, 14, 33, 36, 5):
        if not inside_rounded(x, y, 7, 15, 32, 35, 4):
            return LEATHER_DARK + (255,)
        if 17 <= x <= 22 and 20 <= y <= 24:
            return BUCKLE + (255,)
        if y < 24:
            return FLAP + (255,)
        return (LEATHER_DARK if y == 24 else LEATHER) + (255,)
    d = math.hypot((x - 19.5) / 12.0, (y - 15) / 12.0)
    if 0.84 <= d <= 1.0 and y < 15:
        return LEATHER_DARK + (255,)
    return CLEAR


def ring(x, y):
    """A golden ring whose light falls off inside and outside its line: clear in the middle, so the satchel
    shows through."""
    c = RING / 2 - 0.5
    r = math.hypot(x - c, y - c)
    a = math.exp(-((r - 22.0) / 3.0) ** 2)
    alpha = int(round(255 * a))
    return GOLD + (alpha,) if alpha > 4 else CLEAR


def replace_block(path, lines):
    """Writes the lines at the end of a resource script between the marker lines, dropping an earlier run's."""
    with open(path) as f:
        text = f.read()
    if BEGIN in text:
        text = text[:text.index(BEGIN)] + text[text.index(END) + len(END):].lstrip("\n")
    if not text.endswith("\n"):
        text += "\n"
    with open(path, "w") as f:
        f.write(text + "\n".join([BEGIN] + lines + [END]) + "\n")


def dress_toolbar(path):
    """The satchel's control at the end of the toolbar's controls and the pulse on the strip's control."""
    with open(path) as f:
        text = f.read()
    text = re.sub(r"<min_alpha_hint>[^<]*</min_alpha_hint><max_alpha_hint>[^<]*</max_alpha_hint>"
                  r"<coeff_alpha_hint>[^<]*</coeff_alpha_hint>", "", text)
    pulse = ("<min_alpha_hint>{}</min_alpha_hint><max_alpha_hint>{}</max_alpha_hint>"
             "<coeff_alpha_hint>{}</coeff_alpha_hint>").format(*PULSE)
    strip = text.index("<name>inventory</name>")
    at = text.index("<scroll_sound>", strip)
    text = text[:at] + pulse + text[at:]
    text = re.sub(r"        <ctrl><name>inventory_glow</name>.*\n", "", text)
    ctrl = ("<ctrl><name>inventory_glow</name><type>BackGround</type><pos x=\"{}\" y=\"{}\"/>"
            "<sprites><spt>spt_inventory_satchel</spt></sprites><width>{}</width><height>{}</height>"
            "<selected>1</selected><select_spt>spt_inventory_hint</select_spt></ctrl>").format(
                SATCHEL_AT[0], SATCHEL_AT[1], SATCHEL, SATCHEL)
    at = text.index("    </ctrls>")
    text = text[:at] + "        " + ctrl + "\n" + text[at:]
    with open(path, "w") as f:
        f.write(text)


def main():
    os.makedirs(PICTURES, exist_ok=True)
    write_png(os.path.join(PICTURES, "inventory_satchel.png"), SATCHEL, SATCHEL, satchel)
    write_png(os.path.join(PICTURES, "inventory_hint.png"), RING, RING, ring)
    replace_block(os.path.join(HIDING, "hiding.res"), [
        'Texture tex_inventory_satchel {{ filename = "{}/inventory_satchel.png" }}'.format(FOLDER),
        "Sprite spt_inventory_satchel {{ texture = tex_inventory_satchel rect = 0,0,{0},{0} }}".format(SATCHEL),
    ])
    # The ring is drawn at the satchel's corner: its hot spot centres it on the satchel.
    hot = (RING - SATCHEL) // 2
    replace_block(os.path.join(DATA, "main.res"), [
        'Texture tex_inventory_hint {{ filename = "{}/inventory_hint.png" }}'.format(FOLDER),
        "Sprite spt_inventory_hint {{ texture = tex_inventory_hint rect = 0,0,{0},{0} hotspot = {1},{1} }}".format(
            RING, hot),
    ])
    dress_toolbar(os.path.join(HIDING, "toolbar.xml"))


if __name__ == "__main__":
    main()
