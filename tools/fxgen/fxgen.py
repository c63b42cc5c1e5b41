#!/usr/bin/env python3
"""Writes the demo effects: the particle textures in "data/Data/Sprites/fx_textures", the effect files
and their declarations ("Data/Scripts/Particles/magic.xml", "data/Scripts/Particles/main.res"), one light
("data/Scripts/Lighting/Descritpion.xml" with its sprite) and one wind ("Data/Scripts/Wind/Declaration.xml"
with its leaf) under the names the main menu asks for, the effect that follows the mouse, and the main
menu's particle list. Effect files use the format of docs/particles.md.

Run from the project root: tools/fxgen/fxgen.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import pngfile  # noqa: E402

DATA = os.path.join("data", "Data")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_png(path, width, height, pixel):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    pngfile.write_png(path, width, height, pixel)


def clamp(v):
    return max(0, min(255, int(round(v))))


def soft_dot(size):
    """A white dot fading out towards its rim."""
    def pixel(x, y):
        r = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
        return (255, 255, 255, clamp(255 * max(0.0, 1.0 - r) ** 1.5))
    return pixel


def star(size):
    """A four-pointed sparkle: two thin crossing rays over a small glow."""
    def pixel(x, y):
        dx = abs(x + 0.5 - size / 2) / (size / 2)
        dy = abs(y + 0.5 - size / 2) / (size / 2)
        ray = max(0.0, 1.0 - dx) * max(0.0, 1.0 - dy * 8) + max(0.0, 1.0 - dy) * max(0.0, 1.0 - dx * 8)
        glow = max(0.0, 1.0 - math.hypot(dx, dy) * 2.5)
        return (255, 255, 255, clamp(255 * min(1.0, ray + glow)))
    return pixel


def leaf(x, y):
    """An autumn leaf: an ellipse turned 45 degrees with a darker vein."""
    u = ((x - 12) + (y - 12)) / math.sqrt(2)
    v = ((x - 12) - (y - 12)) / math.sqrt(2)
    inside = (u / 11) ** 2 + (v / 5) ** 2 <= 1.0
    if not inside:
        return (0, 0, 0, 0)
    if abs(v) < 0.7:
        return (120, 60, 20, 255)
    shade = 0.8 + 0.2 * (u / 11)
    return (clamp(220 * shade), clamp(120 * shade), 40, 255)


def lamp_glow(x, y):
    """A warm round glow for the menu's lamp light."""
    r = math.hypot(x + 0.5 - 64, y + 0.5 - 64) / 64
    return (255, 210, 140, clamp(255 * max(0.0, 1.0 - r) ** 2))


EFFECTS = {
    # Sparkles twinkling on a clickable area: a few stars that grow and fade where they are born.
    "sparkle.ptc": """# Sparkles on a clickable area: stars that flare up where they are born and fade.
particles 1
emitter sparkle
  texture star.png 32 32
  blend add
  rate 6
  duration 1
  life 0.6 1.2
  speed 0 8
  spread 360
  radius 24
  size 6 22
  spin -60 60
  color 0 FFF2C0
  color 1 FFC060
  alpha 0 0
  alpha 0.3 255
  alpha 1 0
  seed 11
end
""",
    # The pick-up burst of a found object.
    "find_object.ptc": """# The burst around a found object while it flies to the inventory.
particles 1
emitter find_object
  texture dot.png 32 32
  blend add
  rate 90
  duration 1
  life 0.3 0.8
  speed 20 90
  spread 360
  gravity 0 40
  size 14 2
  color 0 FFFFFF
  color 0.5 FFE080
  color 1 FF8040
  alpha 0 255
  alpha 1 0
  seed 12
end
""",
    # The trail of an empty click: a ring of dust puffs that settles.
    "void_click.ptc": """# The puff of an empty click: one short burst that settles and fades.
particles 1
emitter void_click
  texture dot.png 32 32
  blend alpha
  rate 120
  duration 0.15
  life 0.4 0.7
  speed 30 70
  spread 360
  size 10 4
  color 0 D0D8FF
  alpha 0 200
  alpha 1 0
  seed 13
end
""",
    # The glow that follows the mouse: a few soft motes born round the pointer.
    "cursor_glow.ptc": """# The glow under the mouse pointer: soft motes that gather round it and fade.
particles 1
emitter cursor_glow
  texture dot.png 32 32
  blend add
  rate 14
  duration 1
  life 0.3 0.6
  speed 2 10
  spread 360
  radius 6
  size 10 4
  color 0 FFF0C0
  alpha 0 160
  alpha 1 0
  seed 15
end
""",
    # A match-3 tool's burst where it was dropped on the board: a short blast of hot sparks that fly out and
    # fade.
    "tool_burst.ptc": """# The burst of a match-3 tool dropped on the board: hot sparks that fly out and fade.
particles 1
emitter tool_burst
  texture dot.png 32 32
  blend add
  rate 240
  duration 0.4
  life 0.8 1.4
  speed 60 240
  spread 360
  radius 10
  size 18 6
  color 0 FFF0A0
  color 0.5 FF9040
  color 1 FF4020
  alpha 0 255
  alpha 0.6 200
  alpha 1 0
  seed 16
end
""",
    # Fireflies drifting up in the main menu.
    "fireflies.ptc": """# Fireflies rising slowly over the main menu.
particles 1
emitter fireflies
  texture dot.png 32 32
  blend add
  rate 8
  duration 2
  life 3 5
  speed 10 30
  direction 90
  spread 70
  gravity 0 -6
  radius 180
  size 8 12
  color 0 C0FF80
  color 1 FFFFA0
  alpha 0 0
  alpha 0.2 220
  alpha 0.8 220
  alpha 1 0
  seed 14
end
""",
}


