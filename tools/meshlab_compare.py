#!/usr/bin/env python3
"""Compares Varnel's mesh report with MeshLab's measures on the same objects.

tools/meshlab_compare.py BUILD_DIR OBJECT...  (OBJECT: a .3ds/.asc file, or torus:RxC, opentorus:RxC)

Each object is read by Varnel (mesh_report_ply) in its own units and written as PLY; MeshLab's
meshlabserver (Debian's meshlab, run under xvfb-run) merges identical vertices and runs "Compute
Topological Measures", "Compute Geometric Measures", "Remove Duplicate Faces" and "Remove Zero
Area Faces" on it. Prints both figures side by side and exits 1 when one differs by more than
1e-4 (relatively, for area and volume). Not a test: MeshLab is not needed to build or test Varnel.
"""
import os
import re
import subprocess
import sys
import tempfile

SCRIPT = """<!DOCTYPE FilterScript>
<FilterScript>
 <filter name="Remove Duplicate Vertices"/>
 <filter name="Compute Topological Measures"/>
 <filter name="Compute Geometric Measures"/>
 <filter name="Remove Duplicate Faces"/>
 <filter name="Remove Zero Area Faces"/>
</FilterScript>
"""


def varnel_reports(build, out, objects):
    text = subprocess.run([os.path.join(build, "mesh_report_ply"), out] + objects, check=True,
                          capture_output=True, text=True).stdout
    reports, current = [], None
    for line in text.splitlines():
        key, value = line.split(" ", 1)
        if key == "object":
            current = {"object": value}
            reports.append(current)
        else:
            current[key] = None if value == "-" else float(value)
    return reports


def meshlab_report(ply, work):
    script = os.path.join(work, "measure.mlx")
    with open(script, "w") as f:
        f.write(SCRIPT)
    log = os.path.join(work, "log.txt")
    # meshlabserver appends to its log.
    if os.path.exists(log):
        os.remove(log)
    subprocess.run(["xvfb-run", "-a", "meshlabserver", "-i", ply, "-s", script, "-l", log],
                   check=True, capture_output=True)
    text = open(log).read()
    # Each measure filter first repeats the duplicate-vertex removal; the last figures count.
    def last(pattern, group=1):
        found = re.findall(pattern, text)
        return float(found[-1] if isinstance(found[-1], str) else found[-1][group - 1]) if found else None
    m = {}
    v = last(r"V:\s+(\d+)")
    unreferenced = last(r"Unreferenced Vertices (\d+)") or 0
    m["vertices"] = v - unreferenced
    m["edges"] = last(r"E:\s+(\d+)")
    m["faces"] = last(r"F:\s*(\d+)")
    m["boundary_edges"] = last(r"Boundary Edges (\d+)")
    m["components"] = last(r"composed by (\d+) connected")
    m["holes"] = last(r"Mesh has (\d+) holes")
    m["genus"] = last(r"Genus is (-?\d+)")
    m["non_manifold_edges"] = last(r"has (\d+) non two manifold edges") or 0
    m["non_manifold_vertices"] = last(r"has (\d+) non two manifold vertexes") or 0
    m["surface_area"] = last(r"Surface Area is ([-\d.e+]+)")
    m["volume"] = last(r"Mesh Volume\s+is ([-\d.e+]+)")
    m["duplicate_faces"] = last(r"Removed (\d+) duplicate faces") or 0
    m["degenerate_faces"] = last(r"Removed (\d+) null faces") or last(r"Removed (\d+) zero area") or 0
    return m


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    build, objects = sys.argv[1], sys.argv[2:]
    failed = False
    with tempfile.TemporaryDirectory() as work:
        for r in varnel_reports(build, work, objects):
            m = meshlab_report(os.path.join(work, r["object"] + ".ply"), work)
            print(r["object"])
            for key in ["vertices", "edges", "faces", "components", "boundary_edges", "holes", "non_manifold_edges",
                        "non_manifold_vertices", "genus", "surface_area", "volume", "duplicate_faces",
                        "degenerate_faces"]:
                a, b = r.get(key), m.get(key)
                if key == "genus" and a is None and r.get("volume") is None:
                    # Varnel gives the genus of closed, oriented objects only; MeshLab also of open ones.
                    same = True
                elif a is None or b is None:
                    same = a is None and b is None
                else:
                    same = abs(a - b) <= 1e-4 * max(1.0, abs(b))
                failed = failed or not same
                print(f"  {key:22} varnel {a!s:>16}  meshlab {b!s:>16}  {'' if same else 'DIFFERS'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
