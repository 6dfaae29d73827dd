#!/usr/bin/env bash
# The campaign's Slurm path on a real cluster: starts munged, slurmctld and
# slurmd on this machine (one node, named `hostname`, everything configured
# in a temporary folder), submits a small campaign as a 4-task job array,
# merges the four results files and checks that they hold exactly the runs,
# statuses and makespans of a local `-j 4` run of the same manifest, and that
# one task cut short and submitted again alone completes its shard. Then a
# SAT solver run through srun (scripts/slurm/srun-solver.sh) must shorten a
# plan exactly as minisat run directly does. The daemons are stopped by the
# process ids started here and the folder goes. Fails, saying why, when the
# cluster cannot start.
#
#   bash scripts/slurm-cluster-test.sh [MRP]           (default: build/release/tools/mrp)
#   bash scripts/slurm-cluster-test.sh --scale MANIFEST [MRP]
#       then also times MANIFEST as an array of K = 1, 2 and 4 tasks
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

scale=""
if [ "${1:-}" = "--scale" ]; then scale=$(realpath "$2"); shift 2; fi
mrp=$(realpath "${1:-build/release/tools/mrp}")
[ -x "$mrp" ] || { echo "slurm-cluster-test: FAILED: no mrp at $mrp (build it first)" >&2; exit 1; }

bash scripts/install-deps.sh slurm-wlm munge

