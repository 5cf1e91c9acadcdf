#!/bin/sh
# The benchmark's frame is the program's: render_frame writes its generated torus as an object
# file, the headless program shows it, turned by nothing, in each drawing model checked and
# takes screenshots, and render_frame compares its own frame of each model with the view in
# them. The fur model (21) is the one whose layers the benchmark once lacked.
# usage: bench_frame_check.sh RENDER_FRAME VARNEL_PROGRAM WORK_DIR
set -eu
bench=$1
program=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
width=840
height=700
"$bench" --torus 6000 --write-object "$work/torus.3ds"
# Stop the turning, then "cust" on "rotary" takes the angles back to 0 (the drag is none); the
# "dr. model" key (SPACE) walks from the start-up model 4 through the models checked.
{
  # The client area the benchmark lays its view out for: the screen less the top band.
  echo "size $width $((height - 30))"
  echo 'press "run / stop"'
  for i in 1 2 3; do echo 'press "rotary"'; done
  model=4
  for want in 4 10 16 21; do
    while [ "$model" -lt "$want" ]; do echo 'key SPACE'; model=$((model + 1)); done
    echo 'frames 2'
    echo "screenshot $work/model$want.png"
  done
  echo 'state "rotary"'
  echo 'state "run / stop"'
} > "$work/script.txt"
"$program" --headless --size "${width}x$height" --seed 1 --script "$work/script.txt" "$work/torus.3ds" > "$work/states.txt"
grep -qx 'rotary=cust' "$work/states.txt"
grep -qx 'run / stop=stop' "$work/states.txt"
for model in 4 10 16 21; do
  "$bench" --torus 6000 --size "${width}x$height" --check "$work/model$model.png" --check-mode "$model"
done
