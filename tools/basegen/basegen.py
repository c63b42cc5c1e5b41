#!/usr/bin/env python3
"""Writes the demo's hand-written files: the copies of tools/basegen/data/ into data/. They are the files no
drawing or layout code makes (the scenes' resource scripts, the achievements, the extras' lists, the hint
and particle descriptions) and the first state of the shared files that the room generators add to (the
location file, its resource script, the map files, the play screen's layouts). Those still hold some
entries a generator writes too (sub-locations, map spots and play-screen controls added before the marker
blocks came in); the generator replaces its entry where it stands, or leaves an entry of that name alone,
so an entry's text is changed in its generator and, for those left alone, here as well. Run first.

Run from anywhere: python3 tools/basegen/basegen.py"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "data")
TARGET = os.path.join(HERE, "..", "..", "data")


def main():
    for folder, _, files in sorted(os.walk(SOURCE)):
        for name in sorted(files):
            source = os.path.join(folder, name)
            target = os.path.join(TARGET, os.path.relpath(source, SOURCE))
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(source, target)


if __name__ == "__main__":
    main()
