#!/usr/bin/env python3
"""The room builder (tools/room_builder.py) and the map's spot layout (tools/guigen/map_spots_gui.py): a game's
elements come out in the reader's order and an unknown one is refused; a room built again over a location that
later rooms joined leaves every shared file as it was; a spot the layout's rows do not list takes a free place
and moves no other spot. Run: room_builder_test.py <project root>"""
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
sys.path.insert(0, os.path.join(ROOT, "tools", "guigen"))
from room_builder import build, game, subgame, window  # noqa: E402
import map_spots_gui  # noqa: E402

MAIN = """<?xml version="1.0" encoding="utf-8"?>
<Location>
    <Location size="1">
        <SubLocation>
            <n>0</n>
            <enable_default>1</enable_default>
            <Games size="0">
            </Games>
        </SubLocation>
    </Location>
</Location>
"""
MAPS = """<Maps>
    <Rooms><room>
            <location size="0">
            </location>
    </room></Rooms>
</Maps>
"""
SEQUENCE = """<Sequence>
    <location size="0">
    </location>
</Sequence>
"""
FILES = {
    "data/Data/Maps/Demo/main.xml": MAIN,
    "data/Data/Maps/Demo/Objects.xml": "<Objects>\n</Objects>\n",
    "data/Data/Maps/Demo/Localization.xml": "<Localization>\n</Localization>\n",
    "data/Data/Maps/Demo/location.res": "; the location's sprites\n",
    "data/Data/Scripts/Game/Maps.xml": MAPS,
    "data/Data/Maps/Global_Map_Locations.xml": SEQUENCE,
}


def room(name, sub, things):
    scene = game(0, name, "Data/{}/scene.xml".format(name), 0, level_time=900, Backgrounds=["spt_" + name],
                 game_params=["finds:" + "|".join(t + "#1" for t in things), "find_count:{}".format(len(things))],
                 game_behavior=["global_map", "game"],
                 subgames=[subgame(1, clk_object=name + "_box", in_window=window(name + "_window", "spt_mg_window",
                                                                                 (312, 184), (352, 8)))])
    puzzle = game(1, name + "_puzzle", "Data/{}/puzzle.xml".format(name), 72, sub_game=1, game_behavior=["game"])
    return {"sub": sub, "games": [puzzle, scene],
            "sprites": ("; -- {} --".format(name), "; -- end of {} --".format(name), "Data/" + name,
                        [("spt_" + name, name + ".png", 1024, 768, None)]),
            "objects": ("Data/{}/Objects/".format(name), ["Data/{}/Objects/{}.xml".format(name, t) for t in things]),
            "texts": (name + "_", {"{}_{}".format(name, t): t.capitalize() for t in things}),
            "spot": (name.capitalize(), None)}


class GameRecord(unittest.TestCase):
    def test_the_elements_come_in_the_readers_order_whatever_order_they_are_given_in(self):
        text = game(0, "porch", "scene.xml", 0, game_behavior=["game"], game_params=["find_count:2"],
                    level_time=900, sub_game=1)
        tags = [line.strip().split(">")[0][1:].split(" ")[0] for line in text.splitlines()[1:-1]]
        self.assertEqual(tags, ["n", "starting_default_game_n", "return_to_game_n", "unique_name", "sub_game",
                                "level_time", "path", "back_width", "back_height", "game_type", "game_params",
                                "game_behavior"])
        self.assertIn('<game_params size="1"><action>find_count:2</action></game_params>', text)

    def test_a_name_the_record_does_not_have_is_refused(self):
        for fields in ({"level_tme": 900}, {"params": []}):
            with self.assertRaises(ValueError):
                game(0, "porch", "scene.xml", 0, **fields)
        with self.assertRaises(ValueError):
            subgame(1, clk_obj="padlock")

    def test_a_window_is_written_inside_its_sub_game_in_order(self):
        text = subgame(1, clk_object="padlock", in_window=window("w", "spt_back", (10, 20), (30, 8),
                                                                 close_looks="spt_close_", skip_at=(8, 8)))
        self.assertEqual(text, "<subgame><clk_object>padlock</clk_object><game>1</game><sublocation>-1</sublocation>"
                               "<state>0</state><mini_window>1</mini_window><sub_game_block><unique_name>w"
                               "</unique_name><back_spt>spt_back</back_spt><button_spt_active>spt_close_normal"
                               "</button_spt_active><button_spt_over>spt_close_over</button_spt_over>"
                               "<button_spt_press>spt_close_press</button_spt_press><button_spt_disable>"
                               "spt_close_disabled</button_spt_disable><window_pos><x>10</x><y>20</y></window_pos>"
                               "<button_delta><x>30</x><y>8</y></button_delta><button_skip_delta><x>8</x><y>8</y>"
                               "</button_skip_delta></sub_game_block></subgame>")


