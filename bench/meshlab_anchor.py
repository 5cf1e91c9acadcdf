#!/usr/bin/env python3
"""MeshLab's filters on a torus of 10^6 faces, as the anchor beside bench/meshops_repairs.

bench/meshlab_anchor.py BUILD_DIR [ROUNDS]

The torus (1000 x 500 quads, as the benchmark's) is written as PLY by mesh_report_ply; then
meshlabserver (Debian's meshlab, under xvfb-run) runs, round after round, a script that only
loads it and one script per filter; each filter's time is the median of its runs less the median
of the load alone. Not a test, and nothing in the build depends on MeshLab.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

FILTERS = {
    "load only": "",
    "report": '<filter name="Compute Topological Measures"/><filter name="Compute Geometric Measures"/>',
    "decimate to 100000": '<filter name="Simplification: Quadric Edge Collapse Decimation">'
                          '<Param type="RichInt" value="100000" name="TargetFaceNum"/></filter>',
    "taubin 20": '<filter name="Taubin Smooth"><Param type="RichInt" value="20" name="stepSmoothNum"/></filter>',
    "orient": '<filter name="Re-Orient all faces coherentely"/>',
    "duplicate faces": '<filter name="Remove Duplicate Faces"/>',
}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build, rounds = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 3
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([os.path.join(build, "mesh_report_ply"), work, "torus:1000x500"], check=True,
                       capture_output=True)
        ply = os.path.join(work, "torus_1000x500.ply")
        times = {name: [] for name in FILTERS}
        for _ in range(rounds):
            for name, body in FILTERS.items():
                script = os.path.join(work, "f.mlx")
                with open(script, "w") as f:
                    f.write("<!DOCTYPE FilterScript><FilterScript>" + body + "</FilterScript>\n")
                start = time.perf_counter()
                subprocess.run(["xvfb-run", "-a", "meshlabserver", "-i", ply, "-s", script], check=True,
                               capture_output=True)
                times[name].append(time.perf_counter() - start)
        load = statistics.median(times["load only"])
        print(f"load only: {load * 1000:.0f} ms (median of {rounds})")
        for name in FILTERS:
            if name != "load only":
                print(f"{name}: {(statistics.median(times[name]) - load) * 1000:.0f} ms beyond the load")
    return 0


if __name__ == "__main__":
    sys.exit(main())
