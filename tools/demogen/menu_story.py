#!/usr/bin/env python3
"""Writes what the main menu shows besides its own buttons and dialogs:
- the faces of the two buttons drawn over a movie, "Skip" (ends the movie) and "Next" (lets it go on past
  the point where it waits for a click), each face a picture of its own with the caption drawn in, since a
  button over a movie is drawn by itself, without the layout's texts; the menu's resource script and the
  play screen's name them (the play screen has the same two buttons over an object's state movie);
- the story the menu's "Story" button shows: two full-screen comic pages with a line of text each, named
  in the game's main resource script, and their list "Data/Scripts/Game/History.xml";
- the movie "outro" a new adventure opens with: a plate that waits for a click, then a second plate,
  declared in the movie list; the game's parameters name it ("movie_name" with "play_logo") and the intro
  the menu opens with ("movie_name_first"), and both play with the buttons above;
- the menu's own list of animations and movies "Data/Scripts/Scenes/AuthorizeAnim.xml": the green chip
  turning in the sky left of the buttons and, below it, the movie "menu_music_box", over and over: the
  attic's music box with a green chip turning beside it and the laboratory's glow rising above it, layers
  of an animation and of a particle effect that the movie places.

Standard library only. Runs after the fonts and the menu's layout: python3 tools/demogen/menu_story.py"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "guigen"))
import glyphs  # noqa: E402
from demo_files import add_ctrls_once, read, replace_sprite_block, write  # noqa: E402
from pngfile import write_png  # noqa: E402

DATA = os.path.join(HERE, "..", "..", "data", "Data")
MENU_PICTURES = os.path.join(DATA, "Gui", "Authorize", "Pictures")
BEGIN = "; -- movie buttons (tools/demogen/menu_story.py) --"
END = "; -- end of movie buttons --"
STORY_BEGIN = "; -- the menu's story pages (tools/demogen/menu_story.py) --"
STORY_END = "; -- end of the menu's story pages --"

# The movie buttons' faces (normal, hover, pressed, hover-pressed, disabled), as the menu's small buttons.
FACES = [(60, 90, 120, 255), (80, 120, 160, 255), (110, 150, 190, 255), (120, 160, 200, 255), (70, 70, 70, 255)]
FACE_NAMES = ["normal", "hover", "pressed", "hover_pressed", "disabled"]
BORDER = (230, 210, 160, 255)
INK = (250, 250, 240)
BUTTON_W, BUTTON_H = 110, 36
# The caption of each movie button, by the start of its sprites' names.
BUTTONS = [("spt_movie_skip", "Skip"), ("spt_movie_next", "Next")]
# Where the play screen's pair stands.
PLAY_NEXT_AT = (400, 600)
PLAY_SKIP_AT = (520, 600)

# The story's pages: ground colour, the colour of the round shape in the middle and the line of text.
PAGES = [((24, 30, 70), (240, 210, 120), "Long ago a lamp was lit in the attic"),
         ((60, 28, 24), (150, 210, 230), "The old house kept its secrets")]
PAGE_W, PAGE_H = 1024, 768
# The text stands twice the font's size, its top at TEXT_TOP; the shape is a disc of radius DISC.
TEXT_TOP = 600
DISC = 160

# The outro's two plates: text and ground.
PLATES = [("outro_plate1.png", "A new adventure begins", (40, 60, 40)),
          ("outro_plate2.png", "Step into the old house", (70, 40, 70))]
PLATE_W, PLATE_H = 560, 120
OUTRO_PLATE_TIME = 20
OUTRO = """<?xml version="1.0" encoding="UTF-8"?>
<!-- The outro a new adventure may open with: the first plate waits for a click ("parent", read right after
     the picture); without one it stands its time, then the second plate follows. -->
<Scene>
    <life_time>{total}</life_time>
    <Layers>
        <Layer>
            <resource>Data/Movies/outro_plate1.png</resource>
            <parent>1</parent>
            <create_position><x>512</x><y>384</y></create_position>
            <hot_spot>1</hot_spot>
            <enable_time>0</enable_time>
            <life_time>{time}</life_time>
            <alpha_enable_coeff>200</alpha_enable_coeff>
            <alpha_disable_coeff>200</alpha_disable_coeff>
            <max_alpha>255</max_alpha>
        </Layer>
        <Layer>
            <resource>Data/Movies/outro_plate2.png</resource>
            <create_position><x>512</x><y>384</y></create_position>
            <hot_spot>1</hot_spot>
            <enable_time>{time}</enable_time>
            <life_time>{time}</life_time>
            <alpha_enable_coeff>200</alpha_enable_coeff>
            <alpha_disable_coeff>200</alpha_disable_coeff>
            <max_alpha>255</max_alpha>
        </Layer>
    </Layers>
