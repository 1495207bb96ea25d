/*
 * Builds, reads and compares CR LF texts for the tests, and prepares a running host with one
 * package loaded. The example texts come from the source tree and the package from the build tree,
 * so both folders must be found at run time. SetUp has to finish before Click, which goes straight
 * to that host.
 */
#include "stavik_fixture.h"
#include "build_paths.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// Keeps the empty piece after a final CR LF, so "a\r\n" gives "a" and "" while "a" gives one line;
// a lone LF stays inside its line.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

std::string JoinLines(const std::vector<std::string>& lines, bool finalLineEnd) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    if (finalLineEnd || i + 1 < lines.size()) text += "\r\n";
  }
  return text;
}

std::string ExampleText(const std::string& name) {
  const std::string path = TestSourceDir() + "/examples/" + name;
  std::ifstream in(path, std::ios::binary);
  // Not fatal: the test is marked failed but goes on with an empty text.
  if (!in) ADD_FAILURE() << "cannot read " << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PackageDir() { return TestBuildDir() + "/lib"; }

testing::AssertionResult SameText(const std::string& expected, const std::string& actual) {
  if (expected == actual) return testing::AssertionSuccess();
  const std::vector<std::string> want = SplitCrLf(expected);
  const std::vector<std::string> got = SplitCrLf(actual);
  // Ends at the shorter list's size when one text continues the other: "a" against "a\r\n" stops
  // at 1 and shows <no line> against "".
  std::size_t i = 0;
  while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
  auto show = [](const std::vector<std::string>& lines, std::size_t index) {
    if (index >= lines.size()) return std::string("<no line>");
    std::string line = lines[index];
    if (line.size() > 120) line = line.substr(0, 120) + "... (" + std::to_string(lines[index].size()) + " chars)";
    return "\"" + line + "\"";
  };
  return testing::AssertionFailure() << "texts differ first at line index " << i << " (" << want.size()
                                     << " lines expected, " << got.size() << " got)\n  expected: " << show(want, i)
                                     << "\n  actual:   " << show(got, i);
}

void TStavikTest::SetUp() {
  THostFixture::SetUp();
  // A failed ASSERT in the base SetUp only returns from that function, so without this check the
  // package would load into a host that may not have started.
  if (HasFatalFailure()) return;
  // Stavik alone (with the toolkit it requires), whatever else loads by default.
  host.LoadPackage(PackageDir() + "/libStavik.so");
}

TClickResult TStavikTest::Click(const std::string& item) { return host.Click(item); }
