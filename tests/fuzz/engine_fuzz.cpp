// Fuzzes the engine's two planning/editing entry points with random units and
// line indices. Every call must end in a result or in one of the engine's
// documented errors (Exception with its messages, EStringListError for an
// index outside the list), and a failed AddPropertyUnder leaves the list as
// it was; a successful one only inserts lines.
//
// Input: the unit's text, then (taken from the end) the line index, the set
// of property kinds and the body selector. Any unit file is a usable seed.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "FuzzCheck.h"
#include "stavik/stexp.h"

namespace {

bool IsEngineMessage(const std::string& m) {
  return m == "Must be over method line" || m == "Must be inside a class" ||
         m == "Method declaration continues on the next line" ||
         m == "Must be over property attribute starting by F";
}

// True when `before` is a subsequence of `after` (one linear pass): the
// engine only inserts lines, it never changes or drops one.
bool OnlyInserted(const TStrings& before, const TStrings& after) {
  int j = 0;
  for (int i = 0; i < after.Count() && j < before.Count(); ++i)
    if (after[i] == before[j]) ++j;
  return j == before.Count();
}

void CheckPlan(const TStrings& lines, int index, const std::string& body) {
  TStringList before;
  before.Assign(lines);
  try {
    const TNewMethod plan = GetNewClassMethod(lines, index, body);
    FUZZ_CHECK(index >= 0 && index < lines.Count(), "a plan for a line outside the list");
    FUZZ_CHECK(plan.InsertLine >= -1 && plan.InsertLine < lines.Count(), "insertion line outside the list");
    if (!plan.Text.empty()) {
      FUZZ_CHECK(plan.Text.starts_with("\r\n\r\n//---"), "method text without its separator");
      FUZZ_CHECK(plan.Text.ends_with("end;\r\n\r\n"), "method text without its end");
    }
  } catch (const EStringListError&) {
    FUZZ_CHECK(index < 0 || index >= lines.Count(), "EStringListError for a line inside the list");
  } catch (const Exception& e) {
    FUZZ_CHECK(e.Message() == "Must be over method line" || e.Message() == "Must be inside a class" ||
                   e.Message() == "Method declaration continues on the next line",
               e.Message());
  }
  FUZZ_CHECK(lines == before, "GetNewClassMethod changed the list");
}

void CheckProperty(TStrings& lines, int index, TAddPropertySet kinds) {
  TStringList before;
  before.Assign(lines);
  try {
    FUZZ_CHECK(AddPropertyUnder(lines, index, kinds), "AddPropertyUnder answered false");
    FUZZ_CHECK(lines.Count() > before.Count(), "AddPropertyUnder succeeded without a new line");
    FUZZ_CHECK(OnlyInserted(before, lines), "AddPropertyUnder changed or dropped a line");
    return;
  } catch (const EStringListError&) {
    // An index outside the list, or a class without an "end;" below its head.
  } catch (const Exception& e) {
    FUZZ_CHECK(IsEngineMessage(e.Message()), e.Message());
  }
  FUZZ_CHECK(lines == before, "a failed AddPropertyUnder left the list changed");
}

const char* const kBodies[] = {"", "x", "end;", "TFoo = class", "procedure P;", "F := value;"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const auto rawIndex = input.ConsumeIntegral<std::uint32_t>();
  const auto kinds = TAddPropertySet::FromBits(input.ConsumeIntegral<std::uint8_t>());
  const std::string body = kBodies[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kBodies) - 1)];

  TStringList lines;
  lines.SetText(input.ConsumeRemainingBytesAsString());
  // Mostly lines of the list; now and then one just outside it.
  const int index = static_cast<int>(rawIndex % static_cast<std::uint32_t>(lines.Count() + 4)) - 2;

  CheckPlan(lines, index, body);
  CheckProperty(lines, index, kinds);
  return 0;
}
