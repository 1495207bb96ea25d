/*
 * Starts the shared host with ClassTools from the build tree and gives the tests ways to open a
 * unit at a cursor line and to write CR LF text.
 */
#include "classtools_fixture.h"
#include "build_paths.h"

#include <cstdlib>
#include <filesystem>

std::string ClassToolsPackageDir() {
  return TestBuildDir() + "/lib";
}

void TClassToolsTest::SetUp() {
  THostFixture::SetUp();
  // A fatal failure in the base set-up only returns from that function, so packages would
  // otherwise load into a half-started host.
  if (HasFatalFailure()) return;
  const std::string dir = ClassToolsPackageDir();
  host.LoadDefaultPackages(dir);
  // Loaded by name when the host's defaults do not name it yet.
  bool loaded = false;
  for (const TPackageSummary& p : host.Packages()) loaded = loaded || p.Name == "ClassTools";
  if (!loaded) host.LoadPackage(dir + "/libClassTools.so");
}

std::string TClassToolsTest::OpenAt(const std::string& name, const std::string& text, int line) {
  const std::string path = OpenText(name, text);
  host.SetCursor(path, line, 1);
  return path;
}

std::string CrLf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}
