# What tools/slurm_local.sh and tools/ssh_local.sh share, sourced once they have set name (their
# messages' prefix), source, program and work: say and fail, the root and program checks with
# the Debian packages each needs, and the recipe's folder of bundled samples from docs/batch.md.

say() { echo "$name: $*"; }
fail() { say "$*"; exit 1; }

# Fails unless run as root with the program built; installs those of the packages not there yet.
prepare() {
  [ "$(id -u)" -eq 0 ] || fail "run as root"
  [ -x "$program" ] || fail "no program $program (build first)"
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$p"
  done
}

block() { sh "$source/tools/doc_block.sh" "$1" "$source/docs/batch.md"; }

# The recipe's folder JOB: the samples as models (a second cube in a subfolder beside a file that
# is no object) and report.txt from the document.
stage_job() {
  mkdir -p "$1/models/more"
  cp "$source"/samples/*.3ds "$source"/samples/*.asc "$1/models/"
  cp "$source/samples/cube.3ds" "$1/models/more/cube.3ds"
  echo "not an object" > "$1/models/more/broken.asc"
  block "# recipe-file: report.txt" > "$1/report.txt"
}
