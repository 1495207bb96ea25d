// Sync Signature and Declare Method change headings and declarations, never
// statements: on every case of their tables, each body of the unit keeps its
// code after the heading token for token, but for the parameters that the
// new heading renames (by place; a member after '.' keeps its name), and the
// bodies keep their order.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "pascal/Reader.h"
#include "pascal/Tokens.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> ParameterNames(const pascal::RoutineHeading& heading) {
  std::vector<std::string> names;
  for (const pascal::ParameterGroup& g : heading.params)
    for (const std::string& n : g.names) names.push_back(Lower(n));
  return names;
}

// The code tokens of `body` after its heading, in lower case; a name in
// `renames` is written as what it becomes.
std::vector<std::string> BodyCode(const std::vector<pascal::Token>& tokens, const pascal::Routine& body,
                                  const std::map<std::string, std::string>& renames) {
  std::vector<std::string> code;
  for (const pascal::Token& t : tokens) {
    if (t.range.begin.offset < body.headingRange.end.offset || t.range.begin.offset >= body.range.end.offset) continue;
    if (t.kind == pascal::TokenKind::Comment || t.kind == pascal::TokenKind::Directive) continue;
    std::string text = t.kind == pascal::TokenKind::String ? std::string(t.text) : Lower(t.Name());
    const auto renamed = renames.find(text);
    const bool member = !code.empty() && code.back() == ".";
    if (t.kind == pascal::TokenKind::Identifier && !member && renamed != renames.end()) text = renamed->second;
    code.push_back(text);
  }
  return code;
}

}  // namespace

TEST(BodyKeeping, SyncSignatureAndDeclareMethodKeepEveryStatement) {
  int compared = 0;
  for (const char* folder : {"SyncSignature", "DeclareMethod"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(CLASSTOOLS_CASES_DIR) / folder)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".expected.pas") == std::string::npos) continue;
      SCOPED_TRACE(std::string(folder) + "/" + name);
      std::string before = Read(fs::path(entry.path()).replace_filename(name.substr(0, name.find('.')) + ".pas"));
      const std::size_t marker = before.find("{@}");
      ASSERT_NE(marker, std::string::npos);
      before.erase(marker, 3);
      const std::string after = Read(entry.path());
      const pascal::Unit a = pascal::ReadUnit(before), b = pascal::ReadUnit(after);
      const std::vector<pascal::Token> ta = pascal::Tokenize(before), tb = pascal::Tokenize(after);
      ASSERT_EQ(a.routines.size(), b.routines.size());
      for (std::size_t i = 0; i < a.routines.size(); ++i) {
        const pascal::Routine& x = a.routines[i];
        const pascal::Routine& y = b.routines[i];
        ASSERT_EQ(Lower(x.heading.QualifiedName()), Lower(y.heading.QualifiedName()));
        std::map<std::string, std::string> renames;
        const std::vector<std::string> from = ParameterNames(x.heading), to = ParameterNames(y.heading);
        if (from.size() == to.size())
          for (std::size_t p = 0; p < from.size(); ++p)
            if (from[p] != to[p]) renames[from[p]] = to[p];
        EXPECT_EQ(BodyCode(ta, x, renames), BodyCode(tb, y, {})) << x.heading.QualifiedName();
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 0);
}
