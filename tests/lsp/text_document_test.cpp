// Documents edited in place: runs of incremental changes checked against a
// plain string model that converts each change's positions with a fresh line
// index of the whole text.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "lsp/Positions.h"
#include "lsp/TextDocument.h"

namespace {

// The model: the text, changed by converting each range on a line index of
// the text as it stands.
void ApplyToModel(std::string& text, const TDocumentChange& change) {
  if (!change.Range) {
    text = change.Text;
    return;
  }
  const text::LineIndex lines(text);
  std::size_t start = OffsetOfPosition(text, lines, change.Range->Start);
  std::size_t end = OffsetOfPosition(text, lines, change.Range->End);
  if (end < start) std::swap(start, end);
  text.replace(start, end - start, change.Text);
}

void ExpectSameLines(const text::LineIndex& got, const std::string& text) {
  const text::LineIndex want(text);
  ASSERT_EQ(got.LineCount(), want.LineCount());
  for (int i = 0; i < want.LineCount(); ++i) {
    ASSERT_EQ(got.LineStart(i), want.LineStart(i)) << "line " << i;
    ASSERT_EQ(got.LineEnd(i), want.LineEnd(i)) << "line " << i;
  }
}

// Line ends meeting across an edit: a CR left in front of an LF, an LF put
// behind a lone CR, a CR LF split, each at the start and the end of the text.
TEST(TextDocumentEditsTest, LineEndsThatMeetAcrossAnEditCountOnce) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<TDocumentChange> changes;
    std::string after;
  };
  const auto at = [](int l1, int c1, int l2, int c2, std::string text) {
    return TDocumentChange{TLspRange{{l1, c1}, {l2, c2}}, std::move(text)};
  };
  const Row rows[] = {
      {"CR and LF joined by a deletion", "a\rX\nb", {at(1, 0, 1, 1, "")}, "a\r\nb"},
      {"LF inserted behind a lone CR", "a\rb", {at(1, 0, 1, 0, "\n")}, "a\r\nb"},
      {"CR LF split by an insertion", "a\r\nb", {at(0, 1, 0, 1, "x\r"), at(1, 0, 1, 0, "y")}, "ax\ry\r\nb"},
      {"text put in front of everything", "\nb", {at(0, 0, 0, 0, "\r"), at(0, 0, 0, 0, "z")}, "z\r\nb"},
      {"line end added at the end", "a", {at(0, 1, 0, 1, "\r"), at(1, 0, 1, 0, "\n"), at(2, 0, 2, 0, "c")},
       "a\r\nc"},
      {"everything deleted", "a\r\nb\rc", {at(0, 0, 9, 0, "")}, ""},
      {"a range past the last line", "a\nb", {at(1, 1, 5, 0, "!\n")}, "a\nb!\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TTextDocument document("file:///u.pas", row.text, 1);
    std::string model = row.text;
    for (const TDocumentChange& change : row.changes) {
      document.Apply(change);
      ApplyToModel(model, change);
    }
    EXPECT_EQ(model, row.after);
    ExpectSameLines(document.Lines(), row.after);
    // The document's own line starts place one more change on every line.
    for (int line = 0; line <= text::LineIndex(model).LineCount(); ++line) {
      TTextDocument probe = document;
      std::string probeModel = model;
      probe.Apply(at(line, 1, line, 1, "#"));
      ApplyToModel(probeModel, at(line, 1, line, 1, "#"));
      EXPECT_EQ(probe.Text(), probeModel) << "line " << line;
    }
    EXPECT_EQ(document.Text(), row.after);
  }
}

TEST(TextDocumentEditsTest, RandomRunsOfChangesAgreeWithTheModel) {
  std::mt19937 random(4711);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  static const char* const parts[] = {"a", "bc", "\r\n", "\n", "\r", "\xC3\xA9", "\xF0\x9F\x98\x80", "longer text "};
  const auto someText = [&](int most) {
    std::string text;
    for (int k = pick(most + 1); k > 0; --k) text += parts[pick(8)];
    return text;
  };
  for (int round = 0; round < 60; ++round) {
    std::string model = someText(40);
    TTextDocument document("file:///u.pas", model, 1);
    int lines = text::LineIndex(model).LineCount();
    const bool local = round % 2 == 0;  // edits near each other, as typing makes them
    int line = 0;
    for (int step = 0; step < 200; ++step) {
      TDocumentChange change;
      if (pick(50) == 0) {
        change.Text = someText(20);
      } else {
        line = local ? std::max(0, line + pick(3) - 1) : pick(lines + 2) - 1;
        const TLspPosition start{line, pick(12)};
        const TLspPosition end{pick(4) == 0 ? line + pick(3) : line, pick(12)};
        change.Range = pick(5) == 0 ? TLspRange{end, start} : TLspRange{start, end};
        change.Text = someText(3);
      }
      document.Apply(change);
      ApplyToModel(model, change);
      lines = text::LineIndex(model).LineCount();
      if (step % 37 == 0) {
        // Reading in the middle of a run closes the gap; the run goes on after it.
        ASSERT_EQ(document.Text(), model) << "round " << round << " step " << step;
        const TLspPosition probe{pick(lines + 1), pick(6)};
        ASSERT_EQ(document.OffsetOf(probe), OffsetOfPosition(model, text::LineIndex(model), probe));
      }
    }
    ASSERT_EQ(document.Text(), model) << "round " << round;
    ExpectSameLines(document.Lines(), model);
    EXPECT_EQ(document.Revision(), 200u);
  }
}

}  // namespace
