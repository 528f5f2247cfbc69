#!/bin/sh
# Fails when the program imports the C library's exponential, logarithm, sine, cosine or power, or
# holds an x87 transcendental instruction: the last bits of those depend on the machine and its
# library, and a run must give the same bits everywhere.
set -eu
program=$1

symbols=$(objdump -T "$program")
found=$(printf '%s\n' "$symbols" | awk '$NF ~ /^(expl|logl|sinl|cosl|sincosl|powl)$/ { print $NF }')
if [ -n "$found" ]; then
  echo "$program imports:" $found
  exit 1
fi

code=$(objdump -d --no-show-raw-insn "$program")
# Not a vacuous pass: the extended arithmetic is there.
printf '%s\n' "$code" | grep -q 'fldt' || { echo "no x87 code found in $program"; exit 1; }
found=$(printf '%s\n' "$code" | grep -E "$(printf '\t')(f2xm1|fyl2x|fyl2xp1|fsin|fcos|fsincos|fptan|fpatan)( |\$)" || true)
if [ -n "$found" ]; then
  echo "$program holds x87 transcendental instructions:"
  printf '%s\n' "$found" | head -20
  exit 1
fi
echo "$program: no library exponential, logarithm, sine, cosine or power, no x87 transcendental instruction"
