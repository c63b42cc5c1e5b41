#!/usr/bin/env python3
"""The adventure's second location, the cottage: the location sequence goes on from the house (Demo) to it,
and its end completes the adventure. Small on purpose: two rooms, Mira's and Theo's, each a hidden-object
scene that reuses one of the two desks of the house (tools/twinsgen) with its pictures, things and layout.
Theo's room opens only once Mira's is won (the sub-location condition "subloc"); until then its spot on
the cottage's map shows the locked look. Mira's room asks for the map's splash ("dialog_after_global"): the
map that opens after it comes dimmed for a moment.

It writes the location's folder data/Data/Maps/Cottage/ (main.xml, its resource script, the objects and
texts the rooms name, the map of its one room and the level sprites that put the map's title on it), adds
the location to the sequence (data/Data/Maps/Global_Map_Locations.xml) and moves the closing comics from
the house's player blocks to the cottage's: they now end the adventure. The map's spot labels are written
by tools/guigen/map_spots_gui.py, which reads this map too.

Run from the project root after tools/twinsgen/twinsgen.py: python3 tools/cottagegen/cottagegen.py"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "guigen"))
from pngfile import write_png  # noqa: E402
from demo_files import MAP_SPOT, read, write  # noqa: E402
from room_builder import Raw, game, sub_location  # noqa: E402
import glyphs  # noqa: E402

DATA = os.path.join("data", "Data")
MAPS = os.path.join(DATA, "Maps")
DEMO = os.path.join(MAPS, "Demo")
NAME = "Cottage"
FOLDER = os.path.join(MAPS, NAME)
DATA_ROOT = "Data/Maps/" + NAME
SEQUENCE = os.path.join(MAPS, "Global_Map_Locations.xml")
TWINS_ROOT = "Data/Maps/Demo/Twins"

# The map's title, drawn into the plate the house's map shows its title on (400 x 28 at 312, 20): as a
# level sprite of this location it covers that place on this location's map only.
TITLE = "The cottage"
TITLE_PLATE = (312, 20, 400, 28)
TITLE_SCALE = 1

# The two rooms: sub-location number, caption, the desk whose scene it plays, its things, where its spot
# stands on the map (64 x 64) and the condition that opens it (None: open from the start).
SPOT = 64
ROOMS = [
    (71, "Mira's room", "mira", ("ribbon", "pencil"), (302, 300), None),
    (72, "Theo's room", "theo", ("kite", "ball"), (658, 300), "subloc:71"),
]
TEXTS = {"ribbon": "Ribbon", "pencil": "Pencil", "kite": "Kite", "ball": "Ball"}

# The map's splash: Mira's room asks for it, so the next map opened (after her room) comes dimmed for
# SPLASH_MS, the player block's splash time.
SPLASH_MS = 2000

# Theo's room, the cottage's last, gives the house's coin once won: the after-level pick-up shows its big
# picture with a title and a line, and the coin then flies into the inventory strip. The coin's description
# and its pictures are the house's own (tools/demogen), listed among the cottage's things.
REWARD_ROOM = 72
REWARD = ("<inventory_finish><image>spt_reward_coin</image><delta_obj><x>136</x><y>64</y></delta_obj>"
          "<list size=\"1\"><action>coin</action></list><title_text>reward_theo_title</title_text>"
          "<desc_text>reward_theo_desc</desc_text></inventory_finish>")
REWARD_TEXTS = [("reward_theo_title", "Theo's lucky coin"), ("reward_theo_desc", "It goes to your things.")]
COIN_DESC = "Data/Maps/Demo/Objects/coin.xml"

# The closing comics: the pages that end the adventure, now after the cottage.
COMICS = '<comics_end size="2"><action>spt_comic_end1</action><action>spt_comic_end2</action></comics_end>'


def block(name, index, start):
    return """        <block>
            <Name>{}</Name>
            <player_index>{}</player_index>
            <global_map>{}/map.xml</global_map>
            <game_time>600</game_time>
            {}
            <splash_time>{}</splash_time>
            <start_game>{}</start_game>
        </block>
