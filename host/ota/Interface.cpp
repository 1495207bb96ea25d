/*
 * Counts references and tracks live host objects. Constructor and destructor enter and remove each
 * object in one shared registry, which the counting functions read. Free consults it before
 * touching a pointer, and misuse raises an error count instead of crashing.
 */
#include "ota/Interface.h"

#include <unordered_set>

namespace {

// The live objects and their counts by kind. The host is single-threaded.
struct TLiveRegistry {
  std::unordered_set<const TInterface*> objects;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, int, std::less<>> byKind;
  int errors = 0;
};

TLiveRegistry& Registry() {
  static TLiveRegistry* registry = new TLiveRegistry;  // never destroyed: objects may outlive static teardown
  return *registry;
}

}  // namespace

TInterface::TInterface(const char* kind) : kind_(kind) {
  TLiveRegistry& r = Registry();
  r.objects.insert(this);
  ++r.byKind[kind_];
}

TInterface::~TInterface() {
  TLiveRegistry& r = Registry();
  r.objects.erase(this);
  auto it = r.byKind.find(kind_);
  // A kind is dropped at zero, so the by-kind map lists only kinds with live objects.
  if (it != r.byKind.end() && --it->second == 0) r.byKind.erase(it);
}

int TInterface::AddRef() { return ++refCount_; }

int TInterface::Release() {
  if (refCount_ <= 0) {
    ++Registry().errors;
    return refCount_;
  }
  // The count is kept in a local because `delete this` ends the member's life before the return.
  int count = --refCount_;
  if (count == 0) delete this;
  return count;
}

int TInterface::GetVersion() { return 3; }

void TInterface::Free(TInterface* p) {
  if (!p) return;
  // The lookup uses only the address, so a pointer to a destroyed object is never dereferenced.
  if (!IsLiveHostObject(p)) {
    ++Registry().errors;
    return;
  }
  p->Release();
}

int LiveHostObjects() { return static_cast<int>(Registry().objects.size()); }

int LiveHostObjects(std::string_view kind) {
  const auto& byKind = Registry().byKind;
  auto it = byKind.find(kind);
  return it == byKind.end() ? 0 : it->second;
}

std::map<std::string, int> LiveHostObjectsByKind() {
  const auto& byKind = Registry().byKind;
  return {byKind.begin(), byKind.end()};
}

int HostReferenceErrors() { return Registry().errors; }

bool IsLiveHostObject(const TInterface* p) { return p && Registry().objects.contains(p); }
