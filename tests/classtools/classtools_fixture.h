#pragma once
// A running host with WexRun10, Stavik and ClassTools loaded from the build
// tree; on the way out the shared fixture checks that no host object is left
// and no reference was released wrongly.

#include <string>

#include "host_fixture.h"

/// The folder of the built packages.
std::string ClassToolsPackageDir();

class TClassToolsTest : public THostFixture {
 protected:
  void SetUp() override;

  /// Opens `text` as file `name`, the cursor on `line` (from 1); answers its path.
  std::string OpenAt(const std::string& name, const std::string& text, int line);
};

/// "a\r\nb\r\n" from {"a", "b"}.
std::string CrLf(std::initializer_list<const char*> lines);
