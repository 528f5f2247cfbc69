#!/usr/bin/env bash
# A long run of the easy square from the command line: a thousand steps, then STEPS (a million
# unless given), each with its time and peak memory. Equal peaks mean that memory does not grow
# with the length of a run. Needs a build in build/ (./build.sh test makes one).
set -euo pipefail
cd "$(dirname "$0")/.."
steps=${1:-1000000}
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
