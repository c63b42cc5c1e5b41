#!/usr/bin/env python3
"""Writes the demo's shop, garden and laboratory: the articles (four, one too dear for a new player), their
pictures and "Purchases.res", the garden bed, the laboratory's six purchases (one needing another, one an
artefact, three opened by the artefact) with their pictures and particle effects, the dialogs' layouts and pictures (the articles' price tip among them); adds the dialogs, the shop button and the
laboratory button to the play screen's layer, money to the room's objects and the laboratory's mark to the
hall's game, each only when it is not there yet, so that a second run changes nothing."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pngfile import write_png  # noqa: E402
import glyphs  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")
SHOP = os.path.join(DATA, "Scripts", "Shoping")
LAB = os.path.join(DATA, "Scripts", "Game", "Laboratory")
GUI = os.path.join(DATA, "Gui", "Shop")
PICS = os.path.join(GUI, "Pictures")
HIDING = os.path.join(DATA, "Gui", "Hiding")

# The garden bed, in picture coordinates (the dialog covers the whole picture).
BED = (420, 180, 900, 560)
# name, caption, price, category, pieces on offer, picture size, colour
ARTICLES = [
    ("rose", "Rose", 30, 1, 3, 48, (200, 40, 60)),
    ("sunflower", "Sunflower", 60, 1, 2, 48, (240, 200, 40)),
    ("fountain", "Fountain", 5000, 2, 1, 96, (70, 130, 220)),
    ("killer", "Spade", 20, 3, 5, 40, (150, 150, 160)),
]
# name, price, needs, artefact, place, colour, the places of its permanent glows (above its 64 x 64 picture)
LAB_OBJECTS = [
    ("lamp", 20, [], False, (300, 260), (240, 220, 120), [(332, 232)]),
    ("telescope", 30, ["lamp"], False, (560, 240), (120, 160, 220), [(576, 212), (608, 212)]),
    ("elixir", 10, [], True, (760, 300), (120, 220, 140), []),
    # What the elixir opens: with them and the lamp on offer the strip holds more than its four places, and
    # its arrows scroll it.
    ("candle", 40, ["elixir"], False, (180, 440), (230, 110, 50), []),
    ("globe", 60, ["elixir"], False, (420, 450), (160, 90, 200), []),
    ("quill", 80, ["elixir"], False, (660, 440), (220, 220, 220), []),
]
# The particle effects of the laboratory: the burst of a purchase and the glow of what stands there.
LAB_BURST = "lab_buy"
LAB_GLOW = "lab_glow"
LAB_EFFECTS = {
    LAB_BURST: ("lab_buy.ptc", "<loop>0</loop>", """# The burst of a laboratory purchase: bright motes flung out around the bought element.
particles 1
emitter lab_buy
  texture dot.png 32 32
  blend add
  rate 400
  duration 0.6
  life 0.5 1.0
  speed 140 260
  spread 360
  radius 12
  size 26 10
  color 0 FFFFFF
  color 1 FFD060
  alpha 0 255
  alpha 0.6 255
  alpha 1 0
  seed 21
end
"""),
    LAB_GLOW: ("lab_glow.ptc", "", """# The glow over an element standing in the laboratory: warm motes rising slowly.
particles 1
emitter lab_glow
  texture dot.png 32 32
  blend add
  rate 30
  duration 2
  life 0.8 1.4
  speed 15 35
  direction 90
  spread 50
  radius 10
  size 18 6
  color 0 FFFFFF
  color 1 FFE0A0
  alpha 0 255
  alpha 1 0
  seed 22
