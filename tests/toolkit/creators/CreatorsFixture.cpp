/*
 * Builds the surroundings of a creator test and takes them down again, checking that nothing is
 * left. SetUp registers the toolkit's strings, then installs the fake IDE and creates the owner.
 * The handlers write into that IDE's log, so a test sees events and host calls in one sequence.
 * TearDown compares live objects and reference errors.
 */
#include "CreatorsFixture.h"

#include "ota/Package.h"
#include "vcl/Resources.h"

// The toolkit's package description; its string table holds the templates.
extern "C" const TPackageInfo* WexPackage_WexRun10();

void CreatorsTest::SetUp() {
  referenceErrorsBefore = HostReferenceErrors();
  // Outside the host nobody loads the package, so its strings are registered here.
  const TPackageInfo* toolkit = WexPackage_WexRun10();
  RegisterResources(toolkit->Name, "", toolkit->Resources, toolkit->ResourceCount);
  ide = new TFakeIde;
  ToolServices = ide;
  owner = std::make_unique<TComponent>(nullptr);
}

void CreatorsTest::TearDown() {
  // The components go while the IDE is still installed, as they may hold host objects.
  owner.reset();
  ToolServices = nullptr;
  // This reference would otherwise count as a live object below.
  ide->LastEditor.Reset();
  TInterface::Free(ide);
  UnregisterResources(WexPackage_WexRun10()->Name);
  EXPECT_EQ(LiveHostObjects(), 0) << LiveKinds();
  EXPECT_EQ(HostReferenceErrors(), referenceErrorsBefore);
}

TModuleCreatedEvent CreatorsTest::LogModule(const std::string& what) {
  return TModuleCreatedEvent::FromFunction(owner.get(), [this, what](TObject*, TIModuleInterface* module) {
    ide->Note(what + " " + Describe(module));
  });
}

TFormCreatedEvent CreatorsTest::LogForm(const std::string& what) {
  return TFormCreatedEvent::FromFunction(owner.get(), [this, what](TObject*, TIFormInterface* form) {
    ide->Note(what + " " + Describe(form));
  });
}

TNotifyEvent CreatorsTest::LogNotify(const std::string& what) {
  return TNotifyEvent::FromFunction(owner.get(), [this, what](TObject*) { ide->Note(what); });
}

std::string Describe(TInterface* object) {
  if (!object) return "none";
  // Asks the host's registry and doesn't touch the object, so a dead pointer can be described.
  return IsLiveHostObject(object) ? "live" : "dead";
}

std::string LiveKinds() {
  std::string out;
  for (const auto& [kind, count] : LiveHostObjectsByKind()) out += kind + "=" + std::to_string(count) + " ";
  return out;
}