""".format(name, index, DATA_ROOT, COMICS, SPLASH_MS, start)


def room(n, caption, desk, things, condition):
    finds = "|".join("twins_{}#1".format(t) for t in things)
    # The room open from the start, Mira's, asks for the splash of the next map.
    behavior = (["dialog_after_global"] if not condition else []) + ["global_map", "game"]
    lock = ('            <enable_work_dependes size="1"><action>{}</action></enable_work_dependes>\n'.format(condition)
            if condition else "")
    scene = game(0, "cottage_" + desk, "{}/{}.xml".format(TWINS_ROOT, desk), 0, game_name=caption,
                 Backgrounds=["spt_twins_{}_room".format(desk)],
                 game_params=["finds:" + finds, "find_count:{}".format(len(things)), "click_score:100"],
                 game_behavior=behavior, inventory_finish=Raw(REWARD) if n == REWARD_ROOM else None)
    return sub_location(n, [scene], enable_default=0 if condition else 1, before_games=lock)


def main_xml():
    # The rooms in the order they are played: the location ends with the last game of its last room.
    subs = "".join(room(n, caption, desk, things, condition)
                   for n, caption, desk, things, _, condition in ROOMS)
    return """<?xml version="1.0" encoding="utf-8"?>
<Location>
    <TechName>{name}</TechName>
    <Resources>{root}/location.res</Resources>
    <LevelSpritesPath>{root}/level_sprites.xml</LevelSpritesPath>
    <Players_Desc_Blocks size="2">
{mira}{theo}    </Players_Desc_Blocks>
    <Location size="{count}">
{subs}    </Location>
</Location>
""".format(name=NAME, root=DATA_ROOT, mira=block("Mira", 0, 0), theo=block("Theo", 1, 0), count=len(ROOMS),
           subs=subs)


def map_xml():
    spots = []
    for n, caption, _, _, (x, y), condition in ROOMS:
        # The shared spot, with the texts a locked or finished cottage room shows before its closing tag; the
        # card's line holds about 40 letters. A locked room (one with a condition) has a caption but no text
        # of its own: the map tells why from the rooms its opening waits on.
        spot = MAP_SPOT.format(caption=caption, n=n, x=x, y=y, s=SPOT)
        closing = "                </sub>\n"
        texts = ""
        if condition:
            texts += """                    <disable_caption>Not yet</disable_caption>
"""
        texts += ("""                    <finish_caption>Searched</finish_caption><finish_text>Nothing is left to find in {c}.</finish_text>
""".format(c=caption))
        spots.append(spot[:-len(closing)] + texts + closing)
    return """<?xml version="1.0" encoding="utf-8"?>
<map>
    <Rooms size="1">
        <room>
            <room_id>0</room_id>
            <map_desc>cottage_map</map_desc>
            <back_sprite>spt_global_map_back</back_sprite>
            <location size="{count}">
{spots}            </location>
        </room>
    </Rooms>
</map>
""".format(count=len(ROOMS), spots="".join(spots))


def title_picture():
    font = glyphs.Font()
    cover = font.coverage(TITLE)
    x0, y0, w, h = TITLE_PLATE
    left = (w - font.width(TITLE)) // 2
    top = (h - font.height) // 2

    def pixel(x, y):
        face = (92, 60, 32, 255) if x in (0, w - 1) or y in (0, h - 1) else (58, 38, 24, 255)
        alpha = cover.get((x - left, y - top), 0)
        return glyphs.blend(face, (250, 240, 214), alpha) if alpha else face
    write_png(os.path.join(FOLDER, "Pictures", "title.png"), w, h, pixel)


def resources():
    return """; The cottage's own pictures: the two desks' rooms (drawn by tools/twinsgen), the closing comics and the
