#!/usr/bin/env python3
"""Writes src/procedural/teaset_data.h from the tea-set files (teapot, teacup, teaspoon).

Usage: tools/make_teaset_tables.py [DATA_DIRECTORY] > src/procedural/teaset_data.h
DATA_DIRECTORY defaults to tests/data/teaset beside this script's parent. Each file holds a patch
count, that many lines of sixteen 1-based control-point indices, a point count and that many
x,y,z lines. The indices are kept 1-based, as published, and every number is copied as written
(a whole number such as -1 gets ".0" so that it reads as a float literal). The test
tests/procedural/teaset_data_test.cpp reads the same files and holds the tables against them.
"""
import os
import sys

SETS = [("Teapot", "teapot.txt"), ("Teacup", "teacup.txt"), ("Teaspoon", "teaspoon.txt")]


def fields(line):
    return [f.strip() for f in line.split(",")]


def read_set(path):
    with open(path, encoding="ascii") as f:
        lines = [line.rstrip("\n") for line in f]
    pos = 0
    patch_count = int(lines[pos])
    pos += 1
    patches = []
    for _ in range(patch_count):
        row = [int(v) for v in fields(lines[pos])]
        pos += 1
        if len(row) != 16:
            sys.exit(f"{path}: a patch line without 16 indices")
        patches.append(row)
    point_count = int(lines[pos])
    pos += 1
    points = []
    for _ in range(point_count):
        xyz = fields(lines[pos])
        pos += 1
        if len(xyz) != 3:
            sys.exit(f"{path}: a point line without 3 numbers")
        for v in xyz:
            float(v)  # every field must be a number
        points.append(xyz)
    if pos != len(lines):
        sys.exit(f"{path}: lines after the last point")
    for row in patches:
        for index in row:
            if not 1 <= index <= point_count:
                sys.exit(f"{path}: index {index} outside 1..{point_count}")
    return patches, points


def literal(text):
    return text + ("f" if "." in text or "e" in text.lower() else ".0f")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "tests", "data", "teaset")
    out = []
    out.append("// The Utah tea set: the patch tables (1-based control-point indices, as published) and the")
    out.append("// control points of the teapot, teacup and teaspoon, in their published order. Written by")
    out.append("// tools/make_teaset_tables.py from tests/data/teaset (provenance in LICENSE-THIRD-PARTY.md);")
    out.append("// regenerate rather than edit.")
    out.append("#pragma once")
    out.append("")
    out.append("#include <array>")
    out.append("#include <cstdint>")
    out.append("")
    out.append('#include "math/vec.h"')
    out.append("")
    out.append("namespace varnel::procedural::teaset {")
    out.append("")
    for name, file_name in SETS:
        patches, points = read_set(os.path.join(directory, file_name))
        out.append(f"// {file_name}: {len(patches)} patches, {len(points)} control points.")
        out.append(f"inline constexpr std::array<std::array<std::uint16_t, 16>, {len(patches)}> k{name}Patches = {{{{")
        for row in patches:
            out.append("    {{" + ", ".join(str(v) for v in row) + "}},")
        out.append("}};")
        out.append(f"inline constexpr std::array<math::Vec3, {len(points)}> k{name}Points = {{{{")
        for xyz in points:
            out.append("    {" + ", ".join(literal(v) for v in xyz) + "},")
        out.append("}};")
        out.append("")
    out.append("}  // namespace varnel::procedural::teaset")
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
