#!/bin/sh
# The real window under a virtual X server: start on an object, take a screenshot of the client
# area, check the window's title while it runs, and quit with Escape.
# usage: desktop_smoke.sh VARNEL_PROGRAM SOURCE_DIR WORK_DIR
set -eu
program=$1
source_dir=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
cat > "$work/triangle.asc" <<'ASC'
Tri-mesh, Vertices: 3  Faces: 1
Vertex list:
Vertex 0: X: 0.0 Y: 0.0 Z: 0.0
Vertex 1: X: 1.0 Y: 0.0 Z: 0.0
Vertex 2: X: 0.0 Y: 1.0 Z: 0.0
Face list:
Face 0: A:0 B:1 C:2 AB:1 BC:1 CA:1
ASC
cat > "$work/script.txt" <<SCRIPT
frames 5
key F12
frames 20
screenshot $work/window.png
key ESCAPE
SCRIPT
cat > "$work/run.sh" <<RUN
#!/bin/sh
# The program starts once the server answers a client.
if command -v xwininfo >/dev/null 2>&1; then
  for i in \$(seq 1 50); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done
fi
"$program" --script "$work/script.txt" "$work/triangle.asc" > "$work/out.txt" 2> "$work/err.txt" &
pid=\$!
title=no
for i in \$(seq 1 50); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Ordo Lucis Et Umbra"'; then title=yes; break; fi
  sleep 0.1
done
wait \$pid
status=\$?
echo "\$title" > "$work/title.txt"
exit \$status
RUN
chmod +x "$work/run.sh"
status=0
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/run.sh" || status=$?
# A virtual server that could not be reached is the machine's fault, not the program's: once more
# on a new server.
if [ "$status" -ne 0 ] && grep -q 'SDL found no window system' "$work/err.txt"; then
  echo "the virtual X server could not be reached; trying once more"
  status=0
  xvfb-run -a -s "-screen 0 1280x1024x24" "$work/run.sh" || status=$?
fi
if [ "$status" -ne 0 ]; then
  echo "varnel exited with status $status"; cat "$work/err.txt"; exit 1
fi
if [ ! -s "$work/window.png" ]; then echo "no screenshot was written"; exit 1; fi
if command -v xwininfo >/dev/null 2>&1 && [ "$(cat "$work/title.txt")" != yes ]; then
  echo "no window titled \"Ordo Lucis Et Umbra\" was seen"; exit 1
fi
echo "desktop window: started, screenshot taken, quit on Escape"
