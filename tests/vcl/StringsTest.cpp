// String lists: splitting a text at CR LF, lone CR and lone LF, joining it
// again with CR LF, and the list's storage: lines that view a shared block,
// lines of their own, inserting and deleting runs of lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "vcl/Strings.h"
#include "vcl/SysUtils.h"

namespace {

std::vector<std::string> LinesOf(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.View(i), list[i]) << "line " << i;
    lines.emplace_back(list.View(i));
  }
  return lines;
}

TEST(TStringsTest, SetTextSplitsAtEveryLineEndAndTextJoinsWithCrLf) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Row rows[] = {
      {"empty", "", {}},
      {"one line without an end", "abc", {"abc"}},
      {"no empty last line", "a\r\nb\r\n", {"a", "b"}},
      {"only a line end", "\r\n", {""}},
      {"each kind of end", "a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
      {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
      {"empty lines between", "\n\n\r\rx\r", {"", "", "", "", "x"}},
      {"long lines", std::string(100, 'x') + "\r\n" + std::string(50, 'y'),
       {std::string(100, 'x'), std::string(50, 'y')}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TStringList list;
    list.Add("left from before");
    list.SetText(row.text);
    EXPECT_EQ(LinesOf(list), row.lines);
    std::string joined;
    for (const std::string& line : row.lines) joined += line + "\r\n";
    EXPECT_EQ(list.Text(), joined);
    // InsertLines cuts a text the same way.
    TStringList inserted{"first", "last"};
    EXPECT_EQ(inserted.InsertLines(1, row.text), static_cast<int>(row.lines.size()));
    std::vector<std::string> expected{"first"};
    expected.insert(expected.end(), row.lines.begin(), row.lines.end());
    expected.push_back("last");
    EXPECT_EQ(LinesOf(inserted), expected);
  }
}

TEST(TStringsTest, RunsOfLinesAreInsertedAndDeletedWhereAsked) {
  TStringList list{"a", "b", "c"};
  EXPECT_EQ(list.InsertLines(0, "x\r\ny"), 2);
  EXPECT_EQ(list.InsertLines(list.Count(), "z\n"), 1);
  EXPECT_EQ(list.InsertLines(3, ""), 0);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"x", "y", "a", "b", "c", "z"}));
  list.DeleteLines(1, 3);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"x", "c", "z"}));
  list.DeleteLines(3, 0);
  list.DeleteLines(0, 3);
  EXPECT_EQ(list.Count(), 0);

  TStringList three{"a", "b", "c"};
  struct Bad {
    const char* name;
    std::function<void()> call;
    const char* message;
  };
  const Bad bad[] = {
      {"insert in front of -1", [&] { three.InsertLines(-1, "x"); }, "List index out of bounds (-1)"},
      {"insert past the end", [&] { three.InsertLines(4, "x"); }, "List index out of bounds (4)"},
      {"delete past the end", [&] { three.DeleteLines(2, 2); }, "List index out of bounds (2)"},
      {"delete from -1", [&] { three.DeleteLines(-1, 1); }, "List index out of bounds (-1)"},
      {"delete a negative count", [&] { three.DeleteLines(0, -1); }, "List index out of bounds (-1)"},
      {"view past the end", [&] { three.View(3); }, "List index out of bounds (3)"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    try {
      b.call();
      ADD_FAILURE() << "no exception";
    } catch (const EStringListError& e) {
      EXPECT_EQ(e.Message(), b.message);
    }
    EXPECT_EQ(LinesOf(three), (std::vector<std::string>{"a", "b", "c"}));
  }
}

TEST(TStringsTest, CopiesShareTheTextButChangeApart) {
  TStringList source;
  source.SetText("one\r\ntwo\r\nthree");
  const std::string& two = source[1];  // a string of its own, kept by the source
  TStringList copy(source);
  copy.Put(1, "changed");
  copy.InsertLines(0, "new");
  copy.Delete(3);
  EXPECT_EQ(LinesOf(source), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(two, "two");
  EXPECT_EQ(LinesOf(copy), (std::vector<std::string>{"new", "one", "changed"}));

  // A line read as a string stays valid while other lines come and go.
  source.InsertLines(0, std::string(1000, 'x'));
  source.Insert(0, "front");
  source.Delete(4);
  EXPECT_EQ(two, "two");
  EXPECT_EQ(source.IndexOf("two"), 3);
  EXPECT_EQ(source.IndexOf("three"), -1);

  // The copy outlives its source's text.
  TStringList survivor;
  {
    TStringList gone;
    gone.SetText("kept\nalso kept");
    survivor.Assign(gone);
  }
  EXPECT_EQ(LinesOf(survivor), (std::vector<std::string>{"kept", "also kept"}));
  EXPECT_TRUE(survivor == TStringList({"kept", "also kept"}));
  EXPECT_FALSE(survivor == TStringList({"kept"}));
}

TEST(TStringsTest, TextFromTheListsOwnLinesIsTakenBeforeTheyGo) {
  TStringList list;
  list.SetText("a\r\nb\nc");
  list.SetText(list.View(1));
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"b"}));
  list.SetText("x\ny");
  list.InsertLines(1, list.View(0));
  list.SetText(list[2]);
  EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"y"}));
}

