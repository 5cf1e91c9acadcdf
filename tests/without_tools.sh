#!/bin/sh
# Runs a command with a PATH that holds every program of the current PATH but the named ones, as
# on a machine where they are not installed.
# usage: without_tools.sh WORK_DIR "TOOL..." COMMAND [ARG...]
set -eu
work=$1
tools=$2
shift 2
rm -rf "$work"
mkdir -p "$work"
IFS=:
for dir in $PATH; do
  [ -d "$dir" ] || continue
  for program in "$dir"/*; do
    name=${program##*/}
    [ -x "$program" ] && [ ! -e "$work/$name" ] || continue
    case " $tools " in *" $name "*) continue ;; esac
    ln -s "$program" "$work/$name"
  done
done
unset IFS
PATH=$work exec "$@"
