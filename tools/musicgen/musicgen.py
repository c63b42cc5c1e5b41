#!/usr/bin/env python3
"""Writes the demo location's music and the ambient sounds of its gallery.

- Two location tracks (data/Data/Music/Location): short tunes of plain tones, 8-bit mono at 11025 Hz, each
  one phrase played over and over for 24 seconds. The location's "main.xml" lists them as its music with a
  pause after each; once a game starts, the play hands the music over from the menu's tune to them.
- The ambient sounds of the gallery's two location views (data/Data/Sounds/Ambient): the first view plays
  a low hum as a loop, which leaving the view hands back to fade out; the far end plays two short sounds,
  a chime and a tick, one at a time: after a random wait one of them is chosen at random, plays once after
  a short pause of its own and plays out, and the next is chosen after a new wait.
- Their names in the sound table "Data/Scripts/Sounds/SettingsSounds.xml": the tracks in the music group
  (4), the ambient sounds in the surroundings group (2).

The tracks are written here and packed into "Packs/pack.dat" by tools/packgen/packgen.py, which runs
later: a phrase repeats within the pack's compression window, so a long track costs little there.
The shared files are edited additively: a new run replaces what an earlier run added.

Standard library only. Run from the project root: tools/musicgen/musicgen.py"""
import math
import os
import re
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from demo_files import read, write  # noqa: E402

DATA = os.path.join("data", "Data")
MAIN = os.path.join(DATA, "Maps", "Demo", "main.xml")
SOUNDS = os.path.join(DATA, "Scripts", "Sounds", "SettingsSounds.xml")
RATE = 11025

# Name in the sound table, file, notes of the phrase (Hz, 0 = rest), seconds per note, track length.
TRACKS = [
    ("location_music_air", "Data/Music/Location/attic_air.wav", [330, 392, 440, 392, 330, 294, 330, 0], 0.25, 24.0),
    ("location_music_waltz", "Data/Music/Location/attic_waltz.wav", [262, 330, 392, 330, 262, 196], 0.375, 24.0),
]
# The pause after each track, seconds.
PAUSES = [1.5, 3.0]
# Name in the sound table, file, the loop's tone (Hz) and its wobble (Hz), one second long.
AMBIENT = [
    ("ambient_gallery_hum", "Data/Sounds/Ambient/gallery_hum.wav", 110.0, 2.0),
]
# Name in the sound table, file, notes (Hz) and seconds per note of a sound played once: the chime lasts
# 0.5 s, the tick 0.3 s.
SHOTS = [
    ("ambient_far_end_chime", "Data/Sounds/Ambient/far_end_chime.wav", [784, 988], 0.25),
    ("ambient_far_end_tick", "Data/Sounds/Ambient/far_end_tick.wav", [1319, 0, 1319], 0.1),
]
# The ambient sounds of each location view of the gallery: (name, looped) and the wait before a sound is
# started (seconds, range).
VIEWS = [
    ("gallery_view", [("ambient_gallery_hum", True)], (0.2, 0.4)),
    ("gallery_far_end", [("ambient_far_end_chime", False), ("ambient_far_end_tick", False)], (0.4, 0.8)),
]
# The pause of a sound played once between its start and its play (seconds, range).
SHOT_PAUSE = (0.1, 0.2)


def write_wav8(path, samples):
    full = os.path.join("data", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with wave.open(full, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(RATE)
        w.writeframes(bytes(max(0, min(255, int(128 + 100 * v))) for v in samples))


def phrase(notes, step):
    out = []
    n = int(RATE * step)
    for f in notes:
        for i in range(n):
            env = min(1.0, i / 200.0) * min(1.0, (n - i) / 600.0)
            out.append(0.6 * env * math.sin(2 * math.pi * f * i / RATE) if f else 0.0)
    return out


def track(notes, step, seconds):
    one = phrase(notes, step)
    return (one * (int(seconds * RATE) // len(one) + 1))[:int(seconds * RATE)]


def ambient_loop(freq, wobble):
    # Whole periods of both tones in one second, so the loop joins without a click.
    return [0.35 * math.sin(2 * math.pi * freq * i / RATE) * (0.7 + 0.3 * math.sin(2 * math.pi * wobble * i / RATE))
            for i in range(RATE)]


def put_sound_items():
    text = read(SOUNDS)
    names = [name for name, *_ in TRACKS + AMBIENT + SHOTS]
    text = "".join(line for line in text.splitlines(True)
                   if not any("<Name>{}</Name>".format(name) in line for name in names))
    items = ["    <Item><Name>{}</Name><Value>{}</Value><Group>4</Group></Item>\n".format(name, file)
             for name, file, *_ in TRACKS]
    items += ["    <Item><Name>{}</Name><Value>{}</Value><Group>2</Group></Item>\n".format(name, file)
              for name, file, *_ in AMBIENT + SHOTS]
    at = text.index("</Settings>")
    write(SOUNDS, text[:at] + "".join(items) + text[at:])


def put_location_music():
    text = read(MAIN)
    text = re.sub(r"    <MusicArray .*?</MusicArray>\n", "", text)
    text = re.sub(r"    <PauseMusicArray .*?</PauseMusicArray>\n", "", text)
    music = '    <MusicArray size="{}">{}</MusicArray>\n'.format(
        len(TRACKS), "".join("<action>{}</action>".format(name) for name, *_ in TRACKS))
    pauses = '    <PauseMusicArray size="{}">{}</PauseMusicArray>\n'.format(
        len(PAUSES), "".join("<param>{}</param>".format(p) for p in PAUSES))
    line = text.index("\n", text.index("<Resources>")) + 1
    write(MAIN, text[:line] + music + pauses + text[line:])


def put_view_sounds():
    text = read(MAIN)
    text = re.sub(r" *<SoundsBack>.*?</SoundsBack>\n", "", text)
    for view, sounds, (wait_min, wait_max) in VIEWS:
        # The record's members come in their fixed order: the sounds follow the game's backgrounds.
        mark = "<unique_name>{}</unique_name>\n".format(view)
        at = text.index("\n", text.index("<Backgrounds", text.index(mark))) + 1
        indent = " " * 20
        # A sound played once plays once per start, after its own short pause.
        items = "".join(
            "<sound><name>{}</name><loop>1</loop></sound>".format(name) if looped else
            "<sound><name>{}</name><loop>0</loop><period>0</period><period_min>{}</period_min>"
            "<period_max>{}</period_max></sound>".format(name, *SHOT_PAUSE)
            for name, looped in sounds)
        block = ('{}<SoundsBack><sounds size="{}">{}</sounds><min_limit_time>{}</min_limit_time>'
                 "<max_limit_time>{}</max_limit_time></SoundsBack>\n").format(
                     indent, len(sounds), items, wait_min, wait_max)
        text = text[:at] + block + text[at:]
    write(MAIN, text)


def main():
    for _, path, notes, step, seconds in TRACKS:
        write_wav8(path, track(notes, step, seconds))
    for _, path, freq, wobble in AMBIENT:
        write_wav8(path, ambient_loop(freq, wobble))
    for _, path, notes, step in SHOTS:
        write_wav8(path, phrase(notes, step))
    put_sound_items()
    put_location_music()
    put_view_sounds()


if __name__ == "__main__":
    main()
