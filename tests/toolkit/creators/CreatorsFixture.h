#pragma once
// The fixture of the creators' tests: a fake IDE installed as ToolServices,
// an owner for the components under test, and the check on the way out that
// every host object came back exactly once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FakeIde.h"
#include "toolkit/Wex.h"

class CreatorsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// A handler that writes `what` into the fake IDE's log.
  TModuleCreatedEvent LogModule(const std::string& what);
  TFormCreatedEvent LogForm(const std::string& what);
  TNotifyEvent LogNotify(const std::string& what);

  std::vector<std::string>& Log() { return ide->Log; }

  TFakeIde* ide = nullptr;
  std::unique_ptr<TComponent> owner;

 private:
  int referenceErrorsBefore = 0;
};

/// "none" for no module, else "live" or "dead" as the host's registry sees it.
std::string Describe(TInterface* object);

/// The live host objects by kind, for failure messages.
std::string LiveKinds();
