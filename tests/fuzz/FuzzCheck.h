#pragma once
// Checks for fuzz targets: a broken property prints what was wrong and
// aborts, which libFuzzer reports as a finding with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

[[noreturn]] inline void FuzzFail(std::string_view what) {
  std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

#define FUZZ_CHECK(condition, what) \
  do {                              \
    if (!(condition)) FuzzFail(what); \
  } while (0)
