#!/usr/bin/env python3
"""Makes the demo game's base data: branding pictures, cursor and black sprites, a cursor animation strip,
synthesised sounds and one music track, and the XML and resource files that name them.

Standard library only. Run from anywhere: python3 tools/demogen/demogen.py (writes into data/)."""

import math
import os
import struct
import wave
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import bmpfile  # noqa: E402
import ddsfile  # noqa: E402
import pngfile  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")


def out(path):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    return full


def write_text(path, text):
    with open(out(path), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def write_png(path, width, height, pixel):
    pngfile.write_png(out(path), width, height, pixel)


def write_wav(path, seconds, sample):
    """sample(t) -> float in [-1, 1]; 22050 Hz mono 16-bit."""
    rate = 22050
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames.extend(struct.pack("<h", int(v * 32000)))
    with wave.open(out(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# The splash's pictures, drawn at half the screen's size (the splash stretches each over the whole screen):
# a soft diagonal gradient with a bright disc in the middle, easy to recognise in a screenshot. They are kept
# in the other picture files the engine reads besides PNG: the first as DDS (DXT1 blocks), the second as an
# 8-bit BMP.
BRANDING_W, BRANDING_H = 512, 384
BRANDING_DISC = (240, 230, 200)
# The gradient's steps in the BMP's palette; the disc takes the entry after them.
BRANDING_STEPS = 255


def branding_gradient(t, hue):
    return tuple(int(40 + 150 * t * c) for c in hue)


def in_branding_disc(x, y):
    dx, dy = x - BRANDING_W // 2, y - BRANDING_H // 2
    return dx * dx + dy * dy < 80 * 80


def branding_dds(path, hue):
    def pixel(x, y):
        if in_branding_disc(x, y):
            return BRANDING_DISC
        return branding_gradient((x + y) / (BRANDING_W + BRANDING_H), hue)
    ddsfile.write_dds_dxt1(out(path), BRANDING_W, BRANDING_H, pixel)


def branding_bmp(path, hue):
    palette = [branding_gradient(k / (BRANDING_STEPS - 1), hue) for k in range(BRANDING_STEPS)]
    palette.append(BRANDING_DISC)

    def index(x, y):
        if in_branding_disc(x, y):
            return BRANDING_STEPS
        return round((x + y) / (BRANDING_W + BRANDING_H) * (BRANDING_STEPS - 1))
    bmpfile.write_bmp8(out(path), BRANDING_W, BRANDING_H, palette, index)


def cursor(x, y):
    # A white arrow with a dark edge, pointing to the top-left corner.
    inside = x <= 15 and y <= 23 and x <= y * 0.7 + 1
    edge = inside and (x == 0 or x >= y * 0.7 or y >= 22)
    if edge:
        return (20, 20, 20, 255)
    if inside:
        return (250, 250, 250, 255)
    return (0, 0, 0, 0)


def cursor_strip(x, y):
    # Two frames of 32 x 32: a ring that pulses.
    frame, fx = divmod(x, 32)
    radius = 10 if frame == 0 else 13
    d = math.hypot(fx - 16, y - 16)
    if abs(d - radius) < 1.5:
        return (255, 210, 90, 220)
    return (0, 0, 0, 0)


def hint_arrow_strip(x, y):
    # Two frames of 48 x 32: a golden arrow pointing right (angle 0), nudged forward in the second frame.
    frame, fx = divmod(x, 48)
    fx -= 4 * frame
    head = 28 <= fx <= 44 and abs(y - 16) <= (44 - fx) * 0.9
    shaft = 4 <= fx < 28 and abs(y - 16) <= 4
    if head or shaft:
        edge = abs(y - 16) >= (44 - fx) * 0.9 - 1.5 if head else (abs(y - 16) >= 3 or fx == 4)
        return (120, 70, 10, 255) if edge else (255, 205, 60, 255)
    return (0, 0, 0, 0)


def hint_sand_strip(x, y):
    # Four frames of 56 x 56, the hint button's size: an hourglass whose upper sand runs into the lower bulb.
    frame, fx = divmod(x, 56)
    dx, dy = abs(fx - 28), y - 28
    if abs(dy) > 22 or dx > 18:
        return (0, 0, 0, 0)
    if abs(dy) >= 20:
        return (110, 60, 20, 255)
    width = 2 + abs(dy) * 0.75
    if dx > width:
        return (0, 0, 0, 0)
    if dx > width - 1.5:
        return (230, 230, 240, 255)
    level = 4 + 4 * frame
    if (dy < 0 and -dy < 20 - level) or (dy > 0 and dy > 20 - level) or (dx < 1 and frame < 3):
        return (240, 190, 60, 255)
    return (200, 220, 240, 140)


def write_animation(name, script, *parts):
    """An animation of the shared list: its resource script and the description naming its parts, played one
    after the other."""
    write_text(f"Data/Scripts/Animations/{name}.res", script)
    named = "".join(f"        <part><name>{part}</name></part>\n" for part in parts)
    write_text(f"Data/Scripts/Animations/{name}.xml", f"""<?xml version="1.0" encoding="utf-8"?>
<Animation>
    <Resource path="Data/Scripts/Animations/{name}.res">
{named}    </Resource>
</Animation>
""")


def notebook_flash_strip(x, y):
    # Four frames of 56 x 56: a golden ring around a white page that widens frame by frame, drawn over the
    # notepad button while a new page comes into the notepad.
    frame, fx = divmod(x, 56)
    d = math.hypot(fx - 27.5, y - 27.5)
    radius = 12 + 4 * frame
    if abs(d - radius) <= 2.5:
        return (120, 70, 10, 255) if abs(d - radius) >= 1.5 else (255, 205, 60, 255)
    if abs(fx - 27.5) <= 7 and abs(y - 27.5) <= 9:
        return (250, 250, 240, 255) if abs(fx - 27.5) <= 6 and abs(y - 27.5) <= 8 else (60, 60, 90, 255)
    return (0, 0, 0, 0)


NOTEPAD_BROWN = (150, 90, 40, 255)
NOTEPAD_EDGE = (70, 40, 20, 255)
NOTEPAD_PAPER = (245, 245, 235, 255)
NOTEPAD_LINE = (150, 150, 170, 255)


def notepad_page(y):
    # A page of the open notepad: paper ruled every 12 pixels.
    return NOTEPAD_LINE if y % 12 == 0 else NOTEPAD_PAPER


def notepad_shut(x, y):
    # The shut notepad, 240 x 120, that the notepad's opening starts with: a brown cover with a golden band.
    # Its part is one frame of 120 x 120, but the animation draws every part with the size of its last part's
    # frame (240 x 120), so the whole cover shows.
    if x < 4 or x >= 236 or y < 4 or y >= 116:
        return NOTEPAD_EDGE
    if 100 <= x < 140:
        return (225, 185, 60, 255)
    return NOTEPAD_BROWN


def notepad_unfold(x, y):
    # Two frames of 240 x 120: the cover lifted off the first page, then both pages open about the spine.
    frame, fx = divmod(x, 240)
    if fx < 4 or fx >= 236 or y < 4 or y >= 116 or 118 <= fx < 122:
        return NOTEPAD_EDGE
    if fx < 118 or frame == 1:
        return notepad_page(y)
    return NOTEPAD_BROWN


def map_marker(x, y):
    # The level map's mark of the location the player is in, 40 x 40: a dark ring about a white dot.
    d = math.hypot(x - 19.5, y - 19.5)
    if 11 <= d <= 19.5:
        return (60, 25, 25, 255)
    if d <= 8:
        return (250, 250, 240, 255)
    return (0, 0, 0, 0)


def main():
    branding_dds("Data/Branding/01_qel.dds", (0.4, 0.6, 1.0))
    branding_bmp("Data/Branding/02_studio.bmp", (1.0, 0.5, 0.3))
    write_png("Data/Sprites/Cursors/cursor.png", 32, 32, cursor)
    write_png("Data/Sprites/Cursors/cursor_ring.png", 64, 32, cursor_strip)
    # The black sprite dims the whole picture (the wide one too), drawn unscaled: it is the picture's size.
    write_png("Data/Sprites/black.png", 1280, 800, lambda x, y: (0, 0, 0, 255))
    write_png("Data/Sprites/hint_arrow.png", 96, 32, hint_arrow_strip)
    write_png("Data/Sprites/hint_sand.png", 224, 56, hint_sand_strip)
    write_png("Data/Sprites/notebook_flash.png", 224, 56, notebook_flash_strip)
    write_png("Data/Sprites/notepad_shut.png", 240, 120, notepad_shut)
    write_png("Data/Sprites/notepad_unfold.png", 480, 120, notepad_unfold)
    write_png("Data/Sprites/map_marker.png", 40, 40, map_marker)

    write_wav("Data/Sounds/click.wav", 0.12, lambda t: math.sin(2 * math.pi * 880 * t) * math.exp(-t * 30))
    write_wav("Data/Sounds/whoosh.wav", 0.6,
              lambda t: math.sin(2 * math.pi * (200 + 600 * t) * t) * math.sin(math.pi * t / 0.6) * 0.6)
    notes = [262, 330, 392, 523, 392, 330]
    write_wav("Data/Music/theme.wav", 6.0,
              lambda t: 0.3 * math.sin(2 * math.pi * notes[int(t) % len(notes)] * t) * (1 - (t % 1.0) * 0.6))

    write_text("Data/main.res", """; The game-wide resources: fonts, cursors and the black sprite.
Font fnt_main { filename = "Data/Fonts/sans16.fnt" color = FFFFFFFF }
Font fnt_suggest { filename = "Data/Fonts/sans16.fnt" color = FF9A9AAA }
Texture tex_cursor { filename = "Data/Sprites/Cursors/cursor.png" }
Texture tex_black { filename = "Data/Sprites/black.png" }
Sprite spt_cursor_default { texture = tex_cursor rect = 0,0,32,32 }
Sprite spt_cursor_custom { texture = tex_cursor rect = 0,0,32,32 }
Sprite spt_black { texture = tex_black rect = 0,0,1280,800 }
; The attic's hourglass, whose description names its pictures by these sprites.
Texture tex_demo_hourglass_top { filename = "Data/Maps/Demo/Pictures/hourglass_top.png" }
Texture tex_demo_hourglass_running { filename = "Data/Maps/Demo/Pictures/hourglass_running.png" }
Texture tex_demo_hourglass_bottom { filename = "Data/Maps/Demo/Pictures/hourglass_bottom.png" }
Sprite spt_demo_hourglass_top { texture = tex_demo_hourglass_top rect = 0,0,24,44 }
Sprite spt_demo_hourglass_running { texture = tex_demo_hourglass_running rect = 0,0,24,44 }
Sprite spt_demo_hourglass_bottom { texture = tex_demo_hourglass_bottom rect = 0,0,24,44 }
; The loading screen drawn while a location loads: backdrop, the bar's canvas, line and frame, and the
; marker on the bar's end.
Texture tex_back_loading { filename = "Data/Sprites/Loading/loading_back.png" }
Texture tex_canvas_loading { filename = "Data/Sprites/Loading/loading_canvas.png" }
Texture tex_canvas_loading_over { filename = "Data/Sprites/Loading/loading_canvas_over.png" }
Texture tex_canvas_loading_line { filename = "Data/Sprites/Loading/loading_line.png" }
Texture tex_loading_cursor { filename = "Data/Sprites/Loading/loading_cursor.png" }
Sprite spt_back_loading { texture = tex_back_loading rect = 0,0,1024,768 }
Sprite spt_canvas_loading { texture = tex_canvas_loading rect = 0,0,420,44 }
Sprite spt_canvas_loading_over { texture = tex_canvas_loading_over rect = 0,0,420,44 }
Sprite spt_canvas_loading_line { texture = tex_canvas_loading_line rect = 0,0,400,20 }
Sprite spt_loading_cursor { texture = tex_loading_cursor rect = 0,0,8,20 }
; The font of the cheat mode's list of the location's games.
Font fnt_cm_obj_dialog { filename = "Data/Fonts/sans16.fnt" color = FFFFE080 }
; The bold font of a line of the list of objects to find once its object has left a state linked to others.
Font fnt_list_linked { filename = "Data/Fonts/sansbold16.fnt" color = FFFFFFFF }
; The bold font of the chosen row of the players' list (a list draws its selected row in its text's second
; font, in the text's own colour, so the row stands out by the letters' weight).
Font fnt_row_chosen { filename = "Data/Fonts/sansbold16.fnt" color = FFFFFFFF }
; The crucible of the play screen: the plate under its button, the pot over the button while it rests, the
; pot the player carries.
Texture tex_crucible_plate { filename = "Data/Gui/Hiding/Pictures/crucible_plate.png" }
Texture tex_crucible_front { filename = "Data/Gui/Hiding/Pictures/crucible_front.png" }
Texture tex_crucible_drag { filename = "Data/Gui/Hiding/Pictures/crucible_drag.png" }
Sprite spt_crucible_back { texture = tex_crucible_plate rect = 0,0,48,48 }
Sprite spt_crucible_front { texture = tex_crucible_front rect = 0,0,24,24 }
Sprite spt_crucible_drag { texture = tex_crucible_drag rect = 0,0,40,40 }
; The hint button's charge indicator: the grey face while the hint recharges, the green fill growing over it.
Texture tex_hint_gray { filename = "Data/Sprites/Hint/hint_gray.png" }
Texture tex_hint_green { filename = "Data/Sprites/Hint/hint_green.png" }
Sprite spt_hint_gray { texture = tex_hint_gray rect = 0,0,56,56 }
Sprite spt_hint_green { texture = tex_hint_green rect = 0,0,56,56 }
Texture tex_golden_feather { filename = "Data/Gui/Galleries/Pictures/golden_feather.png" }
Sprite spt_golden_feather { texture = tex_golden_feather rect = 0,0,64,64 }
; The mark a wrong use of an item leaves where it was dropped, centred on that point.
Texture tex_wrong_click { filename = "Data/Gui/Hiding/Pictures/wrong_click.png" }
Sprite spt_wrong_click { texture = tex_wrong_click rect = 0,0,32,32 hotspot = 16,16 }
""")
    write_animation("cursor_anim", "; The pulsing ring drawn under the mouse.\n"
                    'Animation cursor_ring { texture = "Data/Sprites/Cursors/cursor_ring.png" rect = 0,0,32,32 '
                    "frames = 2 fps = 4 mode = FORWARD, LOOP hotspot = 16,16 }\n", "cursor_ring")
    write_animation("hint_arrow", "; The arrow a hint shows where no flight can: its tip at the hot spot.\n"
                    'Animation hint_arrow_part { texture = "Data/Sprites/hint_arrow.png" rect = 0,0,48,32 '
                    "frames = 2 fps = 3 mode = FORWARD, LOOP hotspot = 44,16 }\n", "hint_arrow_part")
    write_animation("notebook_flash", "; The notepad button's flash when a page comes into the notepad: played "
                    "once, centred on the button.\n"
                    'Animation notebook_flash_part { texture = "Data/Sprites/notebook_flash.png" rect = 0,0,56,56 '
                    "frames = 4 fps = 6 mode = FORWARD hotspot = 28,28 }\n", "notebook_flash_part")
    write_animation("notepad_open", "; The notepad's opening, played once in the middle of the notepad before its "
                    "pages show: the shut notepad, then it unfolds.\n"
                    'Animation notepad_shut_part { texture = "Data/Sprites/notepad_shut.png" rect = 0,0,120,120 '
                    "frames = 1 fps = 5 mode = FORWARD, NOLOOP hotspot = 120,60 }\n"
                    'Animation notepad_unfold_part { texture = "Data/Sprites/notepad_unfold.png" rect = 0,0,240,120 '
                    "frames = 2 fps = 10 mode = FORWARD, NOLOOP hotspot = 120,60 }\n",
                    "notepad_shut_part", "notepad_unfold_part")
    write_animation("hint_anim_norm", "; The hint button's animation on the normal difficulty: the sand of an hourglass "
                    "running down, once, from the button's corner.\n"
                    'Animation hint_sand_part { texture = "Data/Sprites/hint_sand.png" rect = 0,0,56,56 '
                    "frames = 4 fps = 2 mode = FORWARD, NOLOOP hotspot = 0,0 }\n", "hint_sand_part")
    write_animation("map_marker", "; The mark of the current location on the level map, centred above its spot.\n"
                    'Animation map_marker_part { texture = "Data/Sprites/map_marker.png" rect = 0,0,40,40 '
                    "frames = 1 fps = 2 mode = FORWARD, LOOP hotspot = 20,20 }\n", "map_marker_part")
    write_text("Data/Scripts/Animations/Animations.xml", """<?xml version="1.0" encoding="utf-8"?>
<Animations>
    <Animation>
        <name>cursor_anim</name>
        <path>Data/Scripts/Animations/cursor_anim.xml</path>
    </Animation>
    <Animation>
        <name>hint_arrow</name>
        <path>Data/Scripts/Animations/hint_arrow.xml</path>
    </Animation>
    <Animation>
        <name>notebook_flash</name>
        <path>Data/Scripts/Animations/notebook_flash.xml</path>
    </Animation>
    <Animation>
        <name>notepad_open</name>
        <path>Data/Scripts/Animations/notepad_open.xml</path>
    </Animation>
    <Animation>
        <name>map_marker</name>
        <path>Data/Scripts/Animations/map_marker.xml</path>
    </Animation>
    <Animation>
        <name>hint_anim_norm</name>
        <path>Data/Scripts/Animations/hint_anim_norm.xml</path>
    </Animation>
</Animations>
""")
    write_text("Data/Scripts/System/Translate.xml", """<?xml version="1.0" encoding="utf-8"?>
<Translates>
    <Word><title>GameTitle</title><value>Qel Adventure</value></Word>
    <Word><title>Money</title><value>Money</value></Word>
    <Word><title>Score</title><value>Score</value></Word>
    <Word><title>Time</title><value>Time</value></Word>
    <Word><title>Relax Mode</title><value>Relaxed play</value></Word>
    <Word><title>Category_1</title><value>Flowers</value></Word>
    <Word><title>Category_2</title><value>Fountains</value></Word>
    <Word><title>Category_3</title><value>Tools</value></Word>
</Translates>
""")
    write_text("Data/Scripts/System/RenderTargets/RTList.xml", """<?xml version="1.0" encoding="utf-8"?>
<Targets>
    <Item name="rt_screen" Width="1024" Height="768" Original="1"/>
    <Item name="inventory_rt" Width="448" Height="64"/>
    <Item name="lab_strip_rt" Width="320" Height="80"/>
</Targets>
""")
    write_text("Data/Scripts/Sounds/SettingsSounds.xml", """<?xml version="1.0" encoding="utf-8"?>
<Settings>
    <Item><Name>DefaultBackMusic</Name><Value>Data/Music/theme.wav</Value><Group>4</Group></Item>
    <Item><Name>extra_evening_song</Name><Value>Data/Music/evening_song.wav</Value><Group>4</Group></Item>
    <Item><Name>button_click</Name><Value>Data/Sounds/click.wav</Value><Group>1</Group></Item>
    <Item><Name>splash_whoosh</Name><Value>Data/Sounds/whoosh.wav</Value><Group>2</Group></Item>
    <Item><Name>find_object</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>find_composite_object</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>find_global_object</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>find_global_object_full</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>get_inventory_obj_after_hiden</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>add_to_notebook</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>get_achi</Name><Value>Data/Sounds/find.wav</Value><Group>1</Group></Item>
    <Item><Name>get_hint</Name><Value>Data/Sounds/hint.wav</Value><Group>1</Group></Item>
    <Item><Name>hint_activate</Name><Value>Data/Sounds/hint.wav</Value><Group>1</Group></Item>
    <Item><Name>level_end</Name><Value>Data/Sounds/level_end.wav</Value><Group>1</Group></Item>
    <Item><Name>game_end</Name><Value>Data/Sounds/level_end.wav</Value><Group>1</Group></Item>
    <Item><Name>game_results</Name><Value>Data/Sounds/level_end.wav</Value><Group>1</Group></Item>
    <Item><Name>end_level_dlg_activate</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>splash_apear</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>splash_disapear</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>menu_btn_press</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>menu_btn_rollover</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>subgame_click</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>location_click</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>location_end_click</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>open_inventory</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>close_inventory</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>press_inventory</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>press_list_inv</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>mini_game_open</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>mini_game_close</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>change_profile</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>use_inv_obj</Name><Value>Data/Sounds/use.wav</Value><Group>1</Group></Item>
    <Item><Name>wrong_use_inv_obj</Name><Value>Data/Sounds/wrong.wav</Value><Group>1</Group></Item>
    <Item><Name>to_inventory_obj</Name><Value>Data/Sounds/whoosh.wav</Value><Group>1</Group></Item>
    <Item><Name>combine_inv_objs</Name><Value>Data/Sounds/use.wav</Value><Group>1</Group></Item>
    <Item><Name>pers_dialog_active</Name><Value>Data/Sounds/whoosh.wav</Value><Group>1</Group></Item>
    <Item><Name>hint_object_dialog</Name><Value>Data/Sounds/dialog.wav</Value><Group>1</Group></Item>
    <Item><Name>active_obj_click_dialog</Name><Value>Data/Sounds/click.wav</Value><Group>1</Group></Item>
</Settings>
""")
    write_text("Data/Scripts/Scenes/SplashScene.res", "; The splash keeps its pictures itself; nothing to declare.\n")
    # The mini-games mode's scene: the grey backdrop it sets under a level that has no background of its own.
    write_png("Data/Scripts/Scenes/Pictures/gray_back.png", 1024, 768, lambda x, y: (96, 96, 100, 255))
    write_text("Data/Scripts/Scenes/BaseGameScene.res",
               "; The mini-games mode's grey backdrop, under a level without a background of its own.\n"
               'Texture GrayBG { filename = "Data/Scripts/Scenes/Pictures/gray_back.png" }\n'
               "Sprite spt_back_default { texture = GrayBG rect = 0,0,1024,768 }\n")
    # The game parameters in the order the game reads them. The rooms' generators add their own lines:
    # variantgen the lantern's alpha, match3gen the screen-edge arrows and the fall speed, gallerygen the hint
    # arrows' life and fade, skipgen the skip button's charge and the inventory kind. While the in-game menu,
    # the settings or the difficulty offer is open the game's clock stands ("pause_game_on_menu"): the room
    # behind them stands still, movies and animations included. The main menu opens with the intro movie
    # ("movie_name_first") and a new adventure with the outro ("play_logo", "movie_name"); the Skip over
    # either shows at once. The profiles dialog's New names the new player in a row of its own list
    # ("authorize_menu_behavior" off), its Rename in the rename dialog; the first start's name dialog asks
    # for the first player.
    write_text("Data/Game_Param.xml", """<?xml version="1.0" encoding="utf-8"?>
<Game_Params>
    <default_player_name>Player</default_player_name>
    <max_list_profiles>5</max_list_profiles>
    <default_window_width>1024</default_window_width>
    <default_window_height>768</default_window_height>
    <ios_test>1</ios_test>
    <loading_position><x>302</x><y>600</y></loading_position>
    <delta_status><x>10</x><y>12</y></delta_status>
    <play_logo>1</play_logo>
    <show_object_pickup_dialog>1</show_object_pickup_dialog>
    <authorize_menu_behavior>0</authorize_menu_behavior>
    <game_name>Qel Adventure</game_name>
    <company>Qel</company>
    <publisher>QelWorks</publisher>
    <game_tech_name>QelAdventure</game_tech_name>
    <black_alpha>128</black_alpha>
    <default_settings>
        <music_volume>70</music_volume>
        <sound_volume>80</sound_volume>
        <sound_effects_volume>80</sound_effects_volume>
        <sound_envirinment_volume>60</sound_envirinment_volume>
        <sound_voice_volume>90</sound_voice_volume>
        <full_screen>0</full_screen>
        <custom_cursor>1</custom_cursor>
        <wide_screen>0</wide_screen>
    </default_settings>
    <movie_name>outro</movie_name>
    <movie_name_first>intro</movie_name_first>
    <default_continue_pos><x>180</x><y>240</y></default_continue_pos>
    <bonus_continue_pos><x>180</x><y>240</y></bonus_continue_pos>
    <ThunderStorm size="1"><desc><name>menu_lamp</name><pos><x>180</x><y>330</y></pos></desc></ThunderStorm>
    <Cursors_Anims size="1"><action>cursor_anim</action></Cursors_Anims>
    <Cursors_Particles size="1"><action>cursor_glow</action></Cursors_Particles>
    <max_false_clicks>5</max_false_clicks>
    <false_clicks_fx>void_click</false_clicks_fx>
    <false_clicks_fx_pos><x>512</x><y>384</y></false_clicks_fx_pos>
    <time_blocked_false_clicks>2</time_blocked_false_clicks>
    <speed_cursor_coeff>0.5</speed_cursor_coeff>
    <level_normal_max_clicks>4</level_normal_max_clicks>
    <level_normal_clicks_fx>void_click</level_normal_clicks_fx>
    <level_normal_clicks_fx_pos><x>512</x><y>384</y></level_normal_clicks_fx_pos>
    <level_normal_time_blocked_clicks>3</level_normal_time_blocked_clicks>
    <level_normal_speed_cursor_coeff>0.4</level_normal_speed_cursor_coeff>
    <level_hard_max_clicks>3</level_hard_max_clicks>
    <level_hard_clicks_fx>void_click</level_hard_clicks_fx>
    <level_hard_clicks_fx_pos><x>512</x><y>384</y></level_hard_clicks_fx_pos>
    <level_hard_time_blocked_clicks>4</level_hard_time_blocked_clicks>
    <level_hard_speed_cursor_coeff>0.3</level_hard_speed_cursor_coeff>
    <hint_charge_time>30</hint_charge_time>
    <first_hint_charge_time>2</first_hint_charge_time>
    <scroll_int_coeff>3000</scroll_int_coeff>
    <add_to_notebook_anim>notebook_flash</add_to_notebook_anim>
    <notebook_anim_pos><x>992</x><y>620</y></notebook_anim_pos>
    <add_to_notebook_anim2>notebook_flash</add_to_notebook_anim2>
    <notebook_anim2_pos><x>992</x><y>620</y></notebook_anim2_pos>
    <add_to_loading_anim>cursor_anim</add_to_loading_anim>
    <loading_anim_pos><x>512</x><y>560</y></loading_anim_pos>
    <void_click_fx>void_click</void_click_fx>
    <mini_window_coeff_open>400</mini_window_coeff_open>
    <pages_notebook_first size="1"><param>0</param></pages_notebook_first>
    <hard_level_dialog>0</hard_level_dialog>
    <global_map_curent_anim>map_marker</global_map_curent_anim>
    <global_map_curent_anim_pos><x>32</x><y>-12</y></global_map_curent_anim_pos>
    <achiev_dlg_pos><x>690</x><y>72</y></achiev_dlg_pos>
    <achiev_dlg_y_offset>10</achiev_dlg_y_offset>
    <achiev_dlg_life_time>4</achiev_dlg_life_time>
    <branding_folder>Data/Branding</branding_folder>
    <achievement_new>1</achievement_new>
    <animation_open_notepad>notepad_open</animation_open_notepad>
    <animation_open_notepad_pos><x>512</x><y>384</y></animation_open_notepad_pos>
    <pause_game_on_menu>1</pause_game_on_menu>
</Game_Params>
""")
    write_text("Data/Scripts/Game/RankProfiles.xml", """<?xml version="1.0" encoding="utf-8"?>
<Ranks>
    <Rank><Name>Newcomer</Name><MinScores>0</MinScores></Rank>
</Ranks>
""")
    write_text("Data/Gui/Splash/splash.res", "; The splash layer draws nothing of its own.\n")
    write_text("Data/Gui/Splash/main.xml", """<?xml version="1.0" encoding="utf-8"?>
<gui name="splash">
    <Resources>Data/Gui/Splash/splash.res</Resources>
    <pos x="0" y="0"/>
    <ctrls>
        <ctrl><name>ButtonSkip</name><type>Button</type></ctrl>
    </ctrls>
</gui>
""")
    write_text("resources/xml/drawing_params.xml", """<?xml version="1.0" encoding="utf-8"?>
<Config>
    <Display>
        <Window fullscreen="0" antialiasing="0" hardware_vertex="1"/>
    </Display>
</Config>
""")


if __name__ == "__main__":
    main()
