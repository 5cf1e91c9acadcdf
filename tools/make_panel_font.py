#!/usr/bin/env python3
"""Writes src/app/panel_font.cpp from the Spleen 8x16 console font (BSD-2-Clause).

Usage: tools/make_panel_font.py /usr/share/consolefonts/spleen-8x16.psfu.gz > src/app/panel_font.cpp
The glyphs are placed in the code page 437 layout; code points Spleen has no glyph for stay blank,
except the smiling face (1) and the full block (219), drawn here.
"""
import gzip
import struct
import sys

SMILE = [0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00, 0x00]


def read_psf1(path):
    data = gzip.open(path).read()
    if data[0:2] != b"\x36\x04":
        sys.exit("not a PSF1 font")
    mode, size = data[2], data[3]
    if size != 16:
        sys.exit("not an 8x16 font")
    count = 512 if mode & 1 else 256
    glyphs = data[4:4 + count * 16]
    table = data[4 + count * 16:]
    by_code = {}
    glyph = pos = 0
    while pos + 1 < len(table) and glyph < count:
        value = struct.unpack("<H", table[pos:pos + 2])[0]
        pos += 2
        if value == 0xFFFF:
            glyph += 1
        elif value != 0xFFFE:
            by_code.setdefault(value, glyph)
    return glyphs, by_code


def main():
    glyphs, by_code = read_psf1(sys.argv[1])
    rows = []
    for code in range(256):
        if code == 1:
            bits = SMILE
        elif code == 219:
            bits = [0xFF] * 16
        else:
            char = bytes([code]).decode("cp437") if code >= 32 else None
            index = by_code.get(ord(char)) if char else None
            bits = list(glyphs[index * 16:index * 16 + 16]) if index is not None else [0] * 16
        rows.append(bits)
    out = sys.stdout
    out.write("// The panel font: 256 glyphs of 8 x 16 pixels in the code page 437 layout, one byte per\n")
    out.write("// glyph row, the leftmost pixel in the high bit. Converted from the Spleen 8x16 font\n")
    out.write("// (Copyright (c) 2018-2020 Frederic Cambus, BSD-2-Clause; see LICENSE-THIRD-PARTY.md)\n")
    out.write("// by tools/make_panel_font.py; regenerate rather than edit.\n\n")
    out.write('#include "app/panel_font.h"\n\nnamespace varnel::app {\n\n')
    out.write("const std::array<std::array<std::uint8_t, 16>, 256> kPanelFont = {{\n")
    for code, bits in enumerate(rows):
        label = chr(code) if 32 <= code < 127 and chr(code) not in "\\" else ""
        comment = f"  // {code}" + (f" '{label}'" if label else "")
        out.write("    {{" + ", ".join(f"0x{b:02X}" for b in bits) + "}}," + comment + "\n")
    out.write("}};\n\n}  // namespace varnel::app\n")


if __name__ == "__main__":
    main()
