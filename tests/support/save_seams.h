#pragma once
// The seams of the save code (save/SaveSeams.h) for a test program that
// compiles tests/support/save_seams.cpp in: what each seam does is set here,
// nothing by default. The save code of the shipped libraries calls them as
// it finds them defined, so a test drives the settings store (vcl30) and the
// IDE's saves (ide) alike.
//
//   TSaveSeams seams;                                    // all off again when it goes
//   seams.Get().At = [](TSaveStep step, const std::string& file) { ... };
//   seams.Get().LockWaitMilliseconds = 200;

#include <functional>
#include <string>

#include "save/SaveSeams.h"

struct TSaveSeamSettings {
  std::function<void(TSaveStep, const std::string&)> At;   // raising abandons the write
  int LockWaitMilliseconds = 0;                            // 0: the shipped limit
  std::function<int(const std::string&)> RefuseAttribute;  // an errno refuses the attribute
};

/// Sets the seams for its lifetime; they are all off again when it goes.
class TSaveSeams {
 public:
  TSaveSeams() = default;
  ~TSaveSeams() { Get() = {}; }
  TSaveSeams(const TSaveSeams&) = delete;
  TSaveSeams& operator=(const TSaveSeams&) = delete;
  static TSaveSeamSettings& Get();
};
