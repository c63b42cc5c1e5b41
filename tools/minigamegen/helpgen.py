#!/usr/bin/env python3
"""Gives each of the demo's puzzles that offers the play screen's help button its own help page: the rules of
that puzzle, as a text of the location ("help_<game>" in "data/Data/Maps/Demo/Localization.xml") that the
game's parameter "help" names in its record of "data/Data/Maps/Demo/main.xml". The help button opens the
mini-game help dialog (tools/minigamegen/minigamegen.py) with the running game's text; a game without one
offers no help button.

It runs after the generators that write the games' records, and replaces what an earlier run added: a game's
"help" parameter and the texts whose token starts with "help_".

Run from the project root: tools/minigamegen/helpgen.py
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_files import read, write  # noqa: E402

DEMO = os.path.join("data", "Data", "Maps", "Demo")

# Each game's own rules, by its unique name, grouped by room.
HELP = {
    # The attic's strongbox and the porch's padlock, each in a window over the room.
    "demo_safe": "Click the strongbox's dials to turn them. When every dial points the right way, the "
                 "strongbox opens.",
    "porch_dials": "Click each dial of the padlock to turn it to the next number. Set the three numbers of the "
                   "code, then press the check button.",
    # The study.
    "study_words": "Find every listed word in the letters. Click a word's first letter, then its last one. "
                   "Words run along rows, columns and diagonals, both ways.",
    "study_door": "The door opens when its panels are in order. Click two panels to swap them.",
    "study_board": "Carry each piece onto its place on the board: click a piece, then click its place.",
    # The word room.
    "words_memory": "Click two cards to turn them over. A matching pair stays face up, two different cards "
                    "turn back. Find every pair.",
    # The swaps room.
    "swaps_pairs": "Swap neighbouring pieces until each piece stands beside its twin.",
    "swaps_circles": "Click a circle to turn it and the pieces on it. Bring every piece home.",
    "swaps_linked": "The two circles share pieces where they cross. Turn them until every piece is home.",
    "swaps_table": "Drag the tool across the table to the place where it belongs.",
    # The discs room.
    "discs_discs": "Drag a disc round to turn it; linked discs turn the other way. Line up the whole picture.",
    "discs_pivots": "Click a pivot to move the pieces round it. Bring every piece to its place.",
    "discs_spheres": "Each click turns a sphere a quarter. Turn every sphere until it faces the right way.",
    "discs_shields": "Slide the shields behind the window with their arrow buttons or by dragging, until the "
                     "window shows the whole picture.",
    "discs_stones": "Slide the stones along the lines. The board is done when every line is lit.",
    # The puzzle room.
    "puzzles_lock": "Press the lock's keys in the order of the code. A wrong key sends every key back out.",
    "puzzles_gate": "Click the bars of the gate to raise them. Raise the right bars together and the gate "
                    "opens.",
    "puzzles_relief": "Click a piece of the carving to change its shape; some pieces change a neighbour too. "
                      "Make the carving whole.",
    "puzzles_boxes": "Click a box to turn its group of boxes. Turn them until every box shows the same face.",
    "puzzles_cards": "Turn two cards at a time. A matching pair stays open; find every pair.",
    "puzzles_clock": "Drag the clock's hands round the face to set the time the puzzle asks for.",
    "puzzles_collector": "Drag the pieces along their rails to their places.",
    "puzzles_doll": "Click the doll's arm and forearm to turn them, until the doll holds its pose.",
    "puzzles_dials": "Click two dials to swap their angles, or turn a dial on its own. Set every dial to its "
                     "mark to open the door.",
    "puzzles_bars": "Click a bar to turn it and drag it into place. Lay each bar across its contacts to open "
                    "the door.",
    "puzzles_garden": "Drag each flower into its socket in the garden door. A flower dropped elsewhere glides "
                      "back.",
    "puzzles_eyes": "Click an eye to open or close it; it changes a neighbour too. Open every eye.",
    "puzzles_keys": "Press the keys in the order of the code. A wrong code shows an error and the lock starts "
                    "over.",
    "puzzles_heights": "Drag each slider up or down to its own height.",
    "puzzles_gather": "Click two neighbouring tokens to swap them. Gather the tokens of each kind into one "
                      "column.",
    "puzzles_locker": "Draw the right bolts back. The button pushes every bolt out again.",
    "puzzles_lockgate": "Each press turns a wheel an eighth. Set both wheels to open the gate.",
    "puzzles_gears": "Carry the gears from below onto the spots of the row, so that they turn together.",
    "puzzles_lift": "Pull the lift's handle up its track, step by step, to the top.",
    "puzzles_levers": "Each lever changes the light of some lamps. Pull the levers until every lamp shows its "
                      "last light.",
    "puzzles_links": "Join the points of each chain in order, one after the other.",
    "puzzles_rings": "Drag the ring by its centre so that its points fit onto the shapes.",
    "puzzles_energy": "Click the pieces of the chain to turn them, until the energy reaches the target.",
    "puzzles_flower": "Paint the flower's petals with the brush from the palette, ring by ring.",
    # The more-puzzles room.
    "more_puzzles_lock": "Put pegs of the right kind into the lock's two sockets.",
    "more_puzzles_maze": "Press the buttons to turn the maze, and lead the ball out through the gaps.",
    "more_puzzles_links": "Move the pieces along the links between the places until each stands on its own "
                          "place.",
    "more_puzzles_reach": "Move each piece to a place it can reach, until every piece is on the place it wants.",
}

PARAM = re.compile(r"<action>help:[^<]*</action>")
GAME = re.compile(r"<Game>.*?</Game>", re.S)


def key(name):
    return "help_" + name


def with_help(record, name):
    """The game's record with its "help" parameter (and none an earlier run gave it)."""
    record = PARAM.sub("", record)
    action = "<action>help:{}</action>".format(key(name))
    params = re.search(r'<game_params size="\d+">(.*?)</game_params>', record, re.S)
    if params:
        items = re.findall(r"<action>", params.group(1))
        head = '<game_params size="{}">'.format(len(items) + 1)
        return record[:params.start()] + head + params.group(1) + action + "</game_params>" + \
            record[params.end():]
    at = record.index("\n", record.index("<game_type>")) + 1
    indent = re.search(r"\n([ ]*)<game_type>", record).group(1)
    return record[:at] + '{}<game_params size="1">{}</game_params>\n'.format(indent, action) + record[at:]


def update_records():
    path = os.path.join(DEMO, "main.xml")
    text = read(path)
    found = set()

    def one(match):
        record = match.group(0)
        name = re.search(r"<unique_name>([^<]*)</unique_name>", record)
        if not name or name.group(1) not in HELP:
            return record
        found.add(name.group(1))
        return with_help(record, name.group(1))

    text = GAME.sub(one, text)
    missing = sorted(set(HELP) - found)
    if missing:
        sys.exit("helpgen: no game record named " + ", ".join(missing))
    write(path, text)


def update_texts():
    path = os.path.join(DEMO, "Localization.xml")
    lines = [line for line in read(path).splitlines(True) if "<Token>help_" not in line]
    at = next(k for k, line in enumerate(lines) if "</Localization>" in line)
    lines[at:at] = ["    <Element><Token>{}</Token><Text>{}</Text></Element>\n".format(key(name), text)
                    for name, text in HELP.items()]
    write(path, "".join(lines))


def main():
    update_records()
    update_texts()


if __name__ == "__main__":
    main()
