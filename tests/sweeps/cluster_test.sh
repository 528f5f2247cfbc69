#!/usr/bin/env bash
# The manifest of a small sweep run as it is by GNU parallel and by a Slurm job array on a one-node
# cluster started here (munged, slurmctld and slurmd on localhost, everything in a temporary
# folder, stopped at the end): collecting either gives the local sweep's summary, byte for byte
# apart from the wall times. Exits 77 (skipped) where that cannot be started.
set -euo pipefail
program=$1
array_script=$2
work=$(mktemp -d)
pids=()
stop_daemons() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
trap 'stop_daemons; rm -rf "$work"' EXIT
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; for log in "$work"/*.log; do [ -f "$log" ] && { echo "== $log" >&2; tail -20 "$log" >&2; }; done; exit 1; }

cd "$work"
cat > sweep.toml <<'TOML'
examples = ["bound-pair", "se-ring"]
steps = 400
law = ["E", "SE"]
dt = [0.001, 0.002]
TOML
"$program" sweep sweep.toml --output local --jobs 2 --quiet >/dev/null || fail "the local sweep"
without_wall_times() { sed 's/,[^,]*$//' "$1"; }
same_as_local() {
  "$program" sweep collect "$1" >/dev/null || fail "collect $1"
  cmp <(without_wall_times local/summary.csv) <(without_wall_times "$1/summary.csv") || fail "$1 differs from the local sweep"
  echo "$2: the same summary as the local sweep"
}

command -v parallel >/dev/null || skip "GNU parallel is not installed (Debian package parallel)"
"$program" sweep sweep.toml --output by-parallel --manifest parallel.txt >/dev/null
# ":" is this machine, as a host of --sshlogin.
parallel --will-cite --sshlogin 2/: < parallel.txt > parallel.log 2>&1 || fail "GNU parallel"
same_as_local by-parallel "GNU parallel"

[ "$(id -u)" -eq 0 ] || skip "Slurm: the one-node cluster needs root"
for daemon in munged mungekey slurmctld slurmd sbatch; do
  command -v "$daemon" >/dev/null || skip "Slurm: $daemon is missing (Debian packages slurm-wlm and munge)"
done
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
mkdir -p state spool munge
mungekey --create --keyfile="$work/munge/munge.key" >/dev/null
munged --foreground --force --key-file="$work/munge/munge.key" --socket="$work/munge/socket" \
  --pid-file="$work/munge/pid" --seed-file="$work/munge/seed" >"$work/munge.log" 2>&1 &
pids+=($!)
cpus=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cat > slurm.conf <<CONF
ClusterName=sweeptest
SlurmctldHost=localhost
SlurmctldPort=$(free_port)
SlurmdPort=$(free_port)
AuthType=auth/munge
AuthInfo=socket=$work/munge/socket
CredType=cred/munge
SlurmUser=root
SlurmdUser=root
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/slurmctld.log
SlurmdLogFile=$work/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
ReturnToService=2
NodeName=localhost CPUs=$cpus State=UNKNOWN
PartitionName=test Nodes=localhost Default=YES MaxTime=INFINITE State=UP
CONF
export SLURM_CONF=$work/slurm.conf
for second in $(seq 50); do [ -S munge/socket ] && break; sleep 0.1; done
slurmctld -D -f "$SLURM_CONF" >/dev/null 2>&1 &
pids+=($!)
slurmd -D -N localhost -f "$SLURM_CONF" >/dev/null 2>&1 &
pids+=($!)
for second in $(seq 60); do
  sinfo -h -N -o %t 2>/dev/null | grep -qE '^(idle|mix|alloc)' && break
  sleep 0.5
done
sinfo -h -N -o %t 2>/dev/null | grep -qE '^(idle|mix|alloc)' || fail "the Slurm node did not come up"
"$program" sweep sweep.toml --output by-slurm --manifest slurm.txt >/dev/null
lines=$(wc -l < slurm.txt)
timeout 120 sbatch --wait --quiet --array=1-"$lines"%"$cpus" --output="$work/task-%a.log" \
  "$array_script" "$work/slurm.txt" || fail "the Slurm job array"
same_as_local by-slurm "a Slurm job array"