def main():
    fx = os.path.join(DATA, "Sprites", "fx_textures")
    write_png(os.path.join(fx, "dot.png"), 32, 32, soft_dot(32))
    write_png(os.path.join(fx, "star.png"), 32, 32, star(32))
    write_png(os.path.join(DATA, "Sprites", "Wind", "leaf.png"), 24, 24, leaf)
    write_png(os.path.join(DATA, "Sprites", "Lights", "lamp_glow.png"), 128, 128, lamp_glow)

    particles = os.path.join(DATA, "Scripts", "Particles")
    for name, text in EFFECTS.items():
        write(os.path.join(particles, "Effects", name), text)
    declarations = [
        ("sparkle", "sparkle.ptc", "<type>1</type>"),
        ("find_object", "find_object.ptc", "<loop>0</loop><type>3</type>"),
        ("void_click", "void_click.ptc", "<loop>0</loop>"),
        ("fireflies", "fireflies.ptc", ""),
        ("Get_Hint", "get_hint.ptc", "<loop>0</loop>"),
        ("Get_Hint_Move", "get_hint_move.ptc", "<loop>0</loop>"),
        ("cursor_glow", "cursor_glow.ptc", ""),
        ("tool_burst", "tool_burst.ptc", "<loop>0</loop>"),
    ]
    items = "".join(
        "        <particle><name>%s</name><dir>Data\\Scripts\\Particles\\Effects\\%s</dir>%s</particle>\n"
        % (name, file, extra) for name, file, extra in declarations)
    write(os.path.join(particles, "magic.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<magic_particles>\n    <array>\n' + items +
          "    </array>\n</magic_particles>\n")
    write(os.path.join(particles, "main.res"),
          "; Pictures the particle effects' owners draw themselves; the effects keep theirs in the atlas.\n")

    lighting = os.path.join(DATA, "Scripts", "Lighting")
    write(os.path.join(lighting, "Lights.res"),
          'Texture tex_lamp_glow { filename = "Data/Sprites/Lights/lamp_glow.png" }\n'
          "Sprite spt_lamp_glow { texture = tex_lamp_glow rect = 0,0,128,128 hotspot = 64,64 }\n")
    write(os.path.join(lighting, "Descritpion.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<LightsManager>\n'
          "    <Resources>Data/Scripts/Lighting/Lights.res</Resources>\n"
          "    <Lights>\n        <Light><name>menu_lamp</name><path>Data/Scripts/Lighting/menu_lamp.xml</path></Light>\n"
          "    </Lights>\n</LightsManager>\n")
    write(os.path.join(lighting, "menu_lamp.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<Light>\n    <Sprite>spt_lamp_glow</Sprite>\n'
          "    <Ability>0</Ability>\n    <Receiver>0</Receiver>\n    <MaxLightDensity>180</MaxLightDensity>\n"
          "    <TimeFrequency>1</TimeFrequency>\n    <Emission>2</Emission>\n    <Param1>1.5</Param1>\n"
          "    <Param2>4</Param2>\n</Light>\n")

    wind = os.path.join(DATA, "Scripts", "Wind")
    write(os.path.join(wind, "Declaration.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<Declarations>\n    <declaration_array>\n'
          "        <declaration><Name>leafs1</Name><Dir>Data/Scripts/Wind/autumn.xml</Dir></declaration>\n"
          "    </declaration_array>\n</Declarations>\n")
    write(os.path.join(wind, "autumn.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<Wind>\n'
          "    <Sprites><action>Data/Sprites/Wind/leaf.png</action></Sprites>\n"
          "    <density>12</density>\n    <coeff_speed>10</coeff_speed>\n"
          "    <gravity><x>0</x><y>1</y></gravity>\n    <max_alpha>230</max_alpha>\n</Wind>\n")

    write(os.path.join(DATA, "Scripts", "Scenes", "AuthorizeParticles.xml"),
          '<?xml version="1.0" encoding="UTF-8"?>\n<ParticlesScene>\n    <upper_layer>\n'
          "        <instance><name>fireflies</name><position><x>512</x><y>640</y></position><loop>1</loop></instance>\n"
          "    </upper_layer>\n</ParticlesScene>\n")


if __name__ == "__main__":
    main()
