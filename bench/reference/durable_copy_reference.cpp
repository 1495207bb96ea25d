// The reference for `wexhost run FILE ...` saving in place, as a process:
// an atomic, durable copy of the same bytes (common/durable_copy.h).
// Usage: bench_ref_durable_copy FROM TO

#include "common/durable_copy.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  return DurableCopy(argv[1], argv[2]) ? 0 : 1;
}
