#!/bin/sh
# `make bench`: runs every benchmark executable of a Release build and prints
# one table with each path's ratio to its baseline, measured in the same run,
# and its target: one memchr pass plus one copy of the same bytes for the
# paths inside the host; the one-pass reference program for `wexhost run`;
# the reference atomic durable copy for saving; /bin/true for start-up;
# 3 times the unit's size plus 8 MiB for peak memory (plus 32 MiB for
# ClassTools); one second for the language server's actions on 50 MB; a
# process that reads and tokenizes the unit once for ClassTools' runs; the
# same command on a unit of the same size without the pattern for the
# patterns a pass could turn quadratic on.
# The raw results stay in BUILD_DIR/bench-results/ (JSON and console output).
# Usage: sh bench/run.sh BUILD_DIR
set -eu

build=${1:?usage: sh bench/run.sh BUILD_DIR}
[ -d "$build/bin" ] || { echo "bench: no build folder $build/bin (build it first)" >&2; exit 2; }
results="$build/bench-results"
mkdir -p "$results"

benches="bench_engine bench_host bench_process bench_lsp bench_classtools"
failed=0
for b in $benches; do
  exe="$build/bin/$b"
  if [ ! -x "$exe" ]; then
    echo "bench: $exe is not built" >&2
    failed=1
    continue
  fi
  printf 'running %s ...\n' "$b" >&2
  rm -f "$results/$b.json"
  if ! "$exe" --benchmark_out="$results/$b.json" --benchmark_out_format=json \
      --benchmark_counters_tabular=true >"$results/$b.txt" 2>&1; then
    echo "bench: $b failed; see $results/$b.txt" >&2
    failed=1
  fi
done

