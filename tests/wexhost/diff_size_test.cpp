// `wexhost run --diff` on a generated unit of a million lines: a property
// command changes the class and the end of the unit, and the diff is those
// two small hunks, not the million lines between them.

#include <gtest/gtest.h>

#include "WexhostProcess.h"

namespace {

class DiffSizeTest : public TWexhostTest {};

// A class with a field on line 10, many declared methods, and their bodies.
std::string MillionLineUnit() {
  std::string unit =
      "unit Big;\r\n\r\ninterface\r\n\r\nuses Classes;\r\n\r\ntype\r\n  TBig = class(TObject)\r\n  private\r\n"
      "    FItems : TList;\r\n  public\r\n";
  const int methods = 199'990;
  for (int i = 0; i < methods / 4; ++i) unit += "    procedure Step" + std::to_string(i) + ";\r\n";
  unit += "  end;\r\n\r\nimplementation\r\n\r\n";
  for (int i = 0; i < methods; ++i)
    unit += "procedure TBig.Step" + std::to_string(i % (methods / 4)) + ";\r\nbegin\r\n  Inc(FCount);\r\nend;\r\n\r\n";
  return unit + "end.\r\n";
}

TEST_F(DiffSizeTest, APropertyCommandOnAMillionLineUnitGivesTwoSmallHunks) {
  const std::string unit = MillionLineUnit();
  ASSERT_GT(std::count(unit.begin(), unit.end(), '\n'), 1'000'000);
  Write("Big.pas", unit);
  const TProcessResult r = Wexhost({"run", "Big.pas", "--line", "10", "--click", "PropertyReadWrite", "--diff"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_LE(r.Out.size(), 4096u) << r.Out.substr(0, 2000);
  std::size_t hunks = 0;
  for (std::size_t at = r.Out.find("\n@@ -"); at != std::string::npos; at = r.Out.find("\n@@ -", at + 1)) ++hunks;
  EXPECT_EQ(hunks, 2u) << r.Out;
  EXPECT_NE(r.Out.find("\n+    property Items : TList read GetItems write SetItems;\r\n"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("\n+function  TBig.GetItems : TList;"), std::string::npos) << r.Out;
  EXPECT_EQ(Read("Big.pas"), unit) << "--diff leaves the file alone";
}

}  // namespace
