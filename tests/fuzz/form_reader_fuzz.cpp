// Fuzzes the stored-form reader with random form texts read into a small
// data module (FuzzComponents.h). A form is read or refused with an
// Exception whose message names the form and the line ("Error reading
// TFUZZMODULE, line <n>: ..."); either way no component stays in the loading
// state and everything read belongs to the root (LeakSanitizer sees the
// rest). A form that reads writes back to a text that reads again into the
// same text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "FuzzComponents.h"

namespace {

constexpr std::string_view kForm = "TFUZZMODULE";

void CheckNotLoading(const TComponent& c) {
  FUZZ_CHECK(!c.ComponentState().Contains(csLoading) && !c.ComponentState().Contains(csReading),
             "a component stayed in the loading state: " + c.Name());
  for (int i = 0; i < c.ComponentCount(); ++i) CheckNotLoading(*c.Components(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RegisterFuzzComponents();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  auto root = std::make_unique<TFuzzModule>(nullptr);
  try {
    ReadComponentFromText(root.get(), text, kForm);
  } catch (const Exception& e) {
    FUZZ_CHECK(e.Message().starts_with("Error reading TFUZZMODULE, line "),
               "an error without the form and line: " + e.Message());
    CheckNotLoading(*root);
    return 0;
  }
  CheckNotLoading(*root);

  const std::string written = WriteComponentToText(*root);
  auto again = std::make_unique<TFuzzModule>(nullptr);
  try {
    ReadComponentFromText(again.get(), written, kForm);
  } catch (const Exception& e) {
    FuzzFail("a written form does not read back: " + e.Message() + "\n" + written);
  }
  FUZZ_CHECK(WriteComponentToText(*again) == written, "a form read back writes differently:\n" + written);
  return 0;
}