TEST(TStringsTest, AViewedTextIsCopiedOnceForAllCopiesOfTheList) {
  auto text = std::make_unique<std::string>("first\r\nsecond\nthird");
  TStringList copy;
  {
    TStringList list;
    list.SetTextView(*text);
    EXPECT_EQ(list.View(1).data(), text->data() + 7);  // the caller's characters, not a copy
    EXPECT_EQ(list[0], "first");                       // a cached string does not move the view
    list.Put(2, "changed");
    list.InsertLines(1, "inserted");
    EXPECT_EQ(LinesOf(list), (std::vector<std::string>{"first", "inserted", "second", "changed"}));
    copy.Assign(list);
    TStringList second(list);  // shares the block the first copy made, as the list itself does
    EXPECT_EQ(second.View(0).data(), copy.View(0).data());
    EXPECT_EQ(list.View(0).data(), copy.View(0).data());
    list.SetTextView("");
    EXPECT_EQ(list.Count(), 0);
  }
  // A list moved away leaves nothing behind that still views the text.
  TStringList moved;
  moved.SetTextView(*text);
  TStringList taken(std::move(moved));
  EXPECT_EQ(taken.Count(), 3);
  EXPECT_EQ(moved.Count(), 0);  // a list moved from is left empty
  TStringList copyOfMoved(moved);
  EXPECT_EQ(copyOfMoved.Count(), 0);
  taken.Clear();
  text->assign(text->size(), '#');  // the copy no longer needs the text
  text.reset();
  EXPECT_EQ(LinesOf(copy), (std::vector<std::string>{"first", "inserted", "second", "changed"}));
  TStringList copyOfCopy(copy);
  EXPECT_EQ(LinesOf(copyOfCopy), LinesOf(copy));
}