</Scene>
"""
OUTRO_ENTRY = """        <Movie>
            <Name>outro</Name>
            <Dir>Data/Scripts/Objects/Varlin_Movie/outro.xml</Dir>
        </Movie>
"""


def lettered(width, height, ground, text, top, scale, border=None, ink=INK):
    """A picture of one colour with the text centred at the row top, each font pixel drawn scale x scale;
    a border of two pixels when given."""
    font = glyphs.Font()
    cover = font.coverage(text)
    left = (width - font.width(text) * scale) // 2
    fill = ground + (255,) if len(ground) == 3 else ground

    def pixel(x, y):
        if border and (x < 2 or y < 2 or x >= width - 2 or y >= height - 2):
            return border
        alpha = cover.get(((x - left) // scale, (y - top) // scale), 0) if x >= left and y >= top else 0
        return glyphs.blend(fill, ink, alpha) if alpha else fill
    return pixel


def page(ground, disc, text):
    font = glyphs.Font()
    cover = font.coverage(text)
    left = (PAGE_W - font.width(text) * 2) // 2
    fill = ground + (255,)

    def pixel(x, y):
        # The disc in the middle, the text below it.
        if y >= TEXT_TOP and x >= left:
            alpha = cover.get(((x - left) // 2, (y - TEXT_TOP) // 2), 0)
            if alpha:
                return glyphs.blend(fill, INK, alpha)
        dx, dy = x - PAGE_W // 2, y - 300
        if dx * dx + dy * dy < DISC * DISC:
            return disc + (255,)
        return fill
    return pixel


def movie_button(name, at, faces):
    sprites = "".join("<spt>spt_movie_%s_%s</spt>" % (faces, face) for face in FACE_NAMES)
    return ('<ctrl><name>%s</name><type>Button</type><subtype>box</subtype><pos x="%d" y="%d"/>'
            "<sprites>%s</sprites><width>%d</width><height>%d</height><visible>0</visible><enable>0</enable>"
            "</ctrl>" % (name, at[0], at[1], sprites, BUTTON_W, BUTTON_H))


def buttons():
    sprites = []
    for name, caption in BUTTONS:
        for face, fill in zip(FACE_NAMES, FACES):
            file = "%s_%s.png" % (name[4:], face)
            write_png(os.path.join(MENU_PICTURES, file), BUTTON_W, BUTTON_H,
                      lettered(BUTTON_W, BUTTON_H, fill, caption, 9, 1, BORDER))
            sprites.append(("%s_%s" % (name, face), file, BUTTON_W, BUTTON_H, None))
    for script in (os.path.join(DATA, "Gui", "Authorize", "authorize.res"),
                   os.path.join(DATA, "Gui", "Hiding", "hiding.res")):
        replace_sprite_block(script, BEGIN, END, "Data/Gui/Authorize", sprites)
    # The play screen's pair, over the floor above the toolbar: hidden and disabled until an object's state
    # movie offers them (the menu's pair is in its layout, tools/demogen/menu_layout.py).
    add_ctrls_once(os.path.join(DATA, "Gui", "Hiding", "main.xml"),
                   [movie_button("ButtonSkipToContinue", PLAY_NEXT_AT, "next"),
                    movie_button("ButtonSkip", PLAY_SKIP_AT, "skip")])


def story():
    folder = os.path.join(DATA, "Scripts", "Game", "History")
    os.makedirs(folder, exist_ok=True)
    sprites = []
    for i, (ground, disc, text) in enumerate(PAGES, start=1):
        write_png(os.path.join(folder, "page%d.png" % i), PAGE_W, PAGE_H, page(ground, disc, text))
        sprites.append(("spt_history_page%d" % i, "page%d.png" % i, PAGE_W, PAGE_H, None))
    # The pages live in the game's main resources, where the menu's story dialog looks them up.
    path = os.path.join(DATA, "main.res")
    text = read(path)
    if STORY_BEGIN in text:
        text = text[:text.index(STORY_BEGIN)] + text[text.index(STORY_END) + len(STORY_END):].lstrip("\n")
    lines = [STORY_BEGIN]
    for name, file, w, h, _ in sprites:
        texture = "tex" + name[3:]
        lines.append('Texture %s { filename = "Data/Scripts/Game/History/%s" }' % (texture, file))
        lines.append("Sprite %s { texture = %s rect = 0,0,%d,%d }" % (name, texture, w, h))
    lines.append(STORY_END)
    write(path, text + "\n".join(lines) + "\n")
    items = "".join("<action>%s</action>" % name for name, _, _, _, _ in sprites)
    write(os.path.join(DATA, "Scripts", "Game", "History.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<History>\n    <vector size="%d">%s</vector>\n</History>\n'
          % (len(sprites), items))


def outro():
    movies = os.path.join(DATA, "Movies")
    for file, text, ground in PLATES:
        write_png(os.path.join(movies, file), PLATE_W, PLATE_H,
                  lettered(PLATE_W, PLATE_H, ground, text, 44, 2, BORDER))
    declared = os.path.join(DATA, "Scripts", "Objects", "Varlin_Movie")
    write(os.path.join(declared, "outro.xml"), OUTRO.format(total=2 * OUTRO_PLATE_TIME, time=OUTRO_PLATE_TIME))
    path = os.path.join(declared, "Declared.xml")
    text = read(path)
    if "<Name>outro</Name>" not in text:
        write(path, text.replace("    </Movies_array>", OUTRO_ENTRY + "    </Movies_array>"))


# The menu's list: an animation (type 1) drawn about its middle, and a looping scripted movie (type 3) whose
# layers stand from its place, both in the empty sky left of the menu's buttons.
MENU_ANIMATIONS = [("m3_green_plain", 1, False, (120, 200)), ("menu_music_box", 3, True, (60, 420))]
# The movie: the music box's picture at its corner, an animation layer (the chip, its corner at (150, 40)
# from the movie's) and a particle layer (the glow, its emitter at (40, -40)), two seconds each. The glow's
# copies are seeded from the menu's random sequence; a room seeds its own anew, so they change no room.
MENU_MOVIE_TAIL = ("<hot_spot>0</hot_spot><enable_time>0</enable_time><life_time>2</life_time>"
                   "<alpha_enable_coeff>1000</alpha_enable_coeff><alpha_disable_coeff>1000</alpha_disable_coeff>"
                   "<max_alpha>255</max_alpha></Layer>\n")
MENU_MOVIE = ("""<?xml version="1.0" encoding="UTF-8"?>
<!-- The menu's music box: the box, a chip turning beside it and the laboratory's glow above it. -->
<Scene>
    <life_time>2</life_time>
    <Layers>
        <Layer><resource>Data/Maps/Demo/Actions/Pictures/ac_music_box.png</resource>"""
              "<create_position><x>0</x><y>0</y></create_position>" + MENU_MOVIE_TAIL +
              "        <Layer><animation>m3_green_plain</animation><anim_loop>1</anim_loop>"
              "<create_anim_position><x>150</x><y>40</y></create_anim_position>" + MENU_MOVIE_TAIL +
              "        <Layer><particle>lab_glow</particle>"
              "<create_fx_position><x>40</x><y>-40</y></create_fx_position>" + MENU_MOVIE_TAIL +
              """    </Layers>
