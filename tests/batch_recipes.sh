#!/bin/sh
# The GNU parallel recipes of docs/batch.md, run as written there on the bundled samples (and two
# more files: one whose name needs quoting, one that is no object), in a fresh folder with the
# built varnel first on the PATH. The ssh recipe runs through a stand-in for ssh.
# usage: batch_recipes.sh SOURCE_DIR VARNEL_PROGRAM WORK_DIR
set -eu
source=$1
program=$2
work=$3
fail() { echo "batch recipes: $*"; exit 1; }
command -v parallel > /dev/null || fail "GNU parallel is not installed (scripts/setup-debian installs it)"

block() { sh "$source/tools/doc_block.sh" "$1" "$source/docs/batch.md"; }

rm -rf "$work"
mkdir -p "$work/bin"
ln -s "$program" "$work/bin/varnel"
PATH=$work/bin:$PATH
export PATH

run_recipe() {
  name=$1
  dir=$work/$name
  mkdir -p "$dir/models/more"
  cp "$source"/samples/*.3ds "$source"/samples/*.asc "$dir/models/"
  cp "$source/samples/cube.3ds" "$dir/models/more/cube.3ds"
  cp "$source/samples/tetrahedron.asc" "$dir/models/more/it's a \"tetra\".asc"
  echo "not an object" > "$dir/models/more/broken.asc"
  # Every other format, extensions in either case, a glTF with its buffer file beside it, and a
  # file of no object format, which the recipes leave out.
  mkdir -p "$dir/models/formats"
  objects=$source/tests/data/objects
  cp "$objects/cube_assimp.obj" "$objects/cube_assimp_ascii.ply" "$objects/cube_assimp.glb" \
    "$objects/cube_assimp.gltf" "$objects/cube_assimp.bin" "$dir/models/formats/"
  cp "$objects/cube_assimp_binary.stl" "$dir/models/formats/CUBE.STL"
  cp "$objects/cube_colours.off" "$dir/models/formats/Cube.Off"
  echo "notes" > "$dir/models/formats/notes.txt"
  block "# recipe-file: report.txt" > "$dir/report.txt" || fail "no report.txt in docs/batch.md"
  block "# recipe: $name" > "$dir/recipe.sh" || fail "no recipe $name in docs/batch.md"
  status=0
  (cd "$dir" && sh ./recipe.sh) 2> "$dir/errors.txt" || status=$?
  # One job failed: the file that is no object.
  [ "$status" -eq 1 ] || fail "$name: parallel ended with $status, not 1: $(cat "$dir/errors.txt")"
  files=$(find "$dir/models" -type f ! -name '*.bin' ! -name '*.txt' | wc -l)
  [ "$files" -eq 13 ] || fail "$name: $files object files in the fixture, not 13"
  [ "$(wc -l < "$dir/results.jsonl")" -eq "$files" ] || fail "$name: not one line per file: $(cat "$dir/results.jsonl")"
  [ "$(grep -c '"status":"ok"' "$dir/results.jsonl")" -eq $((files - 1)) ] || fail "$name: not every object is ok"
  grep -q '^{"file":"models/more/broken.asc","status":"unreadable",' "$dir/results.jsonl" || fail "$name: no unreadable line"
  grep -q '^{"file":"models/more/it'"'"'s a \\"tetra\\".asc","status":"ok",.*"report":{"boundary_edges":0,' \
    "$dir/results.jsonl" || fail "$name: the quoted name's line is wrong"
  ! grep -q 'notes.txt\|cube_assimp.bin' "$dir/results.jsonl" || fail "$name: a file of no object format was run"
  for folder in torus.3ds cube.3ds cube.3ds-2 sphere.asc "it's a \"tetra\".asc" cube_assimp.obj CUBE.STL \
    cube_assimp_ascii.ply Cube.Off cube_assimp.glb cube_assimp.gltf; do
    [ -s "$dir/results/$folder/mesh.ply" ] || fail "$name: no results/$folder/mesh.ply"
  done
}

run_recipe parallel-local
PARALLEL_SSH=$source/tests/stand_in_ssh.sh
export PARALLEL_SSH
run_recipe parallel-ssh
echo "batch recipes: parallel on one machine and over ssh, one JSON line per file"
