/*
 * Loads packages from shared libraries, with the packages they require, and unloads them again. A
 * load checks the file, opens it, validates the description its entry returns, loads the
 * requirements and only then registers the package. A package joins `loaded_` after its
 * requirements, and unloading from the back relies on that order. Whatever fails on the way is
 * undone before the error reaches the caller.
 */
#include "ide/PackageLoader.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

#include "ide/LibraryCheck.h"
#include "ide/LibraryTrialLoad.h"
#include "ide/Workspace.h"
#include "vcl/Resources.h"

namespace fs = std::filesystem;

namespace {

// The host's own libraries, always present.
bool IsHostLibrary(const std::string& name) { return name == "vcl30" || name == "ota"; }

// dlerror also clears the error it returns, so a second call would find null; it is read once.
std::string DlError() {
  const char* e = ::dlerror();
  return e ? e : "unknown error";
}

// Closes a library unless it was handed on.
struct TLibraryHandle {
  void* Handle = nullptr;
  ~TLibraryHandle() {
    if (Handle) ::dlclose(Handle);
  }
  void* Release() { return std::exchange(Handle, nullptr); }
};

// Why `info` is not a usable description of package `name`, or "".
std::string DescriptionFault(const TPackageInfo* info, const std::string& name) {
  if (!info) return "its entry answers no description";
  // Checked before the other fields are read, because another format may lay them out differently.
  if (info->AbiVersion != kPackageAbiVersion)
    return "it was built for package format " + std::to_string(info->AbiVersion) + ", not " +
           std::to_string(kPackageAbiVersion);
  if (!info->Name || name != info->Name) return "its description names another package";
  if (!info->Description) return "its description has no description string";
  switch (info->Kind) {
    case TPackageKind::RunOnly:
    case TPackageKind::DesignOnly:
    case TPackageKind::RunAndDesign: break;
    default: return "its kind is neither run-only nor design-only";
  }
  if (info->ResourceCount > 0 && !info->Resources) return "its resource list is missing";
  return {};
}

}  // namespace

// "/x/libfoo.so" gives "foo". The size checks keep a name from becoming empty: "lib.so" gives
// "lib".
std::string TPackageLoader::PackageNameOf(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  if (name.size() > 3 && name.ends_with(".so")) name.resize(name.size() - 3);
  if (name.size() > 3 && name.starts_with("lib")) name.erase(0, 3);
  return name;
}

bool TPackageLoader::IsLoaded(const std::string& name) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [&](const TLoaded& p) { return p.Summary.Name == name; });
}

TPackageSummary TPackageLoader::Load(const std::string& path) {
  std::vector<std::string> loadedHere;
  try {
    return LoadChecked(TWorkspace::FullName(path), loadedHere);
  } catch (...) {
    // Requirements loaded on this package's behalf go with it, newest first.
    for (auto it = loadedHere.rbegin(); it != loadedHere.rend(); ++it) {
      // Looked up by name each time, since erasing an entry invalidates iterators and shifts
      // positions.
      auto p = std::find_if(loaded_.begin(), loaded_.end(), [&](const TLoaded& l) { return l.Summary.Name == *it; });
      if (p != loaded_.end()) {
        Release(*p);
        loaded_.erase(p);
      }
    }
    throw;
  }
}

