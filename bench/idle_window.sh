#!/bin/sh
# The idle window's cost: processor use (percent of one processor), resident memory and threads
# of the program showing an object, sampled over 10 s after 4 s, under a virtual X server. Any
# further arguments are script lines the program runs after start-up (the object turns until
# "run / stop" is pressed; V switches "edit mesh." on):
#   bench/idle_window.sh build/release/varnel samples/torus.3ds
#   bench/idle_window.sh build/release/varnel samples/torus.3ds 'press "run / stop"'
#   bench/idle_window.sh build/release/varnel samples/torus.3ds 'press "run / stop"' 'key V'
set -eu
program=$1
object=$2
shift 2
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-screen 0 1920x1080x24" "$0" "$program" "$object" "$@"; fi
script=$(mktemp)
trap 'rm -f "$script"' EXIT
for line in "$@"; do printf '%s\n' "$line" >> "$script"; done
"$program" --script "$script" "$object" > /dev/null 2>&1 &
pid=$!
sleep 4
t0=$(awk '{print $14 + $15}' /proc/$pid/stat)
s0=$(date +%s.%N)
sleep 10
t1=$(awk '{print $14 + $15}' /proc/$pid/stat)
s1=$(date +%s.%N)
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
threads=$(awk '/Threads/ {print $2}' /proc/$pid/status)
ticks=$(getconf CLK_TCK)
kill -TERM $pid
wait $pid 2> /dev/null || true
awk -v t0="$t0" -v t1="$t1" -v s0="$s0" -v s1="$s1" -v hz="$ticks" -v rss="$rss" -v th="$threads" \
  'BEGIN { printf "processor %.1f %%, resident %.1f MB, threads %d\n", (t1 - t0) / hz / (s1 - s0) * 100, rss / 1024, th }'
