#!/usr/bin/env python3
"""Writes the projectile skins' icons (assets/Textures/Skins/<id>.png): a 64x64 ball graded
from the skin's first colour at the top to its second at the bottom, with a light rim, on a
transparent ground. The colours are read from the skin catalogue, so an edited colour only needs
this script run again: python3 tools/skinicons/skinicons.py [--check]"""

import json
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
CATALOGUE = ROOT / "assets/Resources/Cosmetics/SkinCatalogue.json"
SIZE = 64


def hex_colour(text):
    text = text.lstrip("#")
    return [int(text[i:i + 2], 16) for i in (0, 2, 4)]


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def icon(top, bottom):
    rows = []
    centre = (SIZE - 1) / 2
    radius = SIZE / 2 - 2
    for y in range(SIZE):
        row = []
        t = y / (SIZE - 1)
        colour = [round(a + (b - a) * t) for a, b in zip(top, bottom)]
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if d > radius:
                row += [0, 0, 0, 0]
            elif d > radius - 3:
                row += [255, 255, 255, 255]
            else:
                row += colour + [255]
        rows.append(row)
    return png(rows)


def skins():
    doc = json.loads(CATALOGUE.read_text())
    catalogue = doc["components"][0]
    entries = catalogue["m_cosmetics"] + [catalogue["m_defaultCosmetic"]]
    seen = {}
    for entry in entries:
        seen[entry["clientID"]] = (entry["displayImage"], entry["projectileColor1"],
                                   entry["projectileColor2"])
    return seen


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for client_id, (image, top, bottom) in skins().items():
        path = ROOT / "assets" / image
        data = icon(hex_colour(top), hex_colour(bottom))
        if check:
            if not path.exists() or path.read_bytes() != data:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print("icons that differ from the catalogue: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
