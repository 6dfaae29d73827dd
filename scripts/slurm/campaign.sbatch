#!/bin/bash
# One task of a campaign submitted as a Slurm job array: task I of K runs
# shard I of the manifest and writes RESULTS_DIR/results-I.jsonl. Submit with
#
#   MRP=/shared/bin/mrp sbatch --array=0-$((K - 1)) scripts/slurm/campaign.sbatch MANIFEST RESULTS_DIR [K]
#
# (with K given, one task resubmitted alone, --array=I, still runs shard I)
# and join the K files afterwards with
#
#   mrp campaign merge RESULTS_DIR/results-*.jsonl --manifest MANIFEST -o RESULTS.jsonl
#
# The mrp binary ($MRP), the manifest, the maps and scenarios it names and
# RESULTS_DIR must be visible at the same paths on every compute node.
# Options given to sbatch on its command line override the lines below.
#SBATCH --job-name=mrp-campaign
#SBATCH --cpus-per-task=1
#SBATCH --mem-per-cpu=2G
#SBATCH --time=02:00:00
#SBATCH --output=mrp-campaign-%A_%a.log
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: sbatch --array=0-(K-1) campaign.sbatch MANIFEST RESULTS_DIR [K]" >&2
  exit 2
fi
if [ -z "${SLURM_ARRAY_TASK_ID:-}" ]; then
  echo "campaign.sbatch: not a task of a job array (submit with sbatch --array=0-(K-1))" >&2
  exit 2
fi
manifest=$1
results_dir=$2
mrp=${MRP:-mrp}
if [ $# -eq 3 ]; then
  # K given: task I is shard I, also when it is resubmitted alone (--array=I).
  shards=$3
  index=$SLURM_ARRAY_TASK_ID
else
  shards=$SLURM_ARRAY_TASK_COUNT
  index=$((SLURM_ARRAY_TASK_ID - ${SLURM_ARRAY_TASK_MIN:-0}))
fi
mkdir -p "$results_dir"
# A rerun of a task resumes its own results file.
exec "$mrp" campaign shard "$manifest" --shards "$shards" --index "$index" -j "${SLURM_CPUS_PER_TASK:-1}" \
  -o "$results_dir/results-$index.jsonl"
