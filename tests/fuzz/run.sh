#!/bin/sh
# Runs every fuzz target of a build for a bounded time.
#   sh tests/fuzz/run.sh <build dir> [seconds per target, default 60]
# The targets are the folders of tests/fuzz/corpus/: each bin/fuzz_<name>
# starts from the seeds in tests/fuzz/corpus/<name>/
# (read only) and a working corpus kept in <build dir>/fuzz/corpus/<name>/.
# A finding (crash, broken property, leak, timeout, out of memory) is saved
# under <build dir>/fuzz/findings/<name>/ and fails the run. Reproduce one
# with: <build dir>/bin/fuzz_<name> <finding file>
set -u

build=${1:?usage: run.sh <build dir> [seconds]}
seconds=${2:-60}
rss_mb=${FUZZ_RSS_MB:-2048}
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz"

names=$(ls "$here/corpus")
for name in $names; do
  if [ ! -x "$build/bin/fuzz_$name" ]; then
    echo "run.sh: $build/bin/fuzz_$name is missing (configure with -DWEX_FUZZ=ON and build)" >&2
    exit 2
  fi
done

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

failed=0
summary=""
for name in $names; do
  exe="$build/bin/fuzz_$name"
  seeds="$here/corpus/$name"
  corpus="$work/corpus/$name"
  findings="$work/findings/$name"
  log="$work/$name.log"
  rm -rf "$findings"   # what an earlier run found was reported then
  mkdir -p "$corpus" "$findings"
  echo "== fuzz_$name: ${seconds}s"
  # The outer timeout only guards against a fuzzer that does not stop.
  timeout $((seconds + 120)) "$exe" -max_total_time="$seconds" -rss_limit_mb="$rss_mb" -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" $seeds >"$log" 2>&1
  rc=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  size=$(ls "$corpus" | wc -l)
  if [ $rc -eq 0 ]; then
    status="ok"
  else
    status="FINDING (exit $rc)"
    failed=1
    tail -40 "$log"
    for f in "$findings"/*; do [ -e "$f" ] && echo "reproduce: $exe $f"; done
  fi
  summary="$summary
  fuzz_$name: $status, ${runs:-?} runs, corpus $size, log $log"
done

echo "== fuzz summary (${seconds}s per target):$summary"
exit $failed
