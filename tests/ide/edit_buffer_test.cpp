// The buffer's line index after edits, undo and redo: it must equal the index
// of a buffer made from the resulting text, also where an edit joins or
// splits a CR LF pair at either end of the replaced range. So must its
// knowledge of whether every line end is CR LF, which saving relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ide/EditBuffer.h"

namespace {

// Whether every line end of `text` is CR LF, character by character.
bool EveryEndIsCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

std::string IndexMismatch(const TEditBuffer& edited) {
  const TEditBuffer fresh(edited.Text());
  if (edited.AllEndsCrLf() != EveryEndIsCrLf(edited.Text()))
    return std::string("AllEndsCrLf answers ") + (edited.AllEndsCrLf() ? "true" : "false");
  if (edited.LineCount() != fresh.LineCount())
    return "line count " + std::to_string(edited.LineCount()) + ", expected " + std::to_string(fresh.LineCount());
  for (int line = 1; line <= fresh.LineCount(); ++line)
    if (edited.LineStart(line) != fresh.LineStart(line))
      return "line " + std::to_string(line) + " starts at " + std::to_string(edited.LineStart(line)) +
             ", expected " + std::to_string(fresh.LineStart(line));
  return "";
}

std::string Printable(const std::string& s) {
  std::string out;
  for (char c : s) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
  return out;
}

// Every text of up to four characters of {a, CR, LF}, every range, a few
// replacements: the index after Replace, Undo and Redo, and the texts.
TEST(TEditBufferTest, TheLineIndexFollowsEveryEditUndoAndRedo) {
  std::vector<std::string> texts{""};
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i].size() < 4)
      for (const char* c : {"a", "\r", "\n"}) texts.push_back(texts[i] + c);
  const char* replacements[] = {"", "a", "\r", "\n", "\r\n", "a\r", "\na", "\n\r"};
  for (const std::string& text : texts)
    for (int start = 0; start <= static_cast<int>(text.size()); ++start)
      for (int end = start; end <= static_cast<int>(text.size()); ++end)
        for (const char* with : replacements) {
          const std::string expected = text.substr(0, start) + with + text.substr(end);
          const std::string trace = "\"" + Printable(text) + "\" [" + std::to_string(start) + ", " +
                                    std::to_string(end) + ") <- \"" + Printable(with) + "\"";
          TEditBuffer buffer(text);
          buffer.Replace(start, end, std::string(with), true);
          ASSERT_EQ(buffer.Text(), expected) << trace;
          ASSERT_EQ(IndexMismatch(buffer), "") << trace;
          if (!buffer.CanUndo()) {
            ASSERT_EQ(expected, text) << trace;  // only an edit that changes nothing leaves no step
            continue;
          }
          ASSERT_TRUE(buffer.Undo());
          ASSERT_EQ(buffer.Text(), text) << trace;
          ASSERT_EQ(IndexMismatch(buffer), "") << trace << " after undo";
          ASSERT_TRUE(buffer.Redo());
          ASSERT_EQ(buffer.Text(), expected) << trace;
          ASSERT_EQ(IndexMismatch(buffer), "") << trace << " after redo";
        }
}

// The same on a CR LF text long enough for the checks that work 64 bytes at
// a time: an edit anywhere near a block's edge that inserts, splits or joins
// a line end, and inserted texts that span blocks.
TEST(TEditBufferTest, TheLineIndexFollowsEditsAcrossLongCrLfTexts) {
  std::string text;
  while (text.size() < 300) text += "ab\r\n";  // 4 bytes a line: CR LF pairs fall on every block edge
  std::string longCrLf;
  while (longCrLf.size() < 150) longCrLf += "xyz\r\n";
  const std::string replacements[] = {"", "a", "\r", "\n", "\r\n", "\n\r", longCrLf, longCrLf + "\n", "\r" + longCrLf};
  for (int start : {0, 1, 2, 3, 61, 62, 63, 64, 65, 66, 126, 127, 128, 129, 190, 191, 192, 296, 299, 300}) {
    for (int length : {0, 1, 2, 70}) {
      const int end = std::min(start + length, static_cast<int>(text.size()));
      for (const std::string& with : replacements) {
        const std::string expected = text.substr(0, start) + with + text.substr(end);
        const std::string trace = "[" + std::to_string(start) + ", " + std::to_string(end) + ") <- \"" +
                                  Printable(with.substr(0, 8)) + "\" (" + std::to_string(with.size()) + ")";
        TEditBuffer buffer(text);
        buffer.Replace(start, end, std::string(with), true);
        ASSERT_EQ(buffer.Text(), expected) << trace;
        ASSERT_EQ(IndexMismatch(buffer), "") << trace;
        // A second edit on the result, which may hold lone ends now.
        buffer.Replace(0, std::min(5, buffer.Size()), "\r\n", true);
        ASSERT_EQ(IndexMismatch(buffer), "") << trace << " then a second edit";
        while (buffer.Undo()) {
        }
        ASSERT_EQ(buffer.Text(), text) << trace << " after undo";
        ASSERT_EQ(IndexMismatch(buffer), "") << trace << " after undo";
      }
    }
  }
}

// A replacement of the whole buffer that changes one line in the middle:
// the text and its undo are exact, and the modified state follows.
TEST(TEditBufferTest, RewritingTheWholeBufferChangesOnlyWhatDiffers) {
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "line " + std::to_string(i) + "\r\n";
  std::string edited = text;
  edited.insert(edited.find("line 1500"), "inserted\r\nlines\r\n");
  TEditBuffer buffer(text);
  buffer.Replace(0, buffer.Size(), std::string(edited), true);
  EXPECT_EQ(buffer.Text(), edited);
  EXPECT_EQ(buffer.LineCount(), 3003);
  EXPECT_EQ(buffer.LineText(1501), "inserted");
  EXPECT_TRUE(buffer.Modified());
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(buffer.Text(), text);
  EXPECT_FALSE(buffer.Modified());
  EXPECT_EQ(IndexMismatch(buffer), "");
  ASSERT_TRUE(buffer.Redo());
  EXPECT_EQ(buffer.Text(), edited);
  // The same text again is no edit at all.
  buffer.Replace(0, buffer.Size(), std::string(edited), true);
  ASSERT_TRUE(buffer.Undo());
  EXPECT_EQ(buffer.Text(), text);
}

}  // namespace