end
"""),
}
BUTTON_SPRITES = ("<sprites><spt>spt_btn_normal</spt><spt>spt_btn_hover</spt><spt>spt_btn_pressed</spt>"
                  "<spt>spt_btn_hover_pressed</spt><spt>spt_btn_disabled</spt></sprites>")


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def disc(size, colour):
    r = size / 2.0

    def pixel(x, y):
        d = ((x + 0.5 - r) ** 2 + (y + 0.5 - r) ** 2) ** 0.5
        if d < r - 2:
            return colour + (255,)
        if d < r:
            return (40, 30, 20, 255)
        return (0, 0, 0, 0)
    return pixel


# The catalogue's marks beside a category: a triangle pointing down on the open one, right on the others
# (ROW_MARK square, drawn ROW_MARK_AT from the row's corner, right of the captions).
ROW_MARK = 20
ROW_MARK_AT = (206, 2)


def row_mark(open_row):
    def pixel(x, y):
        # Along the triangle's axis a runs from its base (0) to its tip (ROW_MARK - 1), b across it.
        a, b = (y, x) if open_row else (x, y)
        half = (ROW_MARK - 1 - a) / 2.0
        d = abs(b + 0.5 - ROW_MARK / 2.0)
        if a < 2 or a >= ROW_MARK - 2 or d >= half:
            return (0, 0, 0, 0)
        return (235, 215, 160, 255) if d < half - 2 else (110, 80, 40, 255)
    return pixel


def framed(fill, border, width, height, edge=3):
    def pixel(x, y):
        if x < edge or y < edge or x >= width - edge or y >= height - edge:
            return border
        return fill
    return pixel


def shop_back(x, y):
    left, top, right, bottom = BED
    if left <= x < right and top <= y < bottom:
        return (110, 75, 45, 255) if (x // 24 + y // 24) % 2 else (100, 68, 40, 255)
    if 20 <= x < 300 and 100 <= y < 660:
        return (40, 30, 24, 255)
    return (60, 120, 60, 255)


TIP_WIDTH = 200
TIP_FILL = (80, 50, 30, 255)
TIP_BORDER = (220, 180, 90, 255)


def tip_edge(top):
    def pixel(x, y):
        edge = y < 2 if top else y >= 8
        return TIP_BORDER if edge or x < 2 or x >= TIP_WIDTH - 2 else TIP_FILL
    return pixel


def tip_middle(x, y):
    return TIP_BORDER if x < 2 or x >= TIP_WIDTH - 2 else TIP_FILL


def lab_back(x, y):
    if y > 600:
        return (70, 50, 40, 255)
    return (50, 50, 70, 255) if (x // 32 + y // 32) % 2 else (56, 56, 78, 255)


def write_pictures():
    os.makedirs(PICS, exist_ok=True)
    write_png(os.path.join(PICS, "shop_back.png"), 1024, 768, shop_back)
    write_png(os.path.join(PICS, "lab_back.png"), 1024, 768, lab_back)
    write_png(os.path.join(PICS, "cast_back.png"), 320, 140, framed((40, 30, 24, 240), (170, 140, 90, 255), 320, 140))
    # The price tip's frame: a top and a bottom edge and a middle that stretches down to the text.
    write_png(os.path.join(PICS, "tip_top.png"), TIP_WIDTH, 10, tip_edge(True))
    write_png(os.path.join(PICS, "tip_middle.png"), TIP_WIDTH, 200, tip_middle)
    write_png(os.path.join(PICS, "tip_bottom.png"), TIP_WIDTH, 10, tip_edge(False))
    write_png(os.path.join(PICS, "row_open.png"), ROW_MARK, ROW_MARK, row_mark(True))
    write_png(os.path.join(PICS, "row_closed.png"), ROW_MARK, ROW_MARK, row_mark(False))
    for name, _, _, _, _, size, colour in ARTICLES:
        write_png(os.path.join(PICS, name + ".png"), size, size, disc(size, colour))
        write_png(os.path.join(PICS, name + "_icon.png"), 40, 40, disc(40, colour))
    for name, _, _, _, _, colour, _ in LAB_OBJECTS:
        write_png(os.path.join(PICS, "lab_" + name + ".png"), 64, 64, disc(64, colour))
        write_png(os.path.join(PICS, "lab_" + name + "_icon.png"), 48, 48, disc(48, colour))


def write_shop():
    res = "; The shop's articles: the picture drawn in the garden and the list's icon of each.\n"
    objects = ""
    for name, caption, price, category, count, size, _ in ARTICLES:
        res += 'Texture tex_%s { filename = "Data/Gui/Shop/Pictures/%s.png" }\n' % (name, name)
        res += 'Texture tex_%s_icon { filename = "Data/Gui/Shop/Pictures/%s_icon.png" }\n' % (name, name)
        res += "Sprite spt_%s { texture = tex_%s rect = 0,0,%d,%d }\n" % (name, name, size, size)
        res += "Sprite spt_%s_icon { texture = tex_%s_icon rect = 0,0,40,40 }\n" % (name, name)
        write(os.path.join(SHOP, "Articles", name + ".xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Object>\n    <name>%s</name>\n"
              "    <name_desc>%s</name_desc>\n    <sprite>spt_%s</sprite>\n    <sprite_icon>spt_%s_icon</sprite_icon>\n"
              "    <price>%d</price>\n    <category>%d</category>\n    <shop_cnt>%d</shop_cnt>\n</Object>\n"
              % (name, caption, name, name, price, category, count))
        objects += "        <Object>Data/Scripts/Shoping/Articles/%s.xml</Object>\n" % name
    write(os.path.join(SHOP, "Purchases.res"), res)
    write(os.path.join(SHOP, "Purchases.xml"),
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Purchases>\n    <Objects>\n" + objects +
          "    </Objects>\n</Purchases>\n")
    left, top, right, bottom = BED
    write(os.path.join(SHOP, "Garden.xml"),
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<garden>\n    <fields size=\"1\">\n"
          "        <field><n>0</n><rect><left>%d</left><top>%d</top><right>%d</right><bottom>%d</bottom></rect>"
          "</field>\n    </fields>\n</garden>\n" % (left, top, right, bottom))


def write_laboratory():
    res = "; The laboratory's purchases: each one's icon in the list and its picture in the room.\n"
    rows = ""
    for name, price, needs, artefact, (x, y), _, glows in LAB_OBJECTS:
        res += 'Texture tex_lab_%s { filename = "Data/Gui/Shop/Pictures/lab_%s.png" }\n' % (name, name)
        res += 'Texture tex_lab_%s_icon { filename = "Data/Gui/Shop/Pictures/lab_%s_icon.png" }\n' % (name, name)
        res += "Sprite spt_lab_%s { texture = tex_lab_%s rect = 0,0,64,64 }\n" % (name, name)
        res += "Sprite spt_lab_%s_icon { texture = tex_lab_%s_icon rect = 0,0,48,48 }\n" % (name, name)
        depends = ""
        if needs:
            depends = "<dependes_objects size=\"%d\">%s</dependes_objects>" % (
                len(needs), "".join("<action>%s</action>" % n for n in needs))
        constant = ""
        if glows:
            constant = "<const_particles size=\"%d\">%s</const_particles>" % (len(glows), "".join(
                "<particle><particle_constantly>%s</particle_constantly><particle_constantly_pos><x>%d</x><y>%d</y>"
                "</particle_constantly_pos></particle>" % (LAB_GLOW, gx, gy) for gx, gy in glows))
        rows += ("        <object><name>%s</name><icon_spt>spt_lab_%s_icon</icon_spt><element_spt>spt_lab_%s"
                 "</element_spt><position><x>%d</x><y>%d</y></position><particle>%s</particle><money>%d</money>"
                 "%s%s%s</object>\n") % (name, name, name, x, y, LAB_BURST, price, depends,
                                         "<artefact>1</artefact>" if artefact else "", constant)
    write(os.path.join(LAB, "Laboratory.res"), res)
    particles = os.path.join(DATA, "Scripts", "Particles")
    for name, (file_name, flags, text) in LAB_EFFECTS.items():
        write(os.path.join(particles, "Effects", file_name), text)
        add_once(os.path.join(particles, "magic.xml"), "<name>%s</name>" % name,
                 "        <particle><name>%s</name><dir>Data\\Scripts\\Particles\\Effects\\%s</dir>%s</particle>\n"
                 % (name, file_name, flags), "    </array>")
    write(os.path.join(LAB, "Laboratory.xml"),
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Laboratory>\n"
          "    <Resources>Data/Scripts/Game/Laboratory/Laboratory.res</Resources>\n"
          "    <Objects_Descs size=\"%d\">\n%s    </Objects_Descs>\n</Laboratory>\n" % (len(LAB_OBJECTS), rows))


def ctrl(body):
    return "        <ctrl>" + body + "</ctrl>\n"


def text(name, x, y, width, default="", align=0, extra="", height=24):
    shown = "<default_text>%s</default_text>" % default if default else ""
    return ctrl("<name>%s</name><type>Text</type><pos x=\"%d\" y=\"%d\"/><width>%d</width><height>%d</height>"
                "<font_name>fnt_main</font_name><align>%d</align>%s%s" % (name, x, y, width, height, align, shown,
                                                                          extra))


def button(name, x, y, caption=None, ident=None, visible=True, sprites=BUTTON_SPRITES):
    out = ctrl("<name>%s</name>%s<type>Button</type><pos x=\"%d\" y=\"%d\"/>%s<width>40</width><height>40</height>%s"
               % (name, "<id>%d</id>" % ident if ident else "", x, y, sprites,
                  "" if visible else "<visible>0</visible>"))
    if caption:
        out += text(name + "_caption", x - 60, y + 42, 160, caption, align=2)
    return out


# The laboratory strip's scroll arrows wear the faces of the room strip's arrows (the play screen's
# generator draws them into Data/Gui/Hiding/Pictures/Hud/), each look under a sprite of the shop's resources:
# a plain square would not say which way it scrolls.
ARROW_LOOKS = ("normal", "hover", "pressed", "hover_pressed", "disabled")


def arrow_sprites(side):
    return "<sprites>%s</sprites>" % "".join("<spt>spt_lab_%s_%s</spt>" % (side, look) for look in ARROW_LOOKS)


def arrow_faces():
    return "".join('Texture tex_lab_{0}_{1} {{ filename = "Data/Gui/Hiding/Pictures/Hud/{0}_{1}.png" }}\n'
                   "Sprite spt_lab_{0}_{1} {{ texture = tex_lab_{0}_{1} rect = 0,0,40,40 }}\n".format(side, look)
                   for side in ("left", "right") for look in ARROW_LOOKS)


# The two sides of the shop's switch between the shop and the garden: one place, one shown at a time, each
# with its words on its face (a caption of its own would stay when its button hides). The laboratory's Buy
# button wears its word on its face too: the player clicks the word, so the word is the button; so do the
# Close buttons of the shop and the laboratory, in the switch's row at the other side.
SWITCH_AT, SWITCH_SIZE = (80, 690), (160, 40)
CLOSE_AT = (840, 690)
SWITCH_WORDS = {"to_garden": "To the garden", "to_shop": "To the shop", "buy": "Buy", "close": "Close"}
SWITCH_LOOKS = ("normal", "hover", "pressed", "hover_pressed", "disabled")


def switch_button(name, face, visible=True, at=SWITCH_AT, ident=None):
    looks = "".join("<spt>spt_{}_{}</spt>".format(face, look) for look in SWITCH_LOOKS)
    return ctrl("<name>%s</name>%s<type>Button</type><pos x=\"%d\" y=\"%d\"/><width>%d</width><height>%d</height>"
                "<sprites>%s</sprites>%s" % (name, "<id>%d</id>" % ident if ident else "", at[0], at[1],
                                             SWITCH_SIZE[0], SWITCH_SIZE[1], looks,
                                             "" if visible else "<visible>0</visible>"))


def write_switch_faces():
    """The switch's faces, a picture a look, and their sprites' lines for the shop's resources."""
    font = glyphs.Font()
    w, h = SWITCH_SIZE
    fills = [(90, 70, 50), (130, 100, 60), (170, 130, 70), (190, 150, 80), (64, 64, 64)]
    lines = []
    for face, words in SWITCH_WORDS.items():
        cover = font.coverage(words)
        left, top = (w - font.width(words)) // 2, (h - font.height) // 2
        for look, fill in zip(SWITCH_LOOKS, fills):
            def pixel(x, y, fill=fill):
                if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
                    return (230, 210, 160, 255)
                alpha = cover.get((x - left, y - top), 0)
                return glyphs.blend(fill + (255,), (250, 240, 210), alpha) if alpha else fill + (255,)
            file = "Data/Gui/Shop/Pictures/{}_{}.png".format(face, look)
            write_png(os.path.join(DATA, "..", file), w, h, pixel)
            lines.append('Texture tex_{0}_{1} {{ filename = "{2}" }}\n'
                         "Sprite spt_{0}_{1} {{ texture = tex_{0}_{1} rect = 0,0,{3},{4} }}\n".format(face, look, file, w, h))
    return "".join(lines)


