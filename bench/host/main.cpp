// The host benchmarks' entry point: the shared host is stopped before the
// benchmark library shuts down, so every package unloads while the host runs.

#include <benchmark/benchmark.h>

#include "bench_host_fixture.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  StopSharedHost();
  benchmark::Shutdown();
  return 0;
}
