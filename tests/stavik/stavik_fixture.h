#pragma once
// Fixtures for the Stavik tests, on the shared host fixture (a running host,
// a temporary folder and settings store; on the way out the host stops, which
// releases the expert and unloads the packages, and no host object may be
// left alive nor any reference released wrongly).
//
// THostTest runs the host only; TStavikTest also loads the real WexRun10 and
// Stavik packages from the build tree.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_fixture.h"

/// Lines joined with CR LF, each followed by one unless `finalLineEnd` is false.
std::string JoinLines(const std::vector<std::string>& lines, bool finalLineEnd = true);

/// The text of an example unit of the source tree (examples/<name>).
std::string ExampleText(const std::string& name);

/// The folder of the built packages (libWexRun10.so, libStavik.so).
std::string PackageDir();

/// A line-by-line comparison that names the first line that differs.
testing::AssertionResult SameText(const std::string& expected, const std::string& actual);

class THostTest : public THostFixture {
 protected:
  /// Writes `text` as the file `name` in the test's folder, opens it (it
  /// becomes the current file) and answers its full name.
  std::string Open(const std::string& name, const std::string& text) { return OpenText(name, text); }
  /// Puts the cursor of the file's first view on `line` (from 1), column 1.
  void Cursor(const std::string& path, int line) { host.SetCursor(path, line, 1); }
};

class TStavikTest : public THostTest {
 protected:
  void SetUp() override;

  /// Clicks the menu item of that component name and answers what happened.
  TClickResult Click(const std::string& item);
};