def layout(name, body, res="Data/Gui/Shop/shop.res"):
    return ("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<gui name=\"%s\">\n    <Resources>%s</Resources>\n"
            "    <pos x=\"0\" y=\"0\"/>\n    <ctrls>\n%s    </ctrls>\n</gui>\n" % (name, res, body))


def write_layouts():
    write(os.path.join(GUI, "shop.res"),
          "; The shop, garden and laboratory dialogs: their backgrounds and the play screen's button faces.\n"
          'Texture tex_shop_back { filename = "Data/Gui/Shop/Pictures/shop_back.png" }\n'
          'Texture tex_lab_back { filename = "Data/Gui/Shop/Pictures/lab_back.png" }\n'
          'Texture tex_cast_back { filename = "Data/Gui/Shop/Pictures/cast_back.png" }\n'
          'Texture tex_shop_buttons { filename = "Data/Gui/Hiding/Pictures/buttons.png" }\n'
          "Sprite spt_shop_back { texture = tex_shop_back rect = 0,0,1024,768 }\n"
          "Sprite spt_back_lab { texture = tex_lab_back rect = 0,0,1024,768 }\n"
          "Sprite spt_cast_back { texture = tex_cast_back rect = 0,0,320,140 }\n"
          "Sprite spt_btn_normal { texture = tex_shop_buttons rect = 0,0,40,40 }\n"
          "Sprite spt_btn_hover { texture = tex_shop_buttons rect = 40,0,40,40 }\n"
          "Sprite spt_btn_pressed { texture = tex_shop_buttons rect = 80,0,40,40 }\n"
          "Sprite spt_btn_hover_pressed { texture = tex_shop_buttons rect = 120,0,40,40 }\n"
          "Sprite spt_btn_disabled { texture = tex_shop_buttons rect = 160,0,40,40 }\n" +
          write_switch_faces() + arrow_faces() +
          'Texture tex_tip_top { filename = "Data/Gui/Shop/Pictures/tip_top.png" }\n'
          'Texture tex_tip_middle { filename = "Data/Gui/Shop/Pictures/tip_middle.png" }\n'
          'Texture tex_tip_bottom { filename = "Data/Gui/Shop/Pictures/tip_bottom.png" }\n'
          "Sprite spt_tip_top { texture = tex_tip_top rect = 0,0,%d,10 }\n"
          "Sprite spt_tip_middle { texture = tex_tip_middle rect = 0,0,%d,200 }\n"
          "Sprite spt_tip_bottom { texture = tex_tip_bottom rect = 0,0,%d,10 }\n" % ((TIP_WIDTH,) * 3) +
          'Texture tex_row_open { filename = "Data/Gui/Shop/Pictures/row_open.png" }\n'
          'Texture tex_row_closed { filename = "Data/Gui/Shop/Pictures/row_closed.png" }\n'
          "Sprite spt_row_open { texture = tex_row_open rect = 0,0,%d,%d }\n"
          "Sprite spt_row_closed { texture = tex_row_closed rect = 0,0,%d,%d }\n" % ((ROW_MARK,) * 4))
    # The list: a row for each category, the open row's articles under it, each with its count.
    # A row is hit over its template's height: the template takes the whole row of an article.
    # The articles' list shows the hovered article's name and price in its tip.
    write(os.path.join(GUI, "shop_sub_rows.xml"),
          layout("shop_sub_rows", text("sub_row", 0, 0, 240, extra="<id>7</id>", height=56) +
                 ctrl("<name>price_tip</name><class_name>CToolTip</class_name><type>Dialog</type><id>9</id>"
                      "<pos x=\"0\" y=\"0\"/><width>%d</width><height>80</height><visible>0</visible>"
                      "<ext_path>Data/Gui/Shop/shop_tip.xml</ext_path>" % TIP_WIDTH)))
    write(os.path.join(GUI, "shop_tip.xml"), layout("shop_tip",
          ctrl("<name>up</name><type>BackGround</type><pos x=\"0\" y=\"0\"/><sprites><spt>spt_tip_top</spt>"
               "</sprites><width>%d</width><height>10</height>" % TIP_WIDTH) +
          ctrl("<name>middle</name><type>BackGround</type><pos x=\"0\" y=\"10\"/><sprites><spt>spt_tip_middle"
               "</spt></sprites><width>%d</width><height>40</height>" % TIP_WIDTH) +
          ctrl("<name>down</name><type>BackGround</type><pos x=\"0\" y=\"50\"/><sprites><spt>spt_tip_bottom"
               "</spt></sprites><width>%d</width><height>10</height>" % TIP_WIDTH) +
          text("title_text", 10, 8, TIP_WIDTH - 20) +
          ctrl("<name>desc_text</name><type>RichText</type><pos x=\"10\" y=\"32\"/><width>%d</width>"
               "<height>60</height><font_name>fnt_main</font_name>" % (TIP_WIDTH - 20))))
    write(os.path.join(GUI, "shop_rows.xml"), layout("shop_rows",
          text("row", 0, 0, 240, extra="<id>1</id>") +
          ctrl("<name>articles</name><id>5</id><type>ListBox</type><pos x=\"0\" y=\"0\"/><width>240</width>"
               "<height>480</height><height_step>56</height_step><text_id>7</text_id><tool_tip_id>9</tool_tip_id>"
               "<ext_path>Data/Gui/Shop/shop_sub_rows.xml</ext_path>")))
    write(os.path.join(GUI, "shop_dialog.xml"), layout("shop_dialog",
          ctrl("<name>panel</name><type>BackGround</type><pos x=\"0\" y=\"0\"/><sprites><spt>spt_shop_back</spt>"
               "</sprites><width>1024</width><height>768</height>") +
          text("title", 0, 24, 1024, "Shop and garden", align=2) +
          text("money_caption", 320, 70, 120, "Money:") + text("money_text", 440, 70, 120) +
          text("scores_caption", 600, 70, 120, "Score:") + text("scores_text", 720, 70, 120) +
          # The two-level catalogue: its rows are the categories, its second-level list the articles of
          # the open one; each category marked open or closed.
          ctrl("<name>list_shop</name><class_name>CCompositeListBox</class_name><pos x=\"40\" y=\"120\"/>"
               "<width>240</width>"
               "<height>520</height><height_step>32</height_step><text_id>1</text_id><listbox_id>5</listbox_id>"
               "<open_factor_spt>spt_row_open</open_factor_spt><close_factor_spt>spt_row_closed</close_factor_spt>"
               "<oc_factor_dx>%d</oc_factor_dx><oc_factor_dy>%d</oc_factor_dy>"
               "<ext_path>Data/Gui/Shop/shop_rows.xml</ext_path>" % ROW_MARK_AT) +
          switch_button("button_in_garden", "to_garden") +
          switch_button("button_in_shop", "to_shop", visible=False) +
          switch_button("button_ok", "close", at=CLOSE_AT, ident=1)))
    write(os.path.join(GUI, "cast_shop_dialog.xml"), layout("cast_shop_dialog",
          ctrl("<name>panel</name><type>BackGround</type><pos x=\"0\" y=\"0\"/><sprites><spt>spt_cast_back</spt>"
               "</sprites><width>320</width><height>140</height>") +
          text("question", 0, 20, 320, "Buy this?", align=2) +
          button("button_ok", 80, 60, ident=1) + text("button_ok_caption", 40, 104, 120, "Buy", align=2) +
          button("button_cancel", 200, 60, ident=2) + text("button_cancel_caption", 160, 104, 120, "No", align=2)))
    write(os.path.join(GUI, "laboratory_dialog.xml"), layout("laboratory_dialog",
          text("title", 0, 24, 1024, "Laboratory", align=2) +
          text("money_caption", 320, 70, 120, "Money:") + text("money_text", 440, 70, 120) +
          text("price_caption", 600, 70, 120, "Price:") +
          text("money_need_text", 720, 70, 120, extra="<second_font_name>fnt_suggest</second_font_name>") +
          ctrl("<name>shoping</name><type>MultiElement</type><pos x=\"200\" y=\"620\"/><width>480</width>"
               "<height>80</height><ext_path>Data/Gui/Shop/lab_strip.xml</ext_path><width_segment>80</width_segment>"
               "<height_segment>80</height_segment><hos_spot_x>60</hos_spot_x><hos_spot_y>0</hos_spot_y>"
               "<max_visible>4</max_visible><horizontal>1</horizontal><selectable>1</selectable>"
               "<render_target>lab_strip_rt</render_target>"
               "<left_button_id>1</left_button_id><right_button_id>2</right_button_id>"
               "<template_text_id>caption</template_text_id><text_delta_x>0</text_delta_x>"
               "<text_delta_y>56</text_delta_y>") +
          switch_button("button_buy", "buy", at=(760 - SWITCH_SIZE[0] // 2, 640)) +
          switch_button("button_ok", "close", at=CLOSE_AT, ident=1)))
    write(os.path.join(GUI, "lab_strip.xml"), layout("lab_strip",
          button("left", 0, 20, ident=1, sprites=arrow_sprites("left")) +
          button("right", 420, 20, ident=2, sprites=arrow_sprites("right")) +
          text("caption", 0, 0, 80, align=2)))


def add_once(path, marker, addition, before):
    with open(path) as f:
        body = f.read()
    if marker in body:
        return
    at = body.rindex(before)
    with open(path, "w") as f:
        f.write(body[:at] + addition + body[at:])


def wire_play_screen():
    # The confirmation comes first: the shop finds it when it starts.
    dialogs = (
        "        <ctrl><name>cast_shop_dialog</name><class_name>CXDialog</class_name><type>Dialog</type>"
        "<pos x=\"352\" y=\"314\"/><width>320</width><height>140</height><visible>0</visible><enable>0</enable>"
        "<ok_id>1</ok_id><cancel_id>2</cancel_id><ext_path>Data/Gui/Shop/cast_shop_dialog.xml</ext_path></ctrl>\n"
        "        <ctrl><name>shop_dialog</name><class_name>CShopDialog</class_name><type>Dialog</type>"
        "<pos x=\"0\" y=\"0\"/><width>1024</width><height>768</height><visible>0</visible><enable>0</enable>"
        "<ok_id>1</ok_id><ext_path>Data/Gui/Shop/shop_dialog.xml</ext_path></ctrl>\n"
        "        <ctrl><name>laboratory_dialog</name><class_name>CLaboratoryDialog</class_name><type>Dialog</type>"
        "<pos x=\"0\" y=\"0\"/><width>1024</width><height>768</height><visible>0</visible><enable>0</enable>"
        "<ok_id>1</ok_id><ext_path>Data/Gui/Shop/laboratory_dialog.xml</ext_path></ctrl>\n"
        "        <ctrl><name>shop_btn</name><type>Button</type><pos x=\"820\" y=\"704\"/>" + BUTTON_SPRITES +
        "<width>40</width><height>40</height></ctrl>\n")
    add_once(os.path.join(HIDING, "main.xml"), "<name>shop_dialog</name>", dialogs, "    </ctrls>")
    # The laboratory's button stands left of the right-hand menu.
    add_once(os.path.join(HIDING, "right_menu.xml"), "<name>ButtonMap</name>",
             "        <ctrl><name>ButtonMap</name><type>Button</type><unique_name>laboratory</unique_name>"
             "<pos x=\"-52\" y=\"120\"/>" + BUTTON_SPRITES + "<width>40</width><height>40</height></ctrl>\n",
             "    </ctrls>")
    # The money the shop and the laboratory spend, in the bottom-left corner of the play screen.
    add_once(os.path.join(HIDING, "right_menu.xml"), "<name>text_money</name>",
             "        <ctrl><name>text_money</name><type>Text</type><pos x=\"-896\" y=\"164\"/><width>240</width>"
             "<height>24</height><font_name>fnt_main</font_name><align>0</align></ctrl>\n",
             "        <ctrl><name>place_desc</name>")


# The room's objects that give money when found.
MONEY = {"apple": 50, "book": 50, "cup": 50, "star": 50, "bottle": 50}


def add_money():
    folder = os.path.join(DATA, "Maps", "Demo", "Objects")
    for name, amount in MONEY.items():
        path = os.path.join(folder, name + ".xml")
        if not os.path.exists(path):
            continue
        with open(path) as f:
            body = f.read()
        if "<money>" in body:
            continue
        # "money" comes after "hide_alpha" in the object's member order.
        body = re.sub(r"(<hide_alpha>[^<]*</hide_alpha>\n)", "\\1    <money>%d</money>\n" % amount, body, count=1)
        with open(path, "w") as f:
            f.write(body)


# The game whose end opens the laboratory (once in the location): the hall, won with its two finds.
LAB_GAME = "demo_hall"


def mark_laboratory_game():
    path = os.path.join(DATA, "Maps", "Demo", "main.xml")
    with open(path) as f:
        body = f.read()
    at = body.find("<unique_name>%s</unique_name>" % LAB_GAME)
    if at == -1:
        return
    start = body.rfind("<Game>", 0, at)
    end = body.find("</Game>", at)
    game = body[start:end]
    if "<in_lab>" in game:
        return
    # "in_lab" follows "return_to_game_n" (and the optional members up to "Location") in the game's order.
    marked = re.sub(r"(\n(\s*)<return_to_game_n>[^<]*</return_to_game_n>)", "\\1\n\\2<in_lab>1</in_lab>", game,
                    count=1)
    with open(path, "w") as f:
        f.write(body[:start] + marked + body[end:])


def main():
    write_pictures()
    write_shop()
    write_laboratory()
    write_layouts()
    wire_play_screen()
    add_money()
    mark_laboratory_game()


if __name__ == "__main__":
    main()
