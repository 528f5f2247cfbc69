#!/usr/bin/env bash
# N runs of a sweep at a time against one run alone, on a cloud of 48 taons under the E law: the
# steps per second of the whole sweep over N times those of the one run, for each N given.
#
#   bench/sweep_scaling.sh build/src/taltomerix3 20000 1 2 4 8 15
#
# Every run of the sweep is the same run, so the ratio shows only what sharing the machine costs.
set -euo pipefail
program=$1
steps=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 48 taons on a jittered lattice in a cube of side 4, at rest, A = B = 1, as a 3912-byte taon file.
/usr/bin/python3 - "$work/cloud.tao" <<'PY'
import math, random, struct, sys
def extended(x):
    if x == 0:
        return bytes(10)
    m, e = math.frexp(abs(x))
    return struct.pack("<QH", int(m * 2**64), (e - 1 + 16383) | (0x8000 if x < 0 else 0))
random.seed(48)
taons = [(i % 4 - 1.5 + random.uniform(-0.2, 0.2), i // 4 % 4 - 1.5 + random.uniform(-0.2, 0.2),
          i // 16 - 1.0 + random.uniform(-0.2, 0.2)) for i in range(48)]
record = extended(0.01) + extended(0.001) + bytes(4)
for field in range(8):  # A, B, X, Y, Z, V, U, W
    for x, y, z in taons:
        record += extended([1.0, 1.0, x, y, z, 0.0, 0.0, 0.0][field])
record += bytes([1] * 48)
assert len(record) == 3912
open(sys.argv[1], "wb").write(record)
PY

seconds_of() { # the wall time of a sweep of $1 runs at $1 at a time, into a new folder
  local runs=$1 dts
  dts=$(printf '0.001, %.0s' $(seq "$runs"))
  printf 'files = ["cloud.tao"]\nsteps = %s\ndt = [%s]\n' "$steps" "${dts%, }" > "$work/sweep-$runs.toml"
  local started ended
  started=$(date +%s.%N)
  "$program" sweep "$work/sweep-$runs.toml" --output "$(mktemp -d -p "$work")" --jobs "$runs" --quiet >/dev/null
  ended=$(date +%s.%N)
  echo "$ended - $started" | bc -l
}

alone=$(seconds_of 1)
printf 'load %s, %s cores; one run alone: %.0f steps/s\n' "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)" \
  "$(echo "$steps / $alone" | bc -l)"
printf '%6s %14s %10s\n' N "steps/s" "ratio"
for runs in "$@"; do
  seconds=$(seconds_of "$runs")
  printf '%6d %14.0f %10.2f\n' "$runs" "$(echo "$runs * $steps / $seconds" | bc -l)" \
    "$(echo "$alone / $seconds" | bc -l)"
done