</Scene>
""")
MENU_MOVIE_ENTRY = """        <Movie>
            <Name>menu_music_box</Name>
            <Dir>Data/Scripts/Objects/Varlin_Movie/menu_music_box.xml</Dir>
        </Movie>
"""


def menu_animations():
    declared = os.path.join(DATA, "Scripts", "Objects", "Varlin_Movie")
    write(os.path.join(declared, "menu_music_box.xml"), MENU_MOVIE)
    path = os.path.join(declared, "Declared.xml")
    text = read(path)
    if "<Name>menu_music_box</Name>" not in text:
        write(path, text.replace("    </Movies_array>", MENU_MOVIE_ENTRY + "    </Movies_array>"))
    entries = "".join(
        "        <object><name>%s</name>%s<position><x>%d</x><y>%d</y></position><rotation>0</rotation>"
        "<hide>0</hide><type>%d</type></object>\n" % (name, "<loop>1</loop>" if loop else "", at[0], at[1], kind)
        for name, kind, loop, at in MENU_ANIMATIONS)
    write(os.path.join(DATA, "Scripts", "Scenes", "AuthorizeAnim.xml"),
          '<?xml version="1.0" encoding="utf-8"?>\n<Animations>\n    <Objects size="%d">\n%s    </Objects>\n'
          "</Animations>\n" % (len(MENU_ANIMATIONS), entries))


def main():
    buttons()
    story()
    outro()
    menu_animations()


if __name__ == "__main__":
    main()
