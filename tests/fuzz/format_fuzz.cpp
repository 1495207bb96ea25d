// Fuzzes FormatBuf with random templates, arguments and capacities. It never
// writes beyond its capacity (the buffer is exactly that big, so AddressSanitizer
// sees any overrun), answers at most the capacity, gives the first characters
// of what Format gives, and its only error is Format's EConvertError with the
// template in the message.
//
// Input: the template first, then up to four arguments, each a string of the
// rest; the capacity and the argument count come from the end.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "vcl/Format.h"
#include "vcl/SysUtils.h"

namespace {

// An upper bound of Format's output: the template, every number in it as a
// width, and every argument once per directive. Format's answer is built in
// memory, so the oracle runs only when this stays small.
std::size_t OutputBound(const std::string& fmt, const std::vector<std::string>& args) {
  std::size_t argSizes = 0;
  for (const std::string& a : args) argSizes += a.size();
  std::size_t bound = fmt.size();
  std::size_t number = 0;
  for (char c : fmt) {
    if (c >= '0' && c <= '9') {
      number = number * 10 + static_cast<std::size_t>(c - '0');
      if (number > (std::size_t{1} << 30)) return ~std::size_t{0};
      continue;
    }
    bound += number;
    number = 0;
    if (c == '%') bound += argSizes;
    if (bound > (std::size_t{1} << 30)) return ~std::size_t{0};
  }
  return bound + number;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::size_t capacity = input.ConsumeIntegralInRange<std::size_t>(0, 300);
  const std::size_t argCount = input.ConsumeIntegralInRange<std::size_t>(0, 4);
  const std::string fmt = input.ConsumeRandomLengthString(512);
  std::vector<std::string> args;
  for (std::size_t i = 0; i < argCount; ++i) args.push_back(input.ConsumeRandomLengthString(64));

  const std::string message = "Format '" + fmt + "' invalid or incompatible with argument";
  const bool oracle = OutputBound(fmt, args) <= (std::size_t{1} << 20);
  std::string expected;
  bool formatRaised = false;
  if (oracle) {
    try {
      expected = Format(fmt, args);
    } catch (const EConvertError& e) {
      FUZZ_CHECK(e.Message() == message, "Format raised with another message: " + e.Message());
      formatRaised = true;
    }
  }

  // Exactly `capacity` bytes on the heap: a write past them is an overrun.
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::size_t written = 0;
  try {
    written = FormatBuf(buffer.get(), capacity, fmt, args);
  } catch (const EConvertError& e) {
    FUZZ_CHECK(e.Message() == message, "FormatBuf raised with another message: " + e.Message());
    FUZZ_CHECK(!oracle || formatRaised, "FormatBuf raised where Format answered");
    return 0;
  }
  FUZZ_CHECK(written <= capacity, "FormatBuf answered more than its capacity");
  if (oracle) {
    FUZZ_CHECK(!formatRaised, "FormatBuf answered where Format raised");
    FUZZ_CHECK(written == std::min(capacity, expected.size()), "FormatBuf answered a wrong count");
    FUZZ_CHECK(std::string(buffer.get(), written) == expected.substr(0, written),
               "FormatBuf wrote other characters than Format answers");
  }
  return 0;
}
