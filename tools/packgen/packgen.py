#!/usr/bin/env python3
"""Ships part of the demo's data in the zip pack "data/Packs/pack.dat", which the game reads through its
file-system module while packed data is active (it is, whenever the pack exists and the command line does
not say "novfs"):

- the help book of the main menu ("Data/Scripts/Help": its page list, resource script and page pictures);
- the location's music ("Data/Music/Location", written by tools/musicgen/musicgen.py).

The files move into the pack: the data folders keep no copy, so the game finds them only there. Entries
are named as the game asks for them ("Data/...", "/" separators), deflated, in name order and with one
fixed time stamp, so the same files give the same pack.

Standard library only. Runs last in scripts/make-data, from the project root: tools/packgen/packgen.py"""
import os
import shutil
import sys
import zipfile

ROOT = "data"
PACK = os.path.join(ROOT, "Packs", "pack.dat")
FOLDERS = ["Data/Scripts/Help", "Data/Music/Location"]
STAMP = (2001, 1, 1, 0, 0, 0)


def main():
    # Every folder must be there: a second run over the moved files would otherwise write an empty pack.
    missing = [folder for folder in FOLDERS if not os.path.isdir(os.path.join(ROOT, folder))]
    if missing:
        sys.exit("packgen: missing {} (run scripts/make-data)".format(", ".join(missing)))
    entries = []
    for folder in FOLDERS:
        base = os.path.join(ROOT, folder)
        for dirpath, _, files in os.walk(base):
            for name in files:
                full = os.path.join(dirpath, name)
                entries.append((os.path.relpath(full, ROOT).replace(os.sep, "/"), full))
    entries.sort()
    os.makedirs(os.path.dirname(PACK), exist_ok=True)
    with zipfile.ZipFile(PACK, "w") as pack:
        for name, full in entries:
            info = zipfile.ZipInfo(name, date_time=STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            with open(full, "rb") as f:
                pack.writestr(info, f.read(), compresslevel=9)
    for folder in FOLDERS:
        shutil.rmtree(os.path.join(ROOT, folder))


if __name__ == "__main__":
    main()
