#!/bin/sh
# The last line of `make test`: each test that was skipped, with the reason it
# gave, or "all N tests ran". Reads what ctest kept of its last run
# (Testing/Temporary/LastTest.log): each test program's output, in which
# GoogleTest writes "<file>:<line>: Skipped", the reason, then
# "[  SKIPPED ] Suite.Test (N ms)". With "fail" (CI, where every tool is
# installed), a skipped test fails the run.
# Usage: sh tests/skipped.sh BUILD_DIR [fail]
set -eu
build=${1:?usage: sh tests/skipped.sh BUILD_DIR [fail]}
strict=${2:-}
log=$build/Testing/Temporary/LastTest.log
[ -f "$log" ] || { echo "tests: no test log in $build (ctest ran no test)" >&2; exit 1; }
awk -v strict="$strict" '
  /^[0-9]+\/[0-9]+ Test: / { program = $3; next }
  /^\[ RUN      \] / { ran++; reading = 0; next }
  /^[^[].*: Skipped$/ { reading = 1; reason = ""; next }
  /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ {
    skipped = skipped (skipped == "" ? "" : "; ") program " " $4 " (" (reason == "" ? "no reason given" : reason) ")"
    count++; reading = 0; next
  }
  reading && NF { reason = reason (reason == "" ? "" : " ") $0 }
  END {
    if (count) { printf "tests: %d of %d skipped: %s\n", count, ran, skipped; exit strict == "fail" }
    printf "tests: all %d tests ran\n", ran
  }' "$log"
