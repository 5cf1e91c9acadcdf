#!/bin/sh
# The layers of src/ point down only: a file may include headers of its own folder and of the
# folders below it, never of one above. The order, lowest first:
#   platform, math, mesh, meshops, procedural, raster, pixel, render, app
# A folder missing from the order fails the check too: a new folder needs its place first.
# Usage: check_layering.sh SOURCE_ROOT   (the folder holding src/)
set -eu
root=$1
order="platform math mesh meshops procedural raster pixel render app"

rank() {
  i=0
  for layer in $order; do
    if [ "$layer" = "$1" ]; then
      echo $i
      return
    fi
    i=$((i + 1))
  done
  echo -1
}

failures=0
for path in $(find "$root/src" -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
  relative=${path#"$root/src/"}
  folder=${relative%%/*}
  own=$(rank "$folder")
  if [ "$own" -lt 0 ]; then
    echo "layering: $relative: the folder $folder has no place in the order ($order)"
    failures=$((failures + 1))
    continue
  fi
  for included in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z0-9_]*\)/.*|\1|p' "$path" | sort -u); do
    other=$(rank "$included")
    if [ "$other" -lt 0 ] || [ "$other" -gt "$own" ]; then
      echo "layering: $relative includes a header of $included, above $folder"
      failures=$((failures + 1))
    fi
  done
done
if [ "$failures" -gt 0 ]; then
  echo "layering: $failures include(s) against the layers"
  exit 1
fi
echo "layering: every include points down"
