#pragma once
// Line lists: the lines of a text, in order, each without its line end,
// indexed from 0.
//
// Text form: every line followed by CR LF. Setting the text cuts it at CR LF,
// at a lone CR and at a lone LF; a final line end gives no empty last line.
//   TStringList l; l.SetText("a\nb\r\n");  // {"a", "b"}; l.Text() == "a\r\nb\r\n"

#include <string>
#include <string_view>
#include <vector>

#include "vcl/Object.h"

class TStrings : public TPersistent {
  WEX_CLASS(TStrings, TPersistent)

  TStrings() = default;
  TStrings(std::initializer_list<std::string> lines) : lines_(lines) {}
  ~TStrings() override = default;
  TStrings(const TStrings&) = default;
  TStrings& operator=(const TStrings&) = default;

  int Count() const { return static_cast<int>(lines_.size()); }

  /// The line at `index`; raises EStringListError "List index out of bounds (%d)"
  /// for an index outside 0 .. Count()-1.
  const std::string& Strings(int index) const;
  const std::string& operator[](int index) const { return Strings(index); }
  void Put(int index, std::string line);

  /// Appends a line and answers its index.
  int Add(std::string line);
  /// Inserts in front of `index`; `index` == Count() appends. Other indices raise.
  void Insert(int index, std::string line);
  void Delete(int index);
  void Clear() { lines_.clear(); }
  /// Index of the first line equal to `line`, or -1.
  int IndexOf(std::string_view line) const;

  /// Copies the lines of `source` (the platform's Assign).
  void Assign(const TStrings& source) { lines_ = source.lines_; }
  /// Copies the lines of another line list; other sources raise EConvertError.
  void Assign(const TPersistent& source) override;

  std::string Text() const;
  void SetText(std::string_view text);

  const std::vector<std::string>& Lines() const { return lines_; }
  friend bool operator==(const TStrings& a, const TStrings& b) { return a.lines_ == b.lines_; }

 private:
  [[noreturn]] static void IndexError(int index);
  std::vector<std::string> lines_;
};

/// The concrete line list.
class TStringList : public TStrings {
  WEX_CLASS(TStringList, TStrings)

  using TStrings::TStrings;
};
