#!/usr/bin/env python3
"""Writes a save record ("gameSave1") from a readable JSON description, for tests that
start a playthrough from progress made earlier (a hub whose entrances need collectables).

    scripts/make-save.py tests/app/saves/worlds_1_2.json tests/app/saves/worlds_1_2.gameSave1

The description:
    {"lastOverWorld": "BlueOverWorld",
     "levels": [{"id": "G-1", "bestTime": 41.5, "isUnlocked": true,
                 "collectables": ["g1-s1-gem-1", ...]}, ...]}

The bytes are those the game's save store writes: one entry with the empty tag, the
record's kind id, the level dictionary (id -> id and time, unlock flag, found ids) and
the last overworld, then the terminator.
"""
import json
import struct
import sys

GAME_SAVE_KIND = 0xF329FC8E


def text(s):
    data = s.encode("utf-8")
    n = len(data)
    prefix = bytearray()
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            prefix.append(byte | 0x80)
        else:
            prefix.append(byte)
            break
    return bytes(prefix) + data


def dictionary(pairs):
    out = bytearray(b"\x00\x00")
    out += struct.pack("<i", len(pairs))
    for key, value in pairs:
        out += key + value
    return bytes(out)


def level(entry):
    found = [(text(c), text(c)) for c in entry.get("collectables", [])]
    return (text(entry["id"]) + struct.pack("<f", float(entry.get("bestTime", 0))) +
            (b"\x01" if entry.get("isUnlocked", True) else b"\x00") + dictionary(found))


def record(desc):
    levels = [(text(e["id"]), level(e)) for e in desc.get("levels", [])]
    return dictionary(levels) + text(desc.get("lastOverWorld", "GreenOverWorld"))


def entry(value):
    body = b"\xff" + struct.pack("<I", GAME_SAVE_KIND) + value + b"\x7b"
    return b"\x7e\x00" + struct.pack("<i", len(body)) + body


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make-save.py DESCRIPTION.json OUTPUT")
    with open(sys.argv[1], encoding="utf-8") as f:
        desc = json.load(f)
    with open(sys.argv[2], "wb") as f:
        f.write(entry(record(desc)))


if __name__ == "__main__":
    main()