// TakeText builds the text in the viewed storage when every line of it goes
// to its place or behind it, and as Text() does otherwise; the answer is the
// same either way.
TEST(TStringsTest, TakenTextIsTheTextWhereverItIsBuilt) {
  struct Row {
    const char* name;
    std::string text;
    std::size_t room;  // capacity reserved beyond the text
    std::function<void(TStringList&)> edit;
    bool inPlace;
  };
  const Row rows[] = {
      {"unchanged", "a\r\nbc\r\nd\r\n", 0, [](TStringList&) {}, true},
      {"a last line gets its end", "a\r\nb", 2, [](TStringList&) {}, true},
      {"lines inserted", "alpha\r\nbeta\r\ngamma\r\n", 64,
       [](TStringList& l) {
         l.Insert(1, "new");
         l.InsertLines(3, "x\r\ny");
         l.Add("tail");
       },
       true},
      {"lone ends become CR LF", "a\nb\rc\r\n\n", 8, [](TStringList&) {}, true},
      {"a line put longer", "one\r\ntwo\r\nthree\r\n", 16, [](TStringList& l) { l.Put(0, "first line"); }, true},
      {"no room for what was added", std::string(70, 'a') + "\r\nb\r\n", 0, [](TStringList& l) { l.Insert(0, "x"); }, false},
      {"a line deleted in front", "one\r\ntwo\r\nthree\r\n", 64, [](TStringList& l) { l.Delete(0); }, false},
      {"the last line deleted", "one\r\ntwo\r\nthree\r\n", 0, [](TStringList& l) { l.Delete(2); }, true},
      {"lines exchanged", "one\r\ntwo\r\n", 64,
       [](TStringList& l) {
         const std::string first(l.View(0));
         l.Delete(0);
         l.Add(first);
       },
       false},
      {"a line viewed twice", "one\r\ntwo\r\n", 64, [](TStringList& l) { l.InsertLines(2, l.View(0)); }, true},
      {"copied before", "a\r\nb\r\n", 64, [](TStringList& l) { TStringList copy(l); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string viewed;
    viewed.reserve(std::max<std::size_t>(row.text.size() + row.room, 64));  // heap storage, not the inline buffer
    viewed = row.text;
    const char* storage = viewed.data();
    TStringList list;
    list.SetTextView(viewed);
    row.edit(list);
    const std::string expected = list.Text();
    const std::string taken = list.TakeText(viewed);
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(taken.data() == storage, row.inPlace);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(viewed.empty());
  }
  // A list that views nothing, or another text, builds its text apart.
  TStringList own{"a", "b"};
  std::string unrelated = "x\r\n";
  EXPECT_EQ(own.TakeText(unrelated), "a\r\nb\r\n");
  EXPECT_TRUE(unrelated.empty());
}

// Random edits of every kind checked against a vector of strings: views,
// cached strings, changed lines and reused storage must keep every line right.
TEST(TStringsTest, EveryEditAgreesWithAVectorOfStrings) {
  std::mt19937 random(17);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto someText = [&] {
    static const char* const parts[] = {"a", "bc", "\r\n", "\n", "\r", "long line of text", ""};
    std::string text;
    for (int k = pick(6); k > 0; --k) text += parts[pick(7)];
    return text;
  };
  const auto cut = [](const std::string& text) {
    TStringList l;
    l.SetText(text);
    return LinesOf(l);
  };
  std::string viewed;
  TStringList list, copy;
  std::vector<std::string> model, copyModel;
  for (int step = 0; step < 4000; ++step) {
    const int n = static_cast<int>(model.size());
    switch (pick(11)) {
      case 0: {
        viewed = someText();  // the list views it when asked to: kept until the next time
        viewed.reserve(viewed.size() + static_cast<std::size_t>(pick(40)));
        if (pick(2) == 0) {
          list.SetText(viewed);
        } else {
          // A line count known or not, right or not (far too large once in a while).
          list.SetTextView(viewed, pick(50) == 0 ? std::size_t{1} << 40 : static_cast<std::size_t>(pick(4)));
        }
        model = cut(viewed);
        break;
      }
      case 1: {
        const int at = pick(n + 1);
        const std::string text = someText();
        const auto lines = cut(text);
        EXPECT_EQ(list.InsertLines(at, text), static_cast<int>(lines.size()));
        model.insert(model.begin() + at, lines.begin(), lines.end());
        break;
      }
      case 2:
        if (n > 0) {
          const int at = pick(n);
          const int count = pick(n - at + 1);
          list.DeleteLines(at, count);
          model.erase(model.begin() + at, model.begin() + at + count);
        }
        break;
      case 3:
        if (n > 0) {
          const int at = pick(n);
          const std::string line = someText();
          list.Put(at, line);
          model[static_cast<std::size_t>(at)] = line;
        }
        break;
      case 4: {
        const int at = pick(n + 1);
        list.Insert(at, "ins" + std::to_string(step));
        model.insert(model.begin() + at, "ins" + std::to_string(step));
        break;
      }
      case 5:
        if (n > 0) {
          const int at = pick(n);
          list.Delete(at);
          model.erase(model.begin() + at);
        }
        break;
      case 6:
        list.Add("add" + std::to_string(step));
        model.push_back("add" + std::to_string(step));
        break;
      case 7:
        copy.Assign(list);
        copyModel = model;
        break;
      case 8:
        if (!copyModel.empty()) {
          copy.Put(0, "copy" + std::to_string(step));
          copyModel[0] = "copy" + std::to_string(step);
        }
        break;
      case 9:
        if (pick(4) == 0) {
          // Taking the text leaves the list and its viewed text empty.
          std::string joined;
          for (const std::string& line : model) joined += line + "\r\n";
          ASSERT_EQ(list.TakeText(viewed), joined) << "step " << step;
          model.clear();
          break;
        }
        [[fallthrough]];
      default:
        for (int k = 0; k < 3 && n > 0; ++k) {
          const int at = pick(n);
          ASSERT_EQ(list[at], model[static_cast<std::size_t>(at)]) << "step " << step;
        }
        break;
    }
    ASSERT_EQ(list.Count(), static_cast<int>(model.size())) << "step " << step;
    if (step % 50 == 0) {
      ASSERT_EQ(LinesOf(list), model) << "step " << step;
      ASSERT_EQ(LinesOf(copy), copyModel) << "step " << step;
    }
    if (step % 10 == 0) {
      // Text copies runs of lines that stand together in their block in one piece.
      std::string joined;
      for (const std::string& line : model) joined += line + "\r\n";
      ASSERT_EQ(list.Text(), joined) << "step " << step;
      for (const char* text : {"a", "bc", "line of", "ins1", "\r", ""}) {
        int last = *text ? static_cast<int>(model.size()) - 1 : -1;
        while (last >= 0 && model[static_cast<std::size_t>(last)].find(text) == std::string::npos) --last;
        ASSERT_EQ(list.LastIndexContaining(text), last) << "step " << step << ", " << text;
      }
    }
  }
  EXPECT_EQ(LinesOf(list), model);
  EXPECT_EQ(LinesOf(copy), copyModel);
}

}  // namespace
