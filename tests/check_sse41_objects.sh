#!/bin/sh
# The objects built with -msse4.1 (files named *_sse41.cpp) must not define any weak function:
# the linker may pick a weak copy for every caller, and one compiled for SSE4.1 would then run in
# the parts of the program that must run on SSE2 alone. Argument: the objects, separated by ':'.
set -eu
[ -n "${1:-}" ] || { echo "no SSE4.1 objects given" >&2; exit 1; }
status=0
old_ifs=$IFS
IFS=:
for object in $1; do
  IFS=$old_ifs
  weak=$(objdump -t "$object" | grep -E '^[0-9a-f]+ +w +F +\.text' || true)
  if [ -n "$weak" ]; then
    echo "$object defines weak functions:" >&2
    echo "$weak" >&2
    status=1
  fi
done
exit $status
