// Positions, document changes, minimal edits and message framing: the parts
// of the language server that work without a host.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "lsp/Positions.h"
#include "lsp/TextDocument.h"
#include "lsp/TextEdits.h"
#include "lsp/Transport.h"
#include "ide/LineEnds.h"

namespace {

// "é" is 2 bytes and 1 unit, "€" 3 bytes and 1 unit, "😀" 4 bytes and 2 units.
const std::string kMixed = "a\xC3\xA9" "b\r\n\xE2\x82\xAC\xF0\x9F\x98\x80x\rlast\n";

TEST(PositionsTest, ConvertsUtf16PositionsToBytesAndBack) {
  struct Row {
    const char* name;
    TLspPosition pos;
    std::size_t offset;
    TLspPosition back;  // the position the offset converts back to
  };
  const Row rows[] = {
      {"start", {0, 0}, 0, {0, 0}},
      {"after a two-byte character", {0, 2}, 3, {0, 2}},
      {"line end of a CR LF line", {0, 3}, 4, {0, 3}},
      {"past the line's end", {0, 99}, 4, {0, 3}},
      {"after a three-byte character", {1, 1}, 9, {1, 1}},
      {"after a surrogate pair", {1, 3}, 13, {1, 3}},
      {"inside a surrogate pair", {1, 2}, 9, {1, 1}},
      {"after a lone CR", {2, 2}, 17, {2, 2}},
      {"empty last line after LF", {3, 0}, 20, {3, 0}},
      {"line past the last", {9, 0}, 20, {3, 0}},
  };
  const text::LineIndex lines(kMixed);
  ASSERT_EQ(lines.LineCount(), 4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(OffsetOfPosition(kMixed, lines, row.pos), row.offset);
    EXPECT_EQ(PositionOfOffset(kMixed, lines, row.offset), row.back);
  }
}

TEST(PositionsTest, CountsMalformedBytesAsOneUnitEach) {
  struct Row {
    const char* name;
    std::string text;
    int units;
  };
  const Row rows[] = {
      {"stray continuation", "a\x80z", 3},
      {"truncated sequence", "a\xE2\x82", 3},
      {"overlong slash", "\xC0\xAF", 2},
      {"encoded surrogate", "\xED\xA0\x80", 3},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
      {"well formed", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Utf16Length(row.text), row.units);
    // Every unit maps to a byte boundary and back.
    const text::LineIndex lines(row.text);
    for (int c = 0; c <= row.units; ++c) {
      const std::size_t offset = OffsetOfPosition(row.text, lines, {0, c});
      EXPECT_LE(PositionOfOffset(row.text, lines, offset).Character, c);
    }
  }
}

TEST(TextDocumentTest, AppliesIncrementalChangesInUtf16Positions) {
  TTextDocument document("file:///u.pas", "x\xC3\xA9y\n\xF0\x9F\x98\x80z\n", 1);
  // Replace "y" (after "xé", character 2) by "€€", then insert after the emoji (character 2 of line 1).
  document.Apply({TLspRange{{0, 2}, {0, 3}}, "\xE2\x82\xAC\xE2\x82\xAC"});
  document.Apply({TLspRange{{1, 2}, {1, 2}}, "!"});
  EXPECT_EQ(document.Text(), "x\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\n\xF0\x9F\x98\x80!z\n");
  // A range given end first, and a change of the whole text.
  document.Apply({TLspRange{{1, 4}, {1, 2}}, ""});
  EXPECT_EQ(document.Text(), "x\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\n\xF0\x9F\x98\x80\n");
  // Without a range the text replaces the whole document, and the line index must follow it.
  document.Apply({std::nullopt, "new\r\n"});
  EXPECT_EQ(document.Text(), "new\r\n");
  EXPECT_EQ(document.Lines().LineCount(), 2);
}

// --- Minimal edits ------------------------------------------------------------

TEST(TextEditsTest, GivesTheSmallestEditsOnBoundariesPositionsCanName) {
  struct Row {
    const char* name;
    std::string before, after;
    std::vector<TTextEdit> edits;
  };
  // Offsets are bytes into the old text, also for later edits: "Y\n" goes in at 6, where "d" stood
  // before "X\n" was inserted. In the CR LF row, deleting just the LF would be shorter but would
  // start at 2, between CR and LF, so the edit widens to 1..3 and puts the CR back.
  const Row rows[] = {
      {"equal", "a\nb\n", "a\nb\n", {}},
      {"lines inserted", "a\nb\nc\n", "a\nb\nx\ny\nc\n", {{4, 4, "x\ny\n"}}},
      {"two separate insertions", "a\nb\nc\nd\n", "a\nX\nb\nc\nY\nd\n", {{2, 2, "X\n"}, {6, 6, "Y\n"}}},
      {"final line end added", "a\r\nend.", "a\r\nend.\r\n", {{7, 7, "\r\n"}}},
      {"a changed word", "  FCount : Integer;\n", "  FCount : Cardinal;\n", {{11, 18, "Cardinal"}}},
      {"never inside a UTF-8 sequence", "x\xC3\xA9\n", "x\xC3\xA8\n", {{1, 3, "\xC3\xA8"}}},
      {"never between CR and LF", "a\r\nb", "a\rb", {{1, 3, "\r"}}},
      {"all removed", "a\nb\n", "", {{0, 4, ""}}},
      {"from nothing", "", "a\n", {{0, 0, "a\n"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<TTextEdit> edits = MinimalEdits(row.before, row.after);
    // The exact list pins down how small the edits are; applying them, as below, would also
    // succeed with one edit replacing everything.
    EXPECT_EQ(edits, row.edits);
    EXPECT_EQ(ApplyEdits(row.before, edits), row.after);
  }
}

TEST(TextEditsTest, EditsAlwaysGiveTheNewTextOnRandomVersions) {
  // Versions that differ by inserted, deleted and changed lines, with line ends
  // of every kind and multi-byte characters, and a lot of repetition so that
  // the line matching has choices to make.
  const std::vector<std::string> pieces = {"a\n", "b\r\n", "\xC3\xA9\n", "end;\r", "x", "\r\n", "\n", "end;\n"};
  // A fixed seed, so a failing round comes back on the next run.
  std::mt19937 random(20240611);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> lines;
    const int count = static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) lines.push_back(pieces[random() % pieces.size()]);
    std::vector<std::string> changed = lines;
    const int changes = 1 + static_cast<int>(random() % 6);
    for (int c = 0; c < changes; ++c) {
      // The index may equal the size: an insertion then appends, while a deletion or a replacement
      // does nothing, so a round can make fewer changes than it drew.
      const std::size_t at = changed.empty() ? 0 : random() % (changed.size() + 1);
      switch (random() % 3) {
        case 0: changed.insert(changed.begin() + static_cast<long>(at), pieces[random() % pieces.size()]); break;
        case 1: if (at < changed.size()) changed.erase(changed.begin() + static_cast<long>(at)); break;
        default: if (at < changed.size()) changed[at] = pieces[random() % pieces.size()]; break;
      }
    }
    // The pieces need not be whole lines once joined: "x" runs into its successor, and "end;\r"
    // before "\n" becomes one CR LF.
    std::string before, after;
    for (const std::string& l : lines) before += l;
    for (const std::string& l : changed) after += l;
    SCOPED_TRACE("before: " + testing::PrintToString(before) + " after: " + testing::PrintToString(after));
    const std::vector<TTextEdit> edits = MinimalEdits(before, after);
    ASSERT_EQ(ApplyEdits(before, edits), after);
    // Edits must come in ascending order without overlap; one may start exactly where the previous
    // one ended.
    std::size_t last = 0;
    for (const TTextEdit& edit : edits) {
      EXPECT_LE(last, edit.Start);
      EXPECT_LE(edit.Start, edit.End);
      for (std::size_t boundary : {edit.Start, edit.End}) {
        // A boundary must not split a CR LF, nor stand in front of a UTF-8 continuation byte
        // (10xxxxxx). At the end of the text there is no byte to look at, hence the size checks.
        EXPECT_FALSE(boundary > 0 && boundary < before.size() && before[boundary - 1] == '\r' && before[boundary] == '\n');
        EXPECT_FALSE(boundary < before.size() && (static_cast<unsigned char>(before[boundary]) & 0xC0) == 0x80);
      }
      last = edit.End;
    }
  }
}

// A document of mixed line ends goes to the host with every end CR LF; the
// edits back touch only what the command changed, and each untouched line
// keeps its own end. New lines take the document's style (its first end's).
TEST(TextEditsTest, MixedLineEndsKeepEachUntouchedLinesEnd) {
  struct Row {
    const char* name;
    std::string original, after;  // after: the host's CR LF text after the command
    TLineEndStyle style;
    std::string expected;
  };
  const Row rows[] = {
      {"first line LF, the rest CR LF; lines inserted", "unit U;\ntype\r\n  T = class\r\nend;\r\nend.\r\n",
       "unit U;\r\ntype\r\n  T = class\r\n    procedure P;\r\n    procedure Q;\r\nend;\r\nend.\r\n", TLineEndStyle::LF,
       "unit U;\ntype\r\n  T = class\r\n    procedure P;\n    procedure Q;\nend;\r\nend.\r\n"},
      {"a line changed between CR and LF lines", "a\rb\r\nc\nd\r\n", "a\r\nB\r\nc\r\nd\r\n", TLineEndStyle::CR,
       "a\rB\r\nc\nd\r\n"},
      {"a line removed", "a\nb\r\nc\r\nd\n", "a\r\nb\r\nd\r\n", TLineEndStyle::LF, "a\nb\r\nd\n"},
      {"an edit at the end without a final line end", "a\nb\r\nc", "a\r\nb\r\nc;\r\nx", TLineEndStyle::LF,
       "a\nb\r\nc;\nx"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TNormalizedText normalized = NormalizeLineEnds(std::string_view(row.original));
    ASSERT_EQ(normalized.Style, row.style);
    const std::vector<TTextEdit> edits =
        MinimalEditsKeepingLineEnds(row.original, normalized.Text, row.after, normalized.Style);
    EXPECT_EQ(ApplyEdits(row.original, edits), row.expected);
    std::size_t touched = 0;
    for (const TTextEdit& edit : edits) touched += edit.End - edit.Start + edit.NewText.size();
    EXPECT_LE(touched, row.after.size() - normalized.Text.size() + 40) << "edits reach beyond the changed lines";
  }
}

TEST(TextEditsTest, MixedLineEndsOnRandomVersions) {
  // Lines of distinct content, each with a random end; the command changes,
  // inserts or removes one line. Only that line differs afterwards: a changed
  // line keeps its end, a new one takes the document's style.
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  const std::string styleEnds[] = {"\r\n", "\n", "\r"};  // by TLineEndStyle
  std::mt19937 random(20270104);
  for (int round = 0; round < 300; ++round) {
    const std::size_t count = 1 + random() % 25;
    std::vector<std::string> contents, lineEnds;
    for (std::size_t i = 0; i < count; ++i) {
      contents.push_back("line " + std::to_string(i));
      lineEnds.push_back(ends[random() % ends.size()]);
    }
    const std::size_t at = random() % count;
    const int change = static_cast<int>(random() % 3);
    std::string original, after, expected;
    for (std::size_t i = 0; i < count; ++i) original += contents[i] + lineEnds[i];
    const TNormalizedText normalized = NormalizeLineEnds(std::string_view(original));
    for (std::size_t i = 0; i < count; ++i) {
      if (i == at && change == 0) {
        after += "new\r\n";
        expected += "new" + styleEnds[static_cast<int>(normalized.Style)];
      }
      if (i == at && change == 1) continue;
      const std::string content = i == at && change == 2 ? "changed" : contents[i];
      after += content + "\r\n";
      expected += content + lineEnds[i];
    }
    SCOPED_TRACE("original: " + testing::PrintToString(original) + " after: " + testing::PrintToString(after));
    EXPECT_EQ(ApplyEdits(original, MinimalEditsKeepingLineEnds(original, normalized.Text, after, normalized.Style)),
              expected);
  }
}

// Of 3002 lines on each side just "head" and "tail" match, so everything between them is expected
// as a single edit rather than one for each of the 3000 pairs.
TEST(TextEditsTest, OneEditForTheMiddleWhenTheVersionsHardlyShareALine) {
  std::string before, after;
  for (int i = 0; i < 3000; ++i) {
    before += "old " + std::to_string(i) + "\n";
    after += "new " + std::to_string(i) + "\n";
  }
  before = "head\n" + before + "tail\n";
  after = "head\n" + after + "tail\n";
  const std::vector<TTextEdit> edits = MinimalEdits(before, after);
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(ApplyEdits(before, edits), after);
}

// --- Framing ----------------------------------------------------------------------

TEST(TransportTest, ReadsFramesAndDropsBadHeadersWithoutStopping) {
  std::istringstream in(
      "Content-Length: 2\r\n\r\n{}"                                // a message
      "\r\n"                                                       // a stray blank line
      "Content-Type: application/vscode-jsonrpc\r\n\r\n"          // no length: dropped
      "Content-Length: x12\r\n\r\n"                                // not a number: dropped
      "content-length:  3 \nX-Other: y\n\n[1]"                     // LF only, any case, other fields
      "Content-Length: 99999999999\r\n\r\n"                        // too large: refused, not read
      );
  TMessageReader reader(in);
  TReadResult r = reader.Next();
  ASSERT_EQ(r.Status, TReadStatus::Message);
  EXPECT_EQ(r.Body, "{}");
  // The stray blank line yields no result of its own; this one is for the header block without a
  // length.
  EXPECT_EQ(reader.Next().Status, TReadStatus::BadHeader);
  r = reader.Next();
  EXPECT_EQ(r.Status, TReadStatus::BadHeader);
  EXPECT_NE(r.Problem.find("x12"), std::string::npos);
  // A refused header block is consumed up to its blank line, so the next call starts on the good
  // frame behind it.
  r = reader.Next();
  ASSERT_EQ(r.Status, TReadStatus::Message);
  EXPECT_EQ(r.Body, "[1]");
  r = reader.Next();
  EXPECT_EQ(r.Status, TReadStatus::BadHeader);
  EXPECT_NE(r.Problem.find("over the limit"), std::string::npos) << r.Problem;
  // The end is a lasting state: asking again gives End again.
  EXPECT_EQ(reader.Next().Status, TReadStatus::End);
  EXPECT_EQ(reader.Next().Status, TReadStatus::End);
}

// The header promises 10 bytes and 5 follow. The partial body is not handed out as a message, and
// the reader does not report a bad header either.
TEST(TransportTest, EndsOnATruncatedBody) {
  std::istringstream in("Content-Length: 10\r\n\r\n{\"a\":");
  TMessageReader reader(in);
  EXPECT_EQ(reader.Next().Status, TReadStatus::End);
}

// The body is 3 characters but 4 bytes, as "é" takes two, and nothing is written after it.
TEST(TransportTest, WritesTheLengthInBytes) {
  std::ostringstream out;
  TMessageWriter(out).Write("\"\xC3\xA9\"");
  EXPECT_EQ(out.str(), "Content-Length: 4\r\n\r\n\"\xC3\xA9\"");
}

}  // namespace
