#!/bin/sh
# Runs the Slurm job-array recipe of docs/batch.md for real, on a one-node Slurm cluster started
# here from Debian's slurm-wlm and munge packages: munged, slurmctld and slurmd with a private
# configuration, state and sockets under WORK, the recipe run as written on the bundled samples,
# its merged JSON lines shown, and the three daemons stopped again (by the process ids they
# wrote). Needs root (the packages, and the daemons' users); not part of the test suite.
# usage: tools/slurm_local.sh [VARNEL_PROGRAM [WORK]]   (default build/release/varnel, /tmp/varnel-slurm)
set -eu
source=$(cd "$(dirname "$0")/.." && pwd)
program=$(realpath "${1:-$source/build/release/varnel}")
work=${2:-/tmp/varnel-slurm}
name=slurm_local
. "$source/tools/local_recipe.sh"
prepare slurm-wlm munge

rm -rf "$work"
mkdir -p "$work/etc" "$work/state" "$work/spool" "$work/log" "$work/run" "$work/job/bin"
chmod 700 "$work" "$work/etc" "$work/run"
host=$(hostname -s)
cpus=$(nproc)
conf=$work/etc/slurm.conf

# munge: a key of our own and its socket beside it.
dd if=/dev/urandom of="$work/etc/munge.key" bs=1024 count=1 2> /dev/null
chmod 600 "$work/etc/munge.key"
munged --force --key-file="$work/etc/munge.key" --socket="$work/run/munge.socket" \
  --pid-file="$work/run/munged.pid" --log-file="$work/log/munged.log" --seed-file="$work/state/munged.seed"

cat > "$conf" <<CONF
ClusterName=varnel-local
SlurmctldHost=$host
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$work/run/munge.socket
CredType=cred/munge
MpiDefault=none
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_Core
ReturnToService=2
SchedulerType=sched/backfill
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/run/slurmctld.pid
SlurmdPidFile=$work/run/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
SlurmctldPort=16817
SlurmdPort=16818
AccountingStorageType=accounting_storage/none
JobAcctGatherType=jobacct_gather/none
JobCompType=jobcomp/none
NodeName=$host CPUs=$cpus State=UNKNOWN
PartitionName=local Nodes=$host Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$conf

stop() {
  for daemon in slurmd slurmctld munged; do
    pidfile=$work/run/$daemon.pid
    [ -s "$pidfile" ] && kill "$(cat "$pidfile")" 2> /dev/null || true
  done
}
trap stop EXIT
slurmctld -f "$conf"
slurmd -f "$conf"
for i in $(seq 60); do
  sinfo -h -o '%T' 2> /dev/null | grep -q idle && break
  sleep 1
done
sinfo -h -o '%T' | grep -q idle || fail "the node did not come up: $(tail -5 "$work/log/slurmctld.log")"
say "cluster up: $(sinfo -h -o '%P %D %c %T')"

# The recipe's folder: the samples as models, report.txt and batch.sbatch from the document.
job=$work/job
stage_job "$job"
block "# recipe-file: batch.sbatch" > "$job/batch.sbatch"
block "# recipe: slurm" > "$job/recipe.sh"
ln -s "$program" "$job/bin/varnel"
PATH=$job/bin:$PATH
export PATH

say "running the recipe:"
sed 's/^/    /' "$job/recipe.sh"
cd "$job"
ids=$(sh ./recipe.sh)
say "$ids"
array=$(echo "$ids" | sed -n 's/^array job \([0-9]*\), merge job \([0-9]*\)$/\1/p')
merge=$(echo "$ids" | sed -n 's/^array job \([0-9]*\), merge job \([0-9]*\)$/\2/p')
[ -n "$array" ] && [ -n "$merge" ] || fail "the recipe did not name its jobs"
for i in $(seq 300); do
  [ -z "$(squeue -h -j "$merge" 2> /dev/null)" ] && break
  sleep 1
done
[ -s results.jsonl ] || fail "no results.jsonl: $(cat logs/* 2> /dev/null)"
say "tasks:"
scontrol -o show job "$array" | tr ' ' '\n' | grep -E '^(JobId|ArrayTaskId|JobState|ExitCode)=' | paste - - - - |
  sed 's/^/    /'
say "files.txt ($(wc -l < files.txt) files), results.jsonl ($(wc -l < results.jsonl) lines):"
cat results.jsonl
say "part files: $(ls results/ | grep '^part-' | tr '\n' ' ')"
say "output folders: $(ls results/ | grep -v '^part-' | tr '\n' ' ')"
