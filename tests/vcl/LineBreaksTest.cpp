// The line-break scanner against a byte-by-byte reference: every kind of
// line end, pairs split across its 64-byte blocks, and ranges that start and
// stop anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vcl/LineBreaks.h"

namespace {

using TBreaks = std::vector<std::pair<std::size_t, std::size_t>>;

// Checks the line-break scanner, the break counters, the line-feed visitor and the CR LF
// line-start index against plain loops that look at one byte at a time. Reference and Scanned both
// return breaks as offset and length pairs, so a test compares them with one ==. The tests share
// SampleTexts, which starts from a fixed seed and so returns the same texts on each call. The
// tests of the incremental types feed a text in three pieces and expect the answer for the whole
// text.
TBreaks Reference(const std::string& text, std::size_t from, std::size_t to) {
  TBreaks breaks;
  for (std::size_t i = from; i < to && i < text.size(); ++i) {
    if (text[i] == '\n') breaks.push_back({i, 1});
    if (text[i] != '\r') continue;
    // The LF is looked for up to the end of the text, not up to `to`: for "a\r\n" with `to` = 2
    // the break is still {1, 2}.
    const bool pair = i + 1 < text.size() && text[i + 1] == '\n';
    breaks.push_back({i, pair ? 2 : 1});
    // Steps over the LF so that it is not reported again as an end of its own. A range that starts
    // on that LF does report it: "\r\n" from 1 gives {1, 1}.
    if (pair) ++i;
  }
  return breaks;
}

TBreaks Scanned(const std::string& text, std::size_t from, std::size_t to) {
  TBreaks breaks;
  std::size_t at = 0, length = 0;
  for (TLineBreakScanner scan(text, from, to); scan.Next(at, length);) breaks.push_back({at, length});
  return breaks;
}

// Every kind of line end, pairs split across the 64-byte blocks, dense and
// sparse ends.
std::vector<std::string> SampleTexts() {
  std::uint32_t seed = 12345;
  // Unsigned arithmetic wraps, so the sequence is well defined and the same in each run; the shift
  // keeps the upper 16 bits.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // 63 letters put the CR at offset 63 and the LF at 64, the first byte of the next block; 127
  // letters do the same at 127 and 128.
  std::vector<std::string> texts = {"", "\r", "\n", "\r\n", "\n\r", std::string(63, 'a') + "\r\n" + std::string(70, 'b'),
                                    std::string(127, 'a') + "\r\n", std::string(200, '\r'), std::string(200, '\n')};
  for (int n = 0; n < 40; ++n) {
    std::string text;
    const std::size_t size = next() % 300;
    const int density = 1 + static_cast<int>(next() % 40);  // line ends about every `density` bytes
    while (text.size() < size) {
      // A density of 1 gives only CR LF pairs, and a lone LF needs at least 3. A lone CR followed
      // by a lone LF also forms a pair, so the expected breaks have to come from the finished
      // text, not from what was appended.
      const std::uint32_t r = next() % static_cast<std::uint32_t>(density);
      text += r == 0 ? "\r\n" : r == 1 ? "\r" : r == 2 ? "\n" : "x";
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(TLineBreakScannerTest, FindsWhatAByteLoopFinds) {
  const std::vector<std::string> texts = SampleTexts();
  for (const std::string& text : texts) {
    const std::size_t n = text.size();
    // Starts at n are included, which gives an empty range, and several values of `to` lie past
    // the end, where both sides must stop at the end of the text.
    for (std::size_t from = 0; from <= n; ++from)
      for (std::size_t to : {from, from + 1, from + 63, from + 64, from + 65, n, std::string::npos}) {
        ASSERT_EQ(Scanned(text, from, to), Reference(text, from, to))
            << "text of " << n << " bytes, from " << from << " to " << to;
      }
  }
}

TEST(CountLineBreaksTest, CountsWhatTheScannerFinds) {
  std::vector<std::string> texts = SampleTexts();
  texts.push_back(std::string(63, 'a') + "\r" + "\n" + std::string(64, 'b') + "\r");  // a pair across blocks, a CR at the end
  // The second block opens with an LF that has no CR before it: three ends, of which one is a
  // pair.
  texts.push_back(std::string(64, 'a') + "\n\r\n\r");
  // Long enough for the per-lane counters to be summed several times, with a
  // line end in every byte lane of every round.
  std::string dense, mixed;
  for (int k = 0; k < 5000; ++k) dense += "\r\n";
  for (const std::string& t : SampleTexts()) mixed += t;
  texts.push_back(dense + "\r");
  texts.push_back(std::string(20000, '\n'));
  // Joining samples can turn a CR at the end of one and an LF at the start of the next into a
  // pair; the reference is taken from the joined text, so it sees that too.
  texts.push_back(mixed + mixed + mixed);
  for (const std::string& text : texts) {
    const TBreaks breaks = Reference(text, 0, text.size());
    std::size_t pairs = 0;
    for (const auto& b : breaks) pairs += b.second == 2;
    const TLineBreakCount count = CountLineBreaks(text);
    EXPECT_EQ(count.Ends, breaks.size()) << "text of " << text.size() << " bytes";
    EXPECT_EQ(count.CrLf, pairs) << "text of " << text.size() << " bytes";
  }
}

TEST(CountLineBreaksTest, PiecesCountAsTheWholeText) {
  std::vector<std::string> texts = SampleTexts();
  texts.push_back("a\r\nb\r\r\n\n\r");
  for (const std::string& text : texts)
    for (std::size_t cut = 0; cut <= text.size(); ++cut)
      for (std::size_t second : {cut, cut + 1, cut + 2}) {
        // Keeps the third substr within the text, since a start past the size would throw.
        const std::size_t stop = std::min(second, text.size());
        // A CR that ends one piece has to be remembered until the next: "\r" then "\n" is one end
        // and one pair. With `second` equal to `cut` it must also survive an empty piece.
        TLineBreakCounter counter;
        counter.Add(std::string_view(text).substr(0, cut));
        counter.Add(std::string_view(text).substr(cut, stop - cut));
        counter.Add(std::string_view(text).substr(stop));
        const TLineBreakCount whole = CountLineBreaks(text), pieces = counter.Count();
        ASSERT_EQ(pieces.Ends, whole.Ends) << "cut at " << cut << " and " << stop << " of " << text.size();
        ASSERT_EQ(pieces.CrLf, whole.CrLf) << "cut at " << cut << " and " << stop << " of " << text.size();
      }
}

TEST(ForEachLineFeedTest, FindsEveryLfInTheRange) {
  std::vector<std::string> texts = SampleTexts();
  texts.push_back(std::string(300, '\n'));
  for (const std::string& text : texts)
    for (std::size_t from = 0; from <= text.size(); from += 7)
      for (std::size_t to : {from, from + 1, from + 64, from + 130, text.size(), std::string::npos}) {
        std::vector<std::size_t> expected, found;
        // The LF of a CR LF pair is expected as well as a lone one; a CR plays no part here.
        for (std::size_t i = from; i < std::min(to, text.size()); ++i)
          if (text[i] == '\n') expected.push_back(i);
        ForEachLineFeed(text, from, to, [&](std::size_t at) { found.push_back(at); });
        ASSERT_EQ(found, expected) << "text of " << text.size() << " bytes, from " << from << " to " << to;
      }
}

// A text fed in three pieces, split anywhere (also between the CR and the LF
// of a pair): the line starts of a CR LF text, and none for any other.
TEST(TCrLfLineStartsTest, PiecesGiveTheIndexOfACrLfTextAndNoneOfAnother) {
  std::vector<std::string> texts = SampleTexts();
  texts.push_back(std::string(63, 'a') + "\r\n" + std::string(64, 'b') + "\r\n");
  texts.push_back("a\r\n\r");  // a lone CR at the end
  texts.push_back("\r\r\n");
  std::uint32_t seed = 777;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int n = 0; n < 30; ++n) {  // CR LF only, lines of every length
    std::string text;
    const std::size_t size = next() % 400;
    const std::uint32_t density = 1 + next() % 30;
    while (text.size() < size) text += next() % density == 0 ? "\r\n" : "x";
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const TLineBreakCount count = CountLineBreaks(text);
    // The first line starts at 0 and each later one just behind an LF: "a\r\nb" gives {0, 3}.
    // Looking at LF alone is enough, as the list is compared only for texts whose ends are all
    // pairs.
    std::vector<int> expected{0};
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\n') expected.push_back(static_cast<int>(i + 1));
    // The step keeps long texts to about forty cuts; texts shorter than 40 bytes are cut at each
    // offset.
    for (std::size_t cut = 0; cut <= text.size(); cut += 1 + text.size() / 40)
      for (std::size_t second : {cut, cut + 1, cut + 2, cut + 65}) {
        const std::size_t stop = std::min(second, text.size());
        TCrLfLineStarts starts(text.size());
        std::string grown;
        bool scanned = true;
        for (std::string_view piece : {std::string_view(text).substr(0, cut),
                                       std::string_view(text).substr(cut, stop - cut), std::string_view(text).substr(stop)}) {
          grown.append(piece);
          // Scan gets the whole text so far, not just the new piece, and `grown` may have moved to
          // new storage since the last call.
          scanned = starts.Scan(grown);
        }
        const bool crLf = starts.Finish(grown);
        const std::string where = "cut at " + std::to_string(cut) + " and " + std::to_string(stop) + " of " +
                                  std::to_string(text.size());
        // A text without line ends has 0 == 0 and so counts as CR LF, with the single line start
        // 0.
        ASSERT_EQ(crLf, count.Ends == count.CrLf) << where;
        if (!crLf) continue;
        ASSERT_TRUE(scanned) << where;
        ASSERT_EQ(starts.Take(), expected) << where;
      }
  }
}

}  // namespace
