// Where the files a unit names are found: include files beside the file that
// names them before the unit's folder and the include path, units in the
// unit's folder before the unit path, names in any of the letter cases the
// compiler tries and with the extensions it adds; a file read again once it
// changes on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "classtools/engine/SourceFiles.h"

namespace fs = std::filesystem;

namespace {

class SourceFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/wex-sources-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  std::string Write(const std::string& relative, const std::string& text) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  std::string Path(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
  classtools::TSourceFiles files_;
};

TEST_F(SourceFilesTest, IncludeFilesAreFoundAsTheCompilerLooksForThem) {
  const std::string unit = Write("src/Main.pas", "unit Main; interface implementation end.");
  Write("src/defs.inc", "{ src }");
  Write("src/sub/defs.inc", "{ sub }");
  Write("inc/only.inc", "{ include path }");
  Write("src/Mixed.inc", "{ as written }");
  classtools::TSearchPaths paths;
  paths.includePath = {Path("inc")};
  const auto found = [&](std::string_view name, std::string_view includer) -> std::string {
    const auto text = files_.FindInclude(name, includer, unit, paths);
    return text ? std::string(text->text) : "none";
  };
  EXPECT_EQ(found("defs.inc", ""), "{ src }");
  EXPECT_EQ(found("defs", ""), "{ src }") << "the .inc a name without an extension gets";
  EXPECT_EQ(found("defs.inc", Path("src/sub/other.inc")), "{ sub }") << "the includer's folder first";
  EXPECT_EQ(found("sub\\defs.inc", ""), "{ sub }") << "a backslash is a folder's";
  EXPECT_EQ(found("ONLY", ""), "{ include path }") << "the name in lower case, on the include path";
  EXPECT_EQ(found("Mixed.inc", ""), "{ as written }");
  EXPECT_EQ(found("missing.inc", ""), "none");
  EXPECT_EQ(found(Path("src/defs.inc"), ""), "{ src }") << "an absolute name";
}

TEST_F(SourceFilesTest, UnitsAreFoundAndReadAgainWhenTheyChange) {
  const std::string unit = Write("app/Main.pas", "unit Main; interface uses Shapes; implementation end.");
  Write("lib/SHAPES.PAS", "unit Shapes; interface type TShape = class end; implementation end.");
  classtools::TSearchPaths paths;
  EXPECT_FALSE(files_.FindUnit("Shapes", "", unit, paths)) << "not beside the unit, no unit path";
  paths.unitPath = {Path("lib")};
  const auto first = files_.FindUnit("Shapes", "", unit, paths);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->path, Path("lib/SHAPES.PAS"));
  ASSERT_EQ(first->model->types.size(), 1u);
  const pascal::Unit* kept = first->model;
  EXPECT_EQ(files_.FindUnit("shapes", "", unit, paths)->model, kept) << "read once";

  // Changed on disk (another size): read again; the model handed out before stays valid.
  Write("lib/SHAPES.PAS", "unit Shapes; interface type TShape = class end; TBox = class end; implementation end.");
  const auto again = files_.FindUnit("Shapes", "", unit, paths);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->model->types.size(), 2u);
  EXPECT_EQ(kept->types.size(), 1u);

  // `uses X in 'file'` names the file from the unit's folder.
  Write("app/parts/geo.pas", "unit Geo; interface implementation end.");
  const auto named = files_.FindUnit("Geo", "'parts/geo.pas'", unit, paths);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->path, Path("app/parts/geo.pas"));
  // A unit the reader cannot follow is not found.
  Write("lib/broken.pas", "unit Broken; interface type");
  EXPECT_FALSE(files_.FindUnit("Broken", "", unit, paths));
}

}  // namespace
