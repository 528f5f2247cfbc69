#!/usr/bin/env bash
# Long runs of the easy square. From the command line: a thousand steps, then STEPS (a million
# unless given), each with its time and peak memory; equal peaks mean that memory does not grow
# with the length of a run. Then in the window, offscreen, for SECONDS (300 unless given), with
# view commands and listing double clicks fired between the steps, memory measured after a
# warm-up and at the end. Needs a build in build/ (./build.sh test makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
steps=${1:-1000000}
seconds=${2:-300}
program=./build/src/taltomerix3
output=$(mktemp --suffix=.tao)
trap 'rm -f "$output"' EXIT

measure() {
  local report
  report=$(mktemp)
  /usr/bin/time -v -o "$report" "$program" run fuzz/seeds/easy_square.tao --steps "$1" --output "$output"
  grep -E "Elapsed \(wall clock\)|Maximum resident set size" "$report" | sed 's/^\s*/  /'
  rm -f "$report"
}

measure 1000
measure "$steps"
echo "The easy square after $steps steps:"
"$program" list "$output" --decimal-separator . | head -5

echo "In the window for $seconds s:"
QT_QPA_PLATFORM=offscreen ./build/tests/reliability/window_long_run "$seconds"