work=$(mktemp -d /tmp/movra-slurm.XXXXXX)
chmod 0755 "$work"
pids=()
names=()
started() { pids+=("$1"); names+=("$2"); }
stop_cluster() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
  names=()
}
finish() {
  stop_cluster
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "slurm-cluster-test: FAILED: $*" >&2
  for log in "$work"/log/*.log "$work"/log/*.out; do
    [ -s "$log" ] || continue
    echo "--- last lines of $(basename "$log"):" >&2
    tail -n 15 "$log" >&2
  done
  exit 1
}
note() { echo "slurm-cluster-test: $*"; }

# ---- the cluster --------------------------------------------------------------
node=$(hostname)
mkdir -p "$work"/{munge,log,state,spool,results,data,tmp}
chmod 0700 "$work/munge"
dd if=/dev/urandom of="$work/munge/munge.key" bs=1024 count=1 status=none
chmod 0400 "$work/munge/munge.key"
socket=$work/munge/munge.socket
munged --foreground --force --key-file="$work/munge/munge.key" --socket="$socket" \
  --pid-file="$work/munge/munged.pid" --seed-file="$work/munge/munged.seed" \
  --log-file="$work/log/munged.log" >"$work/log/munged.out" 2>&1 &
started $! munged
for _ in $(seq 50); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || fail "munged did not start (its socket $socket never appeared)"
munge --socket="$socket" -n | unmunge --socket="$socket" >/dev/null ||
  fail "munged does not vouch for its own credentials"

# Ports off the defaults, so that a system Slurm on this machine is left alone;
# the loopback address, so that nothing depends on the host name resolving.
port=$((20000 + RANDOM % 20000))
cpus=$(nproc)
memory=$(($(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo) / 1024 - 512))
cat >"$work/slurm.conf" <<EOF
ClusterName=movratest
SlurmctldHost=$node(127.0.0.1)
SlurmctldPort=$port
SlurmdPort=$((port + 1))
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
AuthInfo=socket=$socket
CredType=cred/munge
StateSaveLocation=$work/state
SlurmdSpoolDir=$work/spool
SlurmctldPidFile=$work/slurmctld.pid
SlurmdPidFile=$work/slurmd.pid
SlurmctldLogFile=$work/log/slurmctld.log
SlurmdLogFile=$work/log/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
MpiDefault=none
SwitchType=switch/none
SchedulerType=sched/backfill
SelectType=select/cons_tres
SelectTypeParameters=CR_Core_Memory
SlurmdParameters=config_overrides
ReturnToService=2
PlugStackConfig=$work/plugstack.conf
NodeName=$node NodeAddr=127.0.0.1 CPUs=$cpus RealMemory=$memory State=UNKNOWN
PartitionName=test Nodes=$node Default=YES MaxTime=INFINITE State=UP
EOF
: >"$work/plugstack.conf"
export SLURM_CONF=$work/slurm.conf

slurmctld -D -i -f "$SLURM_CONF" >"$work/log/slurmctld.out" 2>&1 &
started $! slurmctld
slurmd -D -f "$SLURM_CONF" >"$work/log/slurmd.out" 2>&1 &
started $! slurmd
ready=0
for _ in $(seq 150); do
  if sinfo -h -N -o '%T' 2>/dev/null | grep -qE '^(idle|mixed|allocated)'; then ready=1; break; fi
  for i in "${!pids[@]}"; do
    kill -0 "${pids[$i]}" 2>/dev/null || fail "${names[$i]} (pid ${pids[$i]}) exited at start"
  done
  sleep 0.2
done
[ "$ready" = 1 ] || fail "node $node did not come up within 30 s (sinfo: $(sinfo -h -N 2>&1 | tr '\n' ' '))"
note "cluster up: node $node, $cpus CPUs, slurmctld on port $port"

# ---- a small campaign ---------------------------------------------------------
# Two maps and two scenarios each, written here so the test needs no data.
write_map() { # NAME WIDTH HEIGHT ROWS...
  local name=$1 width=$2 height=$3; shift 3
  { echo "type octile"; echo "height $height"; echo "width $width"; echo "map"; printf '%s\n' "$@"; } \
    >"$work/data/$name.map"
}
write_scenario() { # MAP_NAME WIDTH HEIGHT SCENARIO "SX SY GX GY"...
  local name=$1 width=$2 height=$3 scenario=$4; shift 4
  { echo "version 1"
    for agent in "$@"; do
      set -- $agent
      printf '0\t%s.map\t%s\t%s\t%s\t%s\t%s\t%s\t0\n' "$name" "$width" "$height" "$1" "$2" "$3" "$4"
    done; } >"$work/data/$scenario.scen"
}
write_map open 8 8 ........ ........ ........ ........ ........ ........ ........ ........
write_scenario open 8 8 open-1 "0 0 7 7" "7 0 0 7" "0 7 7 0" "7 7 0 0" "3 0 3 7" "0 3 7 3"
write_scenario open 8 8 open-2 "1 1 6 6" "6 1 1 6" "2 0 5 7" "5 0 2 7" "0 2 7 5" "0 5 7 2"
write_map wall 10 6 .......... .......... ....@@.... ....@@.... .......... ..........
write_scenario wall 10 6 wall-1 "0 0 9 5" "9 0 0 5" "0 5 9 0" "9 5 0 0" "0 2 9 3" "9 2 0 3"
write_scenario wall 10 6 wall-2 "1 0 8 5" "8 0 1 5" "0 3 9 2" "9 3 0 2" "2 5 7 0" "7 5 2 0"
manifest=$work/data/campaign.json
cat >"$manifest" <<'EOF'
{
  "maps": [{"map": "open.map", "scenarios": ["open-*.scen"]},
           {"map": "wall.map", "scenarios": ["wall-*.scen"]}],
  "robots": [2, 4, 6],
  "algorithms": ["hcastar", {"name": "whcastar", "options": {"window": 4}}],
  "time_limit": 60,
  "memory_limit": 2048
}
EOF
runs=$("$mrp" campaign run "$manifest" --dry-run | wc -l)

# Submits the manifest as an array of K tasks into a fresh folder; waits.
run_array() { # K RESULTS_DIR
  local tasks=$1 out=$2
  rm -rf "$out"; mkdir -p "$out"
  MRP=$mrp timeout 300 sbatch --wait --quiet --array=0-$((tasks - 1)) --mem-per-cpu=1G --time=10 \
    --output="$work/log/task-%a.log" --chdir="$work" \
    "$root/scripts/slurm/campaign.sbatch" "$manifest" "$out" ||
    fail "the $tasks-task job array did not finish cleanly within 300 s"
}

elapsed() { local ms=$((($(date +%s%N) - $1) / 1000000)); printf '%d.%03d' $((ms / 1000)) $((ms % 1000)); }
start=$(date +%s%N)
run_array 4 "$work/results"
note "4-task array done in $(elapsed "$start") s"
count=$(ls "$work/results" | wc -l)
[ "$count" = 4 ] || fail "expected 4 results files, found $count: $(ls "$work/results")"
"$mrp" campaign merge "$work"/results/results-*.jsonl --manifest "$manifest" -o "$work/cluster.jsonl" ||
  fail "the array's results do not merge into the manifest's runs"

TMPDIR=$work/tmp "$mrp" campaign run "$manifest" -j 4 -o "$work/local-run.jsonl" 2>/dev/null
"$mrp" campaign merge "$work/local-run.jsonl" --manifest "$manifest" -o "$work/local.jsonl"

# Both follow the manifest's order now: compare status and makespan run by run.
figures() {
  awk '{ status = makespan = "-"
         if (match($0, /"status":"[a-z_]*"/)) status = substr($0, RSTART + 10, RLENGTH - 11)
         if (match($0, /"makespan":[0-9]+/)) makespan = substr($0, RSTART + 11, RLENGTH - 11)
         print NR ": " status " " makespan }' "$1"
}
diff <(figures "$work/local.jsonl") <(figures "$work/cluster.jsonl") >"$work/log/differences.log" ||
  fail "cluster and local results differ (local <, cluster >): $(head -n 5 "$work/log/differences.log" | tr '\n' ' ')"
solved=$(grep -c '"status":"ok"' "$work/cluster.jsonl" || true)
[ "$solved" -gt 0 ] || fail "no run of the campaign was solved"
note "merged $runs runs from 4 tasks: the same keys, statuses and makespans as the local -j 4 run ($solved solved)"

# A task cut short, resubmitted alone with K given, completes its own shard.
head -n 1 "$work/results/results-2.jsonl" >"$work/results/cut.jsonl"
mv "$work/results/cut.jsonl" "$work/results/results-2.jsonl"
MRP=$mrp timeout 120 sbatch --wait --quiet --array=2 --mem-per-cpu=1G --time=10 \
  --output="$work/log/task-again-%a.log" --chdir="$work" \
  "$root/scripts/slurm/campaign.sbatch" "$manifest" "$work/results" 4 ||
  fail "task 2 submitted again did not finish cleanly"
"$mrp" campaign merge "$work"/results/results-*.jsonl --manifest "$manifest" -o "$work/again.jsonl" ||
  fail "after task 2 ran again the results do not merge"
diff <(figures "$work/cluster.jsonl") <(figures "$work/again.jsonl") >/dev/null ||
  fail "task 2 submitted again changed the results"
note "task 2 submitted again alone resumed its shard"

# ---- one optimisation with its SAT solver on the cluster -------------------------
cd "$work/tmp"
"$mrp" import "$work/data/open.map" "$work/data/open-1.scen" --agents 4 -o inst.txt 2>/dev/null
"$mrp" solve inst.txt --algorithm whcastar --window 2 -o plan.txt 2>/dev/null
"$mrp" optimize inst.txt plan.txt --method shorten --makespan-limit 3 --json -o direct.txt >direct.json 2>/dev/null
# The solver's files lie below TMPDIR: on a real cluster, a shared folder.
TMPDIR=$work/tmp "$mrp" optimize inst.txt plan.txt --method shorten --makespan-limit 3 --json \
  --sat-solver "$root/scripts/slurm/srun-solver.sh" -o srun.txt >srun.json 2>"$work/log/srun-optimize.log" ||
  fail "mrp optimize with the SAT solver run through srun failed"
field() { sed -n "s/.*\"$2\":\([0-9]*\).*/\1/p" "$1"; }
[ "$(field srun.json makespan)" = "$(field direct.json makespan)" ] ||
  fail "through srun the plan got makespan $(field srun.json makespan), directly $(field direct.json makespan)"
[ "$(field srun.json total)" = "$(field direct.json total)" ] ||
  fail "through srun $(field srun.json total) solver calls, directly $(field direct.json total)"
"$mrp" verify inst.txt srun.txt >/dev/null || fail "the plan shortened through srun is not valid"
note "SAT solver through srun: makespan $(field direct.json makespan)," \
  "$(field srun.json total) solver calls, as with minisat run directly"
cd "$root"

# ---- optional: what K tasks do with a manifest of the user's -----------------------
if [ -n "$scale" ]; then
  runs=$("$mrp" campaign run "$scale" --dry-run | wc -l)
  manifest=$scale
  for tasks in 1 2 4; do
    start=$(date +%s.%N)
    run_array "$tasks" "$work/scale-$tasks"
    # sbatch --wait looks only every few seconds: the last results file written tells the end.
    last=$(stat -c '%.3Y' "$work/scale-$tasks"/*.jsonl | sort -n | tail -n 1)
    note "K=$tasks: $runs runs of $(basename "$scale") in $(awk -v a="$start" -v b="$last" 'BEGIN { printf "%.1f", b - a }') s" \
      "from submission to the last task's last record"
  done
fi

note "passed"