# Google Benchmark's JSON has one key per line, so awk reads it line by line.
# The engine benchmark compares with its own baseline (a memchr per line plus
# building the text line by line); its rows on generated units are also
# divided by the text baseline that bench_host measured on the same bytes.
awk '
function value(line) { sub(/^[^:]*: */, "", line); sub(/,$/, "", line); gsub(/"/, "", line); return line }
function ns(t, unit) { return unit == "ns" ? t : unit == "us" ? t * 1e3 : unit == "ms" ? t * 1e6 : t * 1e9 }
/^ *"name":/          { name = value($0); time = ""; unit = ""; ratio = ""; lines = ""; units = ""; base = ""; err = ""; note = ""; peak = ""; budget = ""; cp = ""; few = ""; many = ""; bytes = ""; plainBytes = "" }
/^ *"real_time":/     { time = value($0) + 0 }
/^ *"time_unit":/     { unit = value($0) }
/^ *"ratio":/         { ratio = value($0) + 0 }
/^ *"lines":/         { lines = value($0) + 0 }
/^ *"bytes":/         { bytes = value($0) + 0 }
/^ *"units":/         { units = value($0) + 0 }
/^ *"baseline_ns":/   { base = value($0) + 0 }
/^ *"error_message":/ { err = value($0) }
/^ *"peak_mib":/      { peak = value($0) + 0 }
/^ *"budget_mib":/    { budget = value($0) + 0 }
/^ *"cp_ratio":/      { cp = value($0) + 0 }
/^ *"ms_500":/        { few = value($0) + 0 }
/^ *"ms_5000":/       { many = value($0) + 0 }
/^ *"plain_bytes":/   { plainBytes = value($0) + 0 }
/^    }/ {
  if (name == "") next
  n = ++rows
  path = name; sub(/^BM_/, "", path); sub(/\/.*/, "", path)
  rowPath[n] = path; rowLines[n] = lines; rowBytes[n] = bytes; rowUnits[n] = units; rowErr[n] = err
  rowNs[n] = (time == "") ? "" : ns(time, unit); rowRatio[n] = ratio
  rowFile[n] = FILENAME
  if (peak != "") note = sprintf("peak %.1f MiB of %.1f", peak, budget)
  if (cp != "") note = sprintf("%.2fx cp", cp)
  if (many != "") note = sprintf("500 edits %.1f ms, 5000 edits %.1f ms", few, many)
  if (plainBytes != "") note = sprintf("without the pattern (%.1f MB) %.1f ms", plainBytes / 1e6, base / 1e6)
  rowNote[n] = note
  if (FILENAME ~ /bench_host/ && path == "CopyMethod" && lines != "" && base != "") textBase[lines] = base
  name = ""
}
function target(path, lines) {
  if (path ~ /^Linear_/) return 2
  if (path ~ /^ClassToolsRun_PeakMemory/) return 1
  if (path ~ /^ClassToolsRun_/) return lines == 10000 ? 3 : 4
  if (path ~ /^ClassTools/) return ""
  if (path == "WexhostVersion") return 2
  if (path ~ /^WexhostRun_PeakMemory/) return 1
  if (path == "WexhostRun_SaveInPlace") return ""
  if (path ~ /^WexhostRun/) return lines == 10000 ? 3 : path ~ /CopyMethod/ ? 2.5 : 4
  if (path == "SaveFile") return (lines == 10000 || lines == 1000000) ? 1.5 : ""
  if (path == "LspDidChange") return 0.1
  if (path ~ /^Lsp/) return 1
  if (lines != 100000 && lines != 1000000) return ""
  if (path ~ /CopyMethod|GetNewClassMethod/) return 10
  if (path ~ /Property/) return 15
  return ""
}
function size(n) {
  if (rowUnits[n] != "") return sprintf("fpc, %d units", rowUnits[n])
  if (rowPath[n] ~ /^Lsp/) return sprintf("%d MB", rowBytes[n] / 1e6 + 0.5)
  if (rowPath[n] ~ /^Linear_/) return sprintf("%.1f MB", rowBytes[n] / 1e6)
  if (rowLines[n] == "") return "-"
  return rowLines[n] >= 1000000 ? sprintf("%dM lines", rowLines[n] / 1000000) : sprintf("%dk lines", rowLines[n] / 1000)
}
END {
  printf "\n%-40s %-15s %12s %9s %9s %7s  %-7s %s\n", "path", "size", "time (ms)", "ratio", "own base", "target", "result", "note"
  printf "%-40s %-15s %12s %9s %9s %7s  %-7s %s\n", "----", "----", "---------", "-----", "--------", "------", "------", "----"
  missed = 0
  for (n = 1; n <= rows; n++) {
    p = rowPath[n]
    if (p == "Baseline" || p == "Cp") continue
    if (p ~ /^ClassTools/ && rowLines[n] == "" && rowUnits[n] == "") continue   # the fit of its size sweep
    if (rowErr[n] != "") { printf "%-40s %-15s %12s %9s %9s %7s  skipped: %s\n", p, size(n), "-", "-", "-", "-", rowErr[n]; continue }
    r = rowRatio[n]; own = "-"
    if (rowFile[n] ~ /bench_engine/ && rowUnits[n] == "") {
      own = sprintf("%.2f", r)
      r = (textBase[rowLines[n]] != "") ? rowNs[n] / textBase[rowLines[n]] : ""
    }
    t = target(p, rowLines[n]); verdict = ""
    if (t != "" && r != "") { if (r <= t) verdict = "met"; else { verdict = "MISSED"; missed++ } }
    printf "%-40s %-15s %12.3f %9s %9s %7s  %-7s %s\n", p, size(n), rowNs[n] / 1e6, (r == "" ? "-" : sprintf("%.3f", r)), own, (t == "" ? "-" : t "x"), verdict, rowNote[n]
  }
  printf "\nratio: time over one memchr pass plus one copy of the same bytes (LoadPackages: over the bytes of\n"
  printf "both library files; SaveFile: over the reference atomic durable copy). WexhostRun: over the one-pass\n"
  printf "reference program (SaveInPlace: over the reference durable copy as a process); PeakMemory: the\n"
  printf "child'"'"'s ru_maxrss over 3x the unit'"'"'s size + 8 MiB; WexhostVersion: over /bin/true; LspDidChange:\n"
  printf "the cost of one more edit over one pass over the document; Lsp*_50MB: time over 1 second.\n"
  printf "ClassToolsRun_*: wexhost run --stdout over a process that reads the unit and tokenizes it once\n"
  printf "(PeakMemory: the child'"'"'s ru_maxrss over 3x the unit'"'"'s size + 32 MiB).\n"
  printf "Linear_*: the command on a unit with the pattern over the same on a unit of about its size without it.\n"
  printf "own base: the engine benchmark'"'"'s own baseline (a memchr per line and the text built line by line).\n"
  printf "Targets missed: %d\n", missed
}' "$results"/bench_engine.json "$results"/bench_host.json "$results"/bench_process.json "$results"/bench_lsp.json \
  "$results"/bench_classtools.json 2>/dev/null || failed=1

exit $failed