TPackageSummary TPackageLoader::LoadChecked(const std::string& path, std::vector<std::string>& loadedHere) {
  const std::string name = PackageNameOf(path);
  // The name alone decides: a loaded package answers for another path with the same file name, and
  // nothing is opened.
  for (const TLoaded& p : loaded_)
    if (p.Summary.Name == name) return p.Summary;
  // If A requires B and B requires A, A is still in `loading_` when B asks for it, so the
  // recursion ends here.
  if (loading_.contains(name)) throw EPackageError("Cannot load package " + name + ": it requires itself");

  // A damaged library would crash inside dlopen; refuse it with a message.
  // The file check names what it finds; a trial load in a child process
  // turns what it cannot see into a refusal too.
  std::string fault = LibraryFileFault(path);
  if (fault.empty()) fault = TrialLoadFault(path);
  if (!fault.empty()) throw EPackageError("Cannot load package " + path + ": " + fault);
  // Until Release is called, each throw below closes the library through this guard.
  TLibraryHandle library;
  ::dlerror();
  // RTLD_NOW makes an unresolved function fail here, not at its first call. RTLD_LOCAL keeps the
  // package's symbols from resolving those of libraries opened later.
  library.Handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library.Handle) throw EPackageError("Cannot load package " + path + ": " + DlError());

  const std::string entryName = "WexPackage_" + name;
  auto entry = reinterpret_cast<const TPackageInfo* (*)()>(::dlsym(library.Handle, entryName.c_str()));
  if (!entry) throw EPackageError(path + " is not a package: it has no entry " + entryName);
  const TPackageInfo* info = entry();
  if (std::string fault = DescriptionFault(info, name); !fault.empty())
    throw EPackageError(path + " is not a package: " + fault);

  const std::string dir = fs::path(path).parent_path().string();
  // The name is marked only while requirements load, and is removed on both ways out so that a
  // later attempt is not taken for a cycle.
  loading_.insert(name);
  try {
    RequireAll(*info, dir, loadedHere);
  } catch (...) {
    loading_.erase(name);
    throw;
  }
  loading_.erase(name);

  TLoaded package{{name, info->Description, path, info->Kind, {}}, nullptr};
  for (const char* const* r = info->Requires; r && *r; ++r) package.Summary.Requires.emplace_back(*r);

  RegisterResources(name, dir, info->Resources, info->ResourceCount);
  if (info->Register) {
    // Ties what Register adds to this package, so Release can find it by name. Requirements have
    // already registered under their own names.
    registering_ = name;
    menu_.LoadingPackage = name;
    std::string failure;
    try {
      info->Register();
    } catch (const std::exception& e) {
      // Only the text is kept. The exception object may depend on code in the library, so it must
      // be gone before Release closes that library below.
      failure = e.what();
    } catch (...) {
      failure = "unknown exception";
    }
    registering_.clear();
    menu_.LoadingPackage.clear();
    if (!failure.empty()) {
      package.Handle = library.Release();
      // Register may have added some things before it failed; this removes them and closes the
      // library.
      Release(package);
      throw EPackageError("Cannot register package " + name + ": " + failure);
    }
  }
  package.Handle = library.Release();
  loaded_.push_back(package);
  return package.Summary;
}

void TPackageLoader::RequireAll(const TPackageInfo& info, const std::string& dir,
                                std::vector<std::string>& loadedHere) {
  for (const char* const* r = info.Requires; r && *r; ++r) {
    const std::string required = *r;
    // A package that was loaded before stays out of `loadedHere`, so a failed load does not take
    // it away.
    if (IsHostLibrary(required) || IsLoaded(required)) continue;
    const std::string candidate = (fs::path(dir) / ("lib" + required + ".so")).string();
    if (!fs::exists(candidate))
      throw EPackageError("Cannot load package " + std::string(info.Name) + ": it requires package " + required +
                          ", which is neither loaded nor found beside it");
    try {
      LoadChecked(candidate, loadedHere);
    } catch (const EPackageError& e) {
      // Each level adds its own name, so the message shows the whole chain of requirements down to
      // the cause.
      throw EPackageError("Cannot load package " + std::string(info.Name) + ": required package " + required +
                          " refused: " + e.Message());
    }
    // Added after its own requirements: if B requires C, the list reads C, B, and Load's rollback
    // releases B before C.
    loadedHere.push_back(required);
  }
}

// Experts, editor commands, navigation providers, unit checks and outlines first (their release runs the package's code),
// then whatever menu items the package left behind, its resources, and last
// its library.
void TPackageLoader::Release(TLoaded& package) {
  // A reference into `package`, which must therefore stay alive until the call ends.
  const std::string& name = package.Summary.Name;
  experts_.ReleasePackage(name);
  commands_.ReleasePackage(name);
  navigation_.ReleasePackage(name);
  insights_.ReleasePackage(name);
  menu_.ForgetPackage(name);
  UnregisterResources(name);
  if (package.Handle) ::dlclose(package.Handle);
  package.Handle = nullptr;
}

void TPackageLoader::Unload(const std::string& name) {
  auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const TLoaded& p) { return p.Summary.Name == name; });
  if (it == loaded_.end()) throw EPackageError("Cannot unload package " + name + ": it is not loaded");
  for (const TLoaded& other : loaded_) {
    // Checking direct requirements is enough. If A requires B and B requires C, B blocks unloading
    // C and A blocks unloading B.
    const auto& req = other.Summary.Requires;
    if (std::find(req.begin(), req.end(), name) != req.end())
      throw EPackageError("Cannot unload package " + name + ": package " + other.Summary.Name + " requires it");
  }
  // The copy keeps the name and handle for Release, while package code run by it already finds the
  // package absent from `loaded_`.
  TLoaded package = *it;
  loaded_.erase(it);
  Release(package);
}

void TPackageLoader::UnloadAll() {
  while (!loaded_.empty()) {
    // The last one loaded goes first, so a package is released before those it requires.
    TLoaded package = loaded_.back();
    loaded_.pop_back();
    Release(package);
  }
}

std::vector<TPackageSummary> TPackageLoader::List() const {
  std::vector<TPackageSummary> list;
  for (const TLoaded& p : loaded_) list.push_back(p.Summary);
  return list;
}
