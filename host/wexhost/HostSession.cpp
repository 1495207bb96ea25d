#include "wexhost/HostSession.h"

#include <iostream>

#include "ota/Interface.h"
#include "vcl/Forms.h"
#include "vcl/Registry.h"
#include "wexhost/Errors.h"
#include "wexhost/InputText.h"
#include "wexhost/PackagePaths.h"

THostSession::THostSession(const TSessionOptions& options) {
  // A handler's message can hold what the user gave (a file name): it reaches
  // the terminal with its control characters escaped, as wexhost's own do.
  Application->OnException = [](TObject*, const std::string& message) {
    std::cerr << EscapeControls(message) << '\n';
  };
  if (!options.Registry.empty()) SetRegistryFile(options.Registry);
  const std::string folder = FindDefaultPackageFolder();
  THostOptions hostOptions;
  hostOptions.SaveReadOnly = options.Force;
  // A package's word on what a command did goes where its errors go.
  hostOptions.OnNotice = [](const std::string& message) { std::cerr << EscapeControls(message) << '\n'; };
  host_.Start(hostOptions);
  try {
    host_.LoadDefaultPackages(folder);
  } catch (const Exception& e) {
    throw EUserError("cannot load the default packages from '" + folder + "': " + e.Message());
  }
  for (const std::string& path : options.Packages) {
    try {
      host_.LoadPackage(path);
    } catch (const Exception& e) {
      throw EUserError("cannot load package '" + path + "': " + e.Message());
    }
  }
  // Read after the packages loaded: a store they could not use has been reported by then.
  if (options.GiveSourcePaths) {
    const TSourcePaths paths = ResolveSourcePaths(options.Sources);
    SetSourcePathsProvider([paths] { return paths; });
  }
}

THostSession::~THostSession() {
  host_.Stop();
  SetSourcePathsProvider(nullptr);
  Application->OnException = nullptr;
  // Every host reference must have come back; a leak or a double release is a
  // fault of the host or of a package, reported so that it gets noticed.
  if (const int live = LiveHostObjects(); live != 0)
    std::cerr << "wexhost: internal error: " << live << " host objects still live after the host stopped\n";
  if (const int errors = HostReferenceErrors(); errors != 0)
    std::cerr << "wexhost: internal error: " << errors << " host reference errors\n";
}

std::string THostSession::Current() const {
  std::string file = host_.CurrentFile();
  if (file.empty()) throw EUserError("no file is open");
  return file;
}

TClickResult THostSession::Click(const std::string& spec) {
  TClickResult result = host_.Click(spec);
  if (!result.Found) throw EUserError(result.Message);
  // An item that its add-in declares without a handler does nothing: say so.
  if (result.Unhandled)
    std::cerr << EscapeControls(CaptionWithoutMarkers(result.Caption) + " has no handler in " +
                                (result.Package.empty() ? "its package" : result.Package))
              << '\n';
  return result;
}