class SecondRun(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.start = os.getcwd()
        os.chdir(self.folder.name)
        for path, text in FILES.items():
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)

    def tearDown(self):
        os.chdir(self.start)
        self.folder.cleanup()

    def shared(self):
        out = {}
        for path in FILES:
            with open(path) as f:
                out[path] = f.read()
        return out

    def test_a_room_built_again_after_later_rooms_leaves_every_shared_file_as_it_was(self):
        build(room("cellar", 73, ["jar", "crate", "bottle"]))
        build(room("loft", 74, ["kite", "drum"]))
        first = self.shared()
        for path in FILES:
            self.assertNotEqual(first[path], FILES[path], path)
        self.assertIn('<Location size="3">', first["data/Data/Maps/Demo/main.xml"])
        build(room("cellar", 73, ["jar", "crate", "bottle"]))
        self.assertEqual(self.shared(), first)
        # A changed room is rewritten where it stands: its texts stay before the later room's.
        build(room("cellar", 73, ["jar", "crate"]))
        texts = self.shared()["data/Data/Maps/Demo/Localization.xml"]
        self.assertLess(texts.index("cellar_jar"), texts.index("loft_kite"))
        self.assertNotIn("cellar_bottle", texts)
        self.assertIn("<action>find_count:2</action>", self.shared()["data/Data/Maps/Demo/main.xml"])


class FreePlaces(unittest.TestCase):
    def test_a_spot_the_rows_do_not_list_takes_the_first_free_place_and_moves_no_other(self):
        known = map_spots_gui.places()
        numbers = list(known) + [900, 901]
        where = map_spots_gui.places(numbers)
        for n, place in known.items():
            self.assertEqual(where[n], place, n)
        self.assertEqual(where[900][:2], map_spots_gui.FREE[0])
        self.assertEqual(where[901][:2], map_spots_gui.FREE[1])
        self.assertEqual(map_spots_gui.free_places(numbers), map_spots_gui.FREE[2:])
        self.assertEqual(map_spots_gui.free_places(list(known)), map_spots_gui.FREE)

    def test_the_free_places_lie_clear_of_every_spot_and_label_of_the_rows(self):
        size, label_w, label_h = map_spots_gui.SMALL, map_spots_gui.LABEL_W, map_spots_gui.LABEL_H

        def boxes(x, y, s, beside):
            label = (x + s + 4, y + (s - label_h) // 2) if beside else (x + s // 2 - label_w // 2, y + s + 2)
            return [(x, y, s, s), label + (label_w, label_h)]

        taken = [b for x, y, s in map_spots_gui.places().values() for b in boxes(x, y, s, False)]
        free = [b for x, y in map_spots_gui.FREE for b in boxes(x, y, size, True)]
        for a in free:
            self.assertTrue(0 <= a[0] and a[0] + a[2] <= 1024, a)
            for b in taken + [f for f in free if f is not a]:
                apart = a[0] + a[2] <= b[0] or b[0] + b[2] <= a[0] or a[1] + a[3] <= b[1] or b[1] + b[3] <= a[1]
                self.assertTrue(apart, (a, b))

    def test_more_new_spots_than_free_places_are_refused(self):
        with self.assertRaises(ValueError):
            map_spots_gui.places(list(range(900, 901 + len(map_spots_gui.FREE))))


if __name__ == "__main__":
    unittest.main()