; map's title.
Texture tex_twins_mira_room {{ filename = "{twins}/Pictures/mira.png" }}
Sprite spt_twins_mira_room {{ texture = tex_twins_mira_room rect = 0,0,1024,768 }}
Texture tex_twins_theo_room {{ filename = "{twins}/Pictures/theo.png" }}
Sprite spt_twins_theo_room {{ texture = tex_twins_theo_room rect = 0,0,1024,768 }}
Texture tex_comic_end1 {{ filename = "Data/Maps/Demo/Pictures/comic_end1.png" }}
Sprite spt_comic_end1 {{ texture = tex_comic_end1 rect = 0,0,1024,768 }}
Texture tex_comic_end2 {{ filename = "Data/Maps/Demo/Pictures/comic_end2.png" }}
Sprite spt_comic_end2 {{ texture = tex_comic_end2 rect = 0,0,1024,768 }}
Texture tex_cottage_title {{ filename = "{root}/Pictures/title.png" }}
Sprite spt_cottage_title {{ texture = tex_cottage_title rect = 0,0,{w},{h} }}
Texture tex_reward_coin {{ filename = "Data/Maps/Demo/Pictures/coin_big.png" }}
Sprite spt_reward_coin {{ texture = tex_reward_coin rect = 0,0,128,128 }}
""".format(twins=TWINS_ROOT, root=DATA_ROOT, w=TITLE_PLATE[2], h=TITLE_PLATE[3])


def level_sprites():
    return """<?xml version="1.0" encoding="utf-8"?>
<map_level_sprites>
    <map_level_sprites_array size="1">
        <level_sprite><spt_name>spt_cottage_title</spt_name><coord><x>{}</x><y>{}</y></coord></level_sprite>
    </map_level_sprites_array>
</map_level_sprites>
""".format(TITLE_PLATE[0], TITLE_PLATE[1])


def objects():
    things = [t for _, _, _, room_things, _, _ in ROOMS for t in room_things]
    listed = "".join("    <Object>{}/Objects/twins_{}.xml</Object>\n".format(TWINS_ROOT, t) for t in things)
    listed += "    <Object>{}</Object>\n".format(COIN_DESC)
    texts = "".join("    <Element><Token>twins_find_{}</Token><Text>{}</Text></Element>\n".format(t, TEXTS[t])
                    for t in things)
    texts += "".join("    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(token, words)
                     for token, words in REWARD_TEXTS)
    write(os.path.join(FOLDER, "Objects.xml"), "<Objects>\n" + listed + "</Objects>\n")
    write(os.path.join(FOLDER, "Objects.res"),
          "; The cottage's things keep their pictures in their descriptions; the coin's are sprites.\n"
          'Texture tex_demo_coin_icon { filename = "Data/Maps/Demo/Pictures/coin_icon.png" }\n'
          "Sprite spt_demo_coin_icon { texture = tex_demo_coin_icon rect = 0,0,40,40 }\n"
          'Texture tex_demo_coin_big { filename = "Data/Maps/Demo/Pictures/coin_big.png" }\n'
          "Sprite spt_demo_coin_big { texture = tex_demo_coin_big rect = 0,0,128,128 }\n")
    write(os.path.join(FOLDER, "Localization.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<Localization>\n' + texts + "</Localization>\n")


def add_to_sequence():
    text = read(SEQUENCE)
    text = re.sub(r"\s*<Level><mini_game>\d+</mini_game><name>{}</name></Level>".format(NAME), "", text)
    entry = "    <Level><mini_game>0</mini_game><name>{}</name></Level>\n".format(NAME)
    at = text.index("</Levels>")
    write(SEQUENCE, text[:at] + entry + text[at:])


def comics_to_the_end():
    # The house is no longer the last location: its end leads on to the cottage, whose end shows the pages.
    path = os.path.join(DEMO, "main.xml")
    write(path, re.sub(r"\s*<comics_end size=\"\d+\">.*?</comics_end>", "", read(path), flags=re.S))


def main():
    os.makedirs(os.path.join(FOLDER, "Pictures"), exist_ok=True)
    write(os.path.join(FOLDER, "main.xml"), main_xml())
    write(os.path.join(FOLDER, "map.xml"), map_xml())
    write(os.path.join(FOLDER, "location.res"), resources())
    write(os.path.join(FOLDER, "level_sprites.xml"), level_sprites())
    title_picture()
    objects()
    add_to_sequence()
    comics_to_the_end()


if __name__ == "__main__":
    main()
