"""Reading and writing the demo's text files, shared by the generators that edit them additively."""
import os
import re


def read(path):
    with open(path) as f:
        return f.read()


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def drop_lines(path, mark):
    """Takes out the lines an earlier run added (those holding the mark)."""
    write(path, "".join(line for line in read(path).splitlines(True) if mark not in line))


def add_before(path, lines, before):
    """Puts the lines in front of the first line that holds `before`."""
    text = read(path)
    at = text.rindex("\n", 0, text.index(before)) + 1
    write(path, text[:at] + "".join(lines) + text[at:])


def drop_lines_in_place(path, lines, marks, before):
    """Puts the lines where an earlier run's lines (those holding a mark, or one of a tuple of marks) began,
    in place of them; on a first run, in front of the first line that holds `before`."""
    marks = (marks,) if isinstance(marks, str) else marks
    old = read(path).splitlines(True)
    mine = [k for k, line in enumerate(old) if any(mark in line for mark in marks)]
    if not mine:
        add_before(path, lines, before)
        return
    kept = [line for k, line in enumerate(old) if k not in set(mine)]
    at = mine[0]
    write(path, "".join(kept[:at] + list(lines) + kept[at:]))


def add_line_once(path, line, before):
    """Puts the line in front of the first line that holds `before`, unless the file holds it."""
    if line not in read(path):
        add_before(path, [line], before)

def recount(text, list_tag, item_tag):
    """Sets the "size" of the first list element named list_tag to the number of its direct items."""
    start = text.index("<{} size=".format(list_tag))
    end = text.index("</{}>".format(list_tag), start)
    count = len(re.findall(r"<{}>".format(item_tag), text[start:end]))
    head = re.sub(r'size="\d+"', 'size="{}"'.format(count), text[start:text.index(">", start) + 1], count=1)
    return text[:start] + head + text[text.index(">", start) + 1:]


def replace_sprite_block(path, begin, end, data_root, sprites):
    """Writes the sprites (name, file, width, height, hot spot or None) between the marker lines begin and
    end of a resource script: in place of what an earlier run wrote there, else at the end of the script."""
    text = read(path)
    after = ""
    if begin in text:
        after = text[text.index(end) + len(end):].lstrip("\n")
        text = text[:text.index(begin)]
    if not text.endswith("\n"):
        text += "\n"
    lines = [begin]
    for name, file, w, h, hot in sprites:
        texture = "tex" + name[3:]
        lines.append('Texture {} {{ filename = "{}/Pictures/{}" }}'.format(texture, data_root, file))
        spot = " hotspot = {},{}".format(*hot) if hot else ""
        lines.append("Sprite {} {{ texture = {} rect = 0,0,{},{}{} }}".format(name, texture, w, h, spot))
    lines.append(end)
    write(path, text + "\n".join(lines) + "\n" + after)


def put_sub_location_first(path, number, block):
    """Puts a sub-location's block in the location file where an earlier run's stands, else first: the
    location ends with the last game of its last sub-location, the attic's."""
    text = read(path)
    mine = re.compile(r"        <SubLocation>\s*<n>{}</n>.*?</SubLocation>\n".format(number), re.S)
    old = mine.search(text)
    if old:
        at = old.start()
        text = text[:at] + text[old.end():]
    else:
        at = text.index("\n", text.index("    <Location size=")) + 1
    write(path, recount(text[:at] + block + text[at:], "Location", "SubLocation"))


def put_map_spot(caption, number, map_spot, level_spot):
    """Puts a sub-location's spot in the location map and in the level map where an earlier run's stands,
    else last."""
    spot = re.compile(r" *<sub><name>{}</name><sub_location>{}</sub_location>.*?</sub>\n".format(caption, number),
                      re.S)
    for path, closing, entry in ((os.path.join("data", "Data", "Scripts", "Game", "Maps.xml"),
                                  "            </location>", map_spot),
                                 (os.path.join("data", "Data", "Maps", "Global_Map_Locations.xml"),
                                  "    </location>", level_spot)):
        text = read(path)
        old = spot.search(text)
        if old:
            at = old.start()
            text = text[:at] + text[old.end():]
        else:
            at = text.index(closing)
        write(path, recount(text[:at] + entry + text[at:], "location", "sub"))



def add_ctrls_once(path, ctrls):
    """Adds each control line to the end of a layout's control list, unless the layout already has a control
    of that name."""
    text = read(path)
    for ctrl in ctrls:
        name = re.search(r"<name>([^<]+)</name>", ctrl).group(1)
        if "<name>{}</name>".format(name) in text:
            continue
        at = text.index("    </ctrls>")
        text = text[:at] + "        " + ctrl + "\n" + text[at:]
    write(path, text)



# A small spot of the location map and its entry in the level map, filled by caption, sub-location number,
# position and size.
MAP_SPOT = """                <sub><name>{caption}</name><sub_location>{n}</sub_location><start_game>0</start_game>
                    <default_name_desc>{caption}</default_name_desc><n>{n}</n>
                    <state_general><sprite>spt_map_spot_small_general</sprite><font>fnt_main</font></state_general>
                    <state_over><sprite>spt_map_spot_small_over</sprite><font>fnt_main</font></state_over>
                    <state_inactive><sprite>spt_map_spot_small_inactive</sprite><font>fnt_suggest</font></state_inactive>
                    <state_no_finished><sprite>spt_map_spot_small_no_finished</sprite><font>fnt_main</font></state_no_finished>
                    <position><x>{x}</x><y>{y}</y></position>
                    <rect><left>0</left><top>0</top><right>{s}</right><bottom>{s}</bottom></rect>
                </sub>
"""

LEVEL_SPOT = ("        <sub><name>{caption}</name><sub_location>{n}</sub_location><start_game>0</start_game>"
              "<n>{n}</n></sub>\n")
