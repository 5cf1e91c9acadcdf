#!/usr/bin/env python3
"""MeshLab's filters on the objects of bench/meshops_repairs, as the anchor beside its figures.

bench/meshlab_anchor.py BUILD_DIR [ROUNDS]   (default 5 rounds)

meshops_repairs --write-ply writes the benchmark's own objects (the torus of 10^6 faces, the torus
with 1000 quads cut out, the torus with every other face turned) as binary PLY. Then, round after
round, Varnel's benchmark runs once and meshlabserver (Debian's meshlab, on one Xvfb display for
the whole run) runs each filter as its own process that loads the object, applies the filter and
saves the result; a MeshLab figure is the median of its runs less the median of the same load and
save around "Select None" (the harmless filter) on the same object. Prints the commands it ran and
one table. Not a test, and nothing in the build depends on MeshLab.
"""
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time


def params(*items):
    return "".join(f'<Param type="{kind}" value="{value}" name="{name}"/>' for kind, name, value in items)


# meshlabserver requires every parameter of a filter that has any.
SELECT_NONE = '<filter name="Select None">' + params(("RichBool", "allFaces", "true"),
                                                     ("RichBool", "allVerts", "true")) + "</filter>"

# (row, object, MeshLab script body, Varnel's benchmark on the same object)
FILTERS = [
    ("report", "torus", '<filter name="Compute Topological Measures"/><filter name="Compute Geometric Measures"/>',
     "BM_MeshReport"),
    ("fill holes (1000 holes)", "holed_torus",
     '<filter name="Close Holes">' + params(("RichInt", "MaxHoleSize", 8), ("RichBool", "Selected", "false"),
                                            ("RichBool", "NewFaceSelected", "false"),
                                            ("RichBool", "SelfIntersection", "false")) + "</filter>",
     "BM_FillHoles"),
    ("decimate to 100000", "torus",
     '<filter name="Simplification: Quadric Edge Collapse Decimation">' +
     params(("RichInt", "TargetFaceNum", 100000), ("RichFloat", "TargetPerc", 0), ("RichFloat", "QualityThr", 0.3),
            ("RichBool", "PreserveBoundary", "true"), ("RichFloat", "BoundaryWeight", 1),
            ("RichBool", "PreserveNormal", "false"), ("RichBool", "PreserveTopology", "false"),
            ("RichBool", "OptimalPlacement", "true"), ("RichBool", "PlanarQuadric", "false"),
            ("RichFloat", "PlanarWeight", 0.001), ("RichBool", "QualityWeight", "false"),
            ("RichBool", "AutoClean", "true"), ("RichBool", "Selected", "false")) + "</filter>",
     "BM_Decimate"),
    ("Taubin smoothing, 20 iterations", "torus",
     '<filter name="Taubin Smooth">' + params(("RichFloat", "lambda", 0.5), ("RichFloat", "mu", -0.53),
                                              ("RichInt", "stepSmoothNum", 20),
                                              ("RichBool", "Selected", "false")) + "</filter>",
     "BM_Smooth20"),
    ("orient (half the faces turned)", "flipped_torus", '<filter name="Re-Orient all faces coherentely"/>',
     "BM_OrientTop"),
    ("remove duplicate faces", "torus", '<filter name="Remove Duplicate Faces"/>', "BM_RemoveDuplicateFaces"),
]


def start_xvfb():
    """One Xvfb on a free display for the whole run; returns (process, display)."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + number


def run_meshlab(env, ply, script, out, log):
    """Seconds of one meshlabserver process; fails on a non-zero status."""
    if os.path.exists(log):
        os.remove(log)  # meshlabserver appends to its log
    start = time.perf_counter()
    done = subprocess.run(["meshlabserver", "-i", ply, "-o", out, "-s", script, "-l", log], env=env,
                          capture_output=True, text=True)
    seconds = time.perf_counter() - start
    if done.returncode != 0:
        raise RuntimeError(f"meshlabserver {script} ended with {done.returncode}:\n{done.stdout[-2000:]}")
    return seconds


def run_varnel(bench):
    """Milliseconds of each meshops_repairs benchmark (name/arg -> real time) in one run."""
    text = subprocess.run([bench, "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    return {b["name"].replace("/real_time", ""): b["real_time"] for b in json.loads(text)["benchmarks"]}


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build, rounds = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5
    bench = os.path.join(build, "bench", "meshops_repairs")
    with tempfile.TemporaryDirectory() as work:
        subprocess.run([bench, "--write-ply", work], check=True)
        xvfb, display = start_xvfb()
        env = dict(os.environ, DISPLAY=display)
        try:
            scripts = {"baseline": SELECT_NONE}
            scripts.update({row: body for row, _, body, _ in FILTERS})
            for name, body in scripts.items():
                with open(os.path.join(work, re.sub(r"\W+", "_", name) + ".mlx"), "w") as f:
                    f.write("<!DOCTYPE FilterScript>\n<FilterScript>\n" + body + "\n</FilterScript>\n")
            script = lambda name: os.path.join(work, re.sub(r"\W+", "_", name) + ".mlx")
            ply = lambda obj: os.path.join(work, obj + ".ply")
            out, log = os.path.join(work, "out.ply"), os.path.join(work, "log.txt")
            objects = sorted({obj for _, obj, _, _ in FILTERS})
            print(f"objects: {bench} --write-ply DIR")
            print(f"Varnel:  {bench} --benchmark_format=json")
            print(f"MeshLab: DISPLAY={display} meshlabserver -i DIR/OBJECT.ply -o DIR/out.ply -s SCRIPT.mlx -l log.txt")
            for name in scripts:
                print(f"  {os.path.basename(script(name))}: {scripts[name]}")
            baseline = {obj: [] for obj in objects}
            meshlab = {row: [] for row, _, _, _ in FILTERS}
            varnel = []
            saved = {}
            for r in range(rounds):
                varnel.append(run_varnel(bench))
                for obj in objects:
                    baseline[obj].append(run_meshlab(env, ply(obj), script("baseline"), out, log))
                for row, obj, _, _ in FILTERS:
                    meshlab[row].append(run_meshlab(env, ply(obj), script(row), out, log))
                    saved[row] = re.findall(r"saved as .*\((\d+) vn (\d+) fn\)", open(log).read())
                print(f"round {r + 1} of {rounds} done", file=sys.stderr)
        finally:
            xvfb.terminate()
            xvfb.wait()
    med = lambda values: statistics.median(values)
    print(f"\nmedians of {rounds} rounds, milliseconds; MeshLab less its load and save of the same object")
    for obj in objects:
        print(f"MeshLab load + Select None + save, {obj}: {med(baseline[obj]) * 1000:.0f}")
    print("| | MeshLab | Varnel, 1 worker | Varnel, every processor | MeshLab / Varnel (every processor) |"
          " MeshLab's result (vertices, faces) |")
    print("| --- | --- | --- | --- | --- | --- |")
    for row, obj, _, bm in FILTERS:
        ml = (med(meshlab[row]) - med(baseline[obj])) * 1000
        one = [v[bm + "/1"] for v in varnel if bm + "/1" in v]
        every = [v.get(bm + "/0", v.get(bm)) for v in varnel]
        one_text = f"{med(one):.1f}" if one else "-"
        result = " ".join(f"{vn} {fn}" for vn, fn in saved[row])
        print(f"| {row} | {ml:.0f} | {one_text} | {med(every):.1f} | {ml / med(every):.1f} | {result} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
