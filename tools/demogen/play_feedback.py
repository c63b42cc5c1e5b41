#!/usr/bin/env python3
"""Writes what the demo room gives back to the player while playing: the hint button's charge indicator
(data/Data/Sprites/Hint: a grey face shown while the hint recharges and the green fill that grows over it
as the charge comes back) and the short effect sounds (data/Data/Sounds) that finding, the hint, dialogs,
the buttons and the level end play. A few tones are shared by several sound names in SettingsSounds.xml.

Standard library only. Run from anywhere: python3 tools/demogen/play_feedback.py"""
import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "guigen"))
from pngfile import write_png  # noqa: E402
import glyphs  # noqa: E402
import re  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "Data")

# The indicator covers the hint button (56 by 56, tools/guigen/play_screen_gui.py) while it recharges,
# with the button's name where the button shows it.
SIZE = 56
LABEL_TOP = 35
RIM = (230, 230, 230, 255)
GREY = (110, 110, 110, 255)
GREEN = (40, 200, 70, 255)
LABEL = (235, 235, 235)


def framed(fill):
    font = glyphs.Font()
    text = font.coverage("Hint")
    left = (SIZE - font.width("Hint")) // 2

    def pixel(x, y):
        if x < 2 or y < 2 or x >= SIZE - 2 or y >= SIZE - 2:
            return RIM
        cover = text.get((x - left, y - LABEL_TOP), 0)
        return glyphs.blend(fill, LABEL, cover) if cover else fill
    return pixel


def size_sprites():
    # The indicator's sprites in the game-wide resources take the pictures' size.
    path = os.path.join(DATA, "main.res")
    with open(path) as f:
        text = f.read()
    text = re.sub(r"(Sprite spt_hint_(?:gray|green) \{ texture = tex_hint_(?:gray|green) rect = )0,0,\d+,\d+",
                  r"\g<1>0,0,{0},{0}".format(SIZE), text)
    with open(path, "w") as f:
        f.write(text)


def write_wav(path, seconds, sample):
    """sample(t) -> float in [-1, 1]; 22050 Hz mono 16-bit."""
    rate = 22050
    frames = bytearray()
    for i in range(int(seconds * rate)):
        v = max(-1.0, min(1.0, sample(i / rate)))
        frames.extend(struct.pack("<h", int(v * 32000)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def tone(freqs, seconds, decay):
    # Notes one after another over the length, each fading from its start.
    step = seconds / len(freqs)

    def sample(t):
        f = freqs[min(int(t / step), len(freqs) - 1)]
        return 0.5 * math.sin(2 * math.pi * f * t) * math.exp(-(t % step) * decay)
    return sample


def main():
    sprites = os.path.join(DATA, "Sprites", "Hint")
    os.makedirs(sprites, exist_ok=True)
    write_png(os.path.join(sprites, "hint_gray.png"), SIZE, SIZE, framed(GREY))
    write_png(os.path.join(sprites, "hint_green.png"), SIZE, SIZE, framed(GREEN))
    size_sprites()

    sounds = os.path.join(DATA, "Sounds")
    os.makedirs(sounds, exist_ok=True)
    write_wav(os.path.join(sounds, "find.wav"), 0.25, tone([660, 990], 0.25, 12))
    write_wav(os.path.join(sounds, "hint.wav"), 0.4, tone([523, 659, 784], 0.4, 8))
    write_wav(os.path.join(sounds, "level_end.wav"), 0.9, tone([392, 523, 659, 784], 0.9, 4))
    write_wav(os.path.join(sounds, "dialog.wav"), 0.12, tone([440], 0.12, 25))
    # Using an item: a rising pair when it fits, a low falling buzz when it does not.
    write_wav(os.path.join(sounds, "use.wav"), 0.3, tone([523, 784], 0.3, 10))
    write_wav(os.path.join(sounds, "wrong.wav"), 0.3, tone([196, 147], 0.3, 6))


if __name__ == "__main__":
    main()
