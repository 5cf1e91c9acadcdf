#!/bin/sh
# Runs the GNU parallel ssh recipe of docs/batch.md for real, over an ssh server on this machine:
# Debian's sshd on 127.0.0.1 port 2222 with a configuration, host key and login key of its own
# under WORK (throw-away keys, no password logins), the recipe's node1 and node2 both this
# machine through an ssh configuration of its own, varnel on the sessions' PATH, the recipe run
# as written on the bundled samples and a file of every other format, its JSON lines shown, and
# sshd stopped again (by the process id it wrote). Needs root (the package, the login); not part
# of the test suite.
# usage: tools/ssh_local.sh [VARNEL_PROGRAM [WORK]]   (default build/release/varnel, /tmp/varnel-ssh)
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$source/build/release/varnel}")
work=${2:-/tmp/varnel-ssh}
name=ssh_local
. "$source/tools/local_recipe.sh"
prepare openssh-server openssh-client parallel

rm -rf "$work"
mkdir -p "$work/etc" "$work/bin" "$work/job"
chmod 700 "$work" "$work/etc"
ln -s "$program" "$work/bin/varnel"
ssh-keygen -q -t ed25519 -N '' -f "$work/etc/host_key"
ssh-keygen -q -t ed25519 -N '' -f "$work/etc/login_key"
cp "$work/etc/login_key.pub" "$work/etc/authorized_keys"
cat > "$work/etc/sshd_config" <<CONF
Port 2222
ListenAddress 127.0.0.1
HostKey $work/etc/host_key
PidFile $work/etc/sshd.pid
AuthorizedKeysFile $work/etc/authorized_keys
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
StrictModes no
UsePAM no
SetEnv PATH=$work/bin:/usr/local/bin:/usr/bin:/bin
CONF
cat > "$work/etc/ssh_config" <<CONF
Host node1 node2
  HostName 127.0.0.1
  Port 2222
  User root
  IdentityFile $work/etc/login_key
  IdentitiesOnly yes
  UserKnownHostsFile $work/etc/known_hosts
  StrictHostKeyChecking accept-new
  BatchMode yes
CONF

stop() { [ -s "$work/etc/sshd.pid" ] && kill "$(cat "$work/etc/sshd.pid")" 2> /dev/null || true; }
trap stop EXIT
mkdir -p /run/sshd
/usr/sbin/sshd -f "$work/etc/sshd_config" -E "$work/sshd.log"
PARALLEL_SSH="ssh -F $work/etc/ssh_config"
export PARALLEL_SSH
say "sshd up (pid $(cat "$work/etc/sshd.pid")): $($PARALLEL_SSH node1 'echo "$(hostname): varnel is $(command -v varnel)"')"

# The recipe's folder: the samples and one file of each other format as models, report.txt and
# the recipe from the document.
job=$work/job
stage_job "$job"
mkdir -p "$job/models/formats"
objects=$source/tests/data/objects
cp "$objects/cube_assimp.obj" "$objects/cube_assimp_ascii.ply" "$objects/cube_assimp.glb" "$objects/cube_assimp.gltf" \
  "$objects/cube_assimp.bin" "$job/models/formats/"
cp "$objects/cube_assimp_binary.stl" "$job/models/formats/CUBE.STL"
cp "$objects/cube_colours.off" "$job/models/formats/Cube.Off"
block "# recipe: parallel-ssh" > "$job/recipe.sh"

say "running the recipe with PARALLEL_SSH=\"$PARALLEL_SSH\":"
sed 's/^/    /' "$job/recipe.sh"
cd "$job"
status=0
sh ./recipe.sh 2> errors.txt || status=$?
say "parallel ended with status $status (the jobs that failed); their messages:"
sed 's/^/    /' errors.txt
say "$(grep -c 'Accepted publickey' "$work/sshd.log") ssh logins; results.jsonl ($(wc -l < results.jsonl) lines):"
cat results.jsonl
say "output folders: $(ls results/ | tr '\n' ' ')"
