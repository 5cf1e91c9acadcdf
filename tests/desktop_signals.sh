#!/bin/sh
# The window as a desktop program: without a display the program ends at once suggesting
# --headless; under a virtual X server SIGTERM ends it while the start-up error box is up and
# SIGINT while the window runs, and the window cannot be made smaller than the layout's smallest.
# usage: desktop_signals.sh VARNEL_PROGRAM WORK_DIR
set -eu
program=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
fail() { echo "desktop signals: $*"; exit 1; }
cat > "$work/triangle.asc" <<'ASC'
Tri-mesh, Vertices: 3  Faces: 1
Vertex list:
Vertex 0: X: 0.0 Y: 0.0 Z: 0.0
Vertex 1: X: 1.0 Y: 0.0 Z: 0.0
Vertex 2: X: 0.0 Y: 1.0 Z: 0.0
Face list:
Face 0: A:0 B:1 C:2 AB:1 BC:1 CA:1
ASC

status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$program" "$work/triangle.asc" \
  > /dev/null 2> "$work/no_display.txt" || status=$?
[ "$status" -eq 1 ] || fail "without a display the status is $status, not 1"
grep -q -- '--headless' "$work/no_display.txt" || fail "without a display nothing suggests --headless"

# Runs the program in the background, waits for a window of it (the error box or the main window),
# sends the signal and prints the exit status, or "running" when it is still there 3 s later.
cat > "$work/signal.sh" <<'RUN'
#!/bin/sh
program=$1; signal=$2; title=$3; shift 3
# A background job of a script starts with SIGINT ignored; a terminal's foreground program does not.
env --default-signal=INT,TERM "$program" "$@" > /dev/null 2>&1 &
pid=$!
for i in $(seq 1 100); do
  xwininfo -root -tree 2>/dev/null | grep -q "$title" && break
  sleep 0.1
done
# The minimum size is set once the window has its first size, a moment after it appears.
if [ -n "${MINIMUM_OUT:-}" ]; then
  for i in $(seq 1 50); do
    xprop -name "Ordo Lucis Et Umbra" WM_NORMAL_HINTS > "$MINIMUM_OUT" 2>&1
    grep -q 'minimum size' "$MINIMUM_OUT" && break
    sleep 0.1
  done
fi
kill -"$signal" $pid
for i in $(seq 1 30); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
if kill -0 $pid 2>/dev/null; then echo running; kill -KILL $pid; exit 0; fi
status=0; wait $pid || status=$?
echo $status
RUN
chmod +x "$work/signal.sh"
box=$(xvfb-run -a -s "-screen 0 1280x1024x24" "$work/signal.sh" "$program" TERM '""' /nonexistent/object.3ds)
[ "$box" = 143 ] || fail "SIGTERM with the start-up error box up: $box (expected the status 143 of a SIGTERM)"
window=$(MINIMUM_OUT="$work/hints.txt" xvfb-run -a -s "-screen 0 1280x1024x24" "$work/signal.sh" "$program" INT \
  '"Ordo Lucis Et Umbra"' "$work/triangle.asc")
[ "$window" = 130 ] || fail "SIGINT while the window runs: $window (expected the status 130 of a SIGINT)"
grep -q 'minimum size: 440 by 410' "$work/hints.txt" || fail "no minimum window size of 440 x 410: $(cat "$work/hints.txt")"
echo "desktop signals: no display ends at once, SIGTERM and SIGINT end the program, minimum size 440 x 410"
