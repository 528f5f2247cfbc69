#!/bin/sh
# One task of a Slurm job array runs one line of a sweep's manifest:
#
#   taltomerix3 sweep SWEEP.toml --output DIR --manifest runs.txt
#   sbatch --array=1-$(wc -l < runs.txt) slurm-array.sh runs.txt
#   taltomerix3 sweep collect DIR          # once the array has finished
#
# A task whose run is whole already does nothing, so the same array can be sent again after a
# failure. Add "%N" to --array to run at most N tasks at a time.
set -eu
manifest=${1:?usage: slurm-array.sh MANIFEST}
line=$(sed -n "${SLURM_ARRAY_TASK_ID:?not a task of a job array}p" "$manifest")
[ -n "$line" ] || { echo "slurm-array.sh: $manifest has no line $SLURM_ARRAY_TASK_ID" >&2; exit 2; }
exec sh -c "$line"
