#!/usr/bin/env python3
"""The after-level pick-up in the demo: the play screen's reward panel ("Get_Object_After_Level", laid out
as the object pick-up), and the chest's puzzle in the demo room handing out a coin through it once won: its
picture, its name and a line under it. The strongbox, won, keeps a coin of the player's.

Run from the repository root; it changes only what it has not added yet."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_files import read, write  # noqa: E402

DATA = os.path.join("data", "Data")
PANEL = ('<ctrl><name>Get_Object_After_Level</name><class_name>CXDialog</class_name><type>Dialog</type>'
         '<pos x="312" y="184"/><width>400</width><height>300</height><visible>0</visible><enable>0</enable>'
         '<ext_path>Data/Gui/Hiding/get_object_dialog.xml</ext_path></ctrl>')
# The reward of the chest's puzzle: the coin's picture in the panel's middle, its name and a line. The list
# names the coin by its type, as the inventory keeps its things.
CHEST = "<unique_name>demo_chest</unique_name>"
REWARD = ("<inventory_finish><image>spt_reward_coin</image><delta_obj><x>136</x><y>64</y></delta_obj>"
          "<list size=\"1\"><action>coin</action></list><title_text>reward_chest_title</title_text>"
          "<desc_text>reward_chest_desc</desc_text></inventory_finish>")
# The strongbox keeps a coin: won, it takes one from the player's things (the chest's, when the player has
# it). Its record ends with its parameters, which this follows in the record's order.
STRONGBOX = "<unique_name>demo_safe</unique_name>"
COIN_KEPT = "<kill_inventory><list size=\"1\"><action>coin</action></list></kill_inventory>"
TEXTS = [("reward_chest_title", "A coin in the chest"), ("reward_chest_desc", "It goes to your things.")]
# The coin's picture among the location's sprites, which the panel takes its picture from.
RESOURCES = ['Texture tex_reward_coin { filename = "Data/Maps/Demo/Pictures/coin_big.png" }',
             'Sprite spt_reward_coin { texture = tex_reward_coin rect = 0,0,128,128 }']


def main():
    main_xml = os.path.join(DATA, "Gui", "Hiding", "main.xml")
    text = read(main_xml)
    if "<name>Get_Object_After_Level</name>" not in text:
        at = text.index("    </ctrls>")
        text = text[:at] + "        " + PANEL + "\n" + text[at:]
        write(main_xml, text)

    location = os.path.join(DATA, "Maps", "Demo", "main.xml")
    text = read(location)
    start = text.index(CHEST)
    end = text.index("</Game>", start)
    record = text[start:end]
    if "<inventory_finish>" in record and REWARD not in record:
        # An earlier run's reward is replaced by this one.
        at = start + record.index("<inventory_finish>")
        stop = text.index("</inventory_finish>", at) + len("</inventory_finish>")
        text = text[:at] + REWARD + text[stop:]
        write(location, text)
        end = text.index("</Game>", start)
    if "<inventory_finish>" not in text[start:end]:
        # The reward follows the record's last member (its game behaviour): the record is read in order.
        line_end = text.rindex("\n", start, end) + 1
        indent = " " * (len(text[line_end:end]) - len(text[line_end:end].lstrip(" ")) + 4)
        text = text[:line_end] + indent + REWARD + "\n" + text[line_end:]
        write(location, text)

    start = text.index(STRONGBOX)
    end = text.index("</Game>", start)
    if COIN_KEPT not in text[start:end]:
        line_end = text.rindex("\n", start, end) + 1
        indent = " " * (len(text[line_end:end]) - len(text[line_end:end].lstrip(" ")) + 4)
        text = text[:line_end] + indent + COIN_KEPT + "\n" + text[line_end:]
        write(location, text)

    resources = os.path.join(DATA, "Maps", "Demo", "location.res")
    text = read(resources)
    missing = [line for line in RESOURCES if line not in text]
    if missing:
        write(resources, text.rstrip("\n") + "\n" + "\n".join(missing) + "\n")

    localization = os.path.join(DATA, "Maps", "Demo", "Localization.xml")
    text = read(localization)
    for token, words in TEXTS:
        if "<Token>{}</Token>".format(token) in text:
            continue
        at = text.index("</Localization>")
        text = text[:at] + "    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(token, words) + text[at:]
    write(localization, text)


if __name__ == "__main__":
    main()
