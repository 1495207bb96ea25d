#pragma once
// Where a script's lines come from: a text read whole (a script file), or a
// descriptor read as its bytes arrive (standard input), so that a session fed
// through a pipe runs each command as soon as its line is complete.

#include <string>

class TScriptLines {
 public:
  /// The lines of `text`.
  static TScriptLines OfText(std::string text);
  /// The lines read from `fd` (not closed here).
  static TScriptLines OfDescriptor(int fd);

  /// The next line without its line end (CR LF, lone CR or LF); false after
  /// the last one. Raises EUserError when the descriptor cannot be read.
  bool Next(std::string& line);

 private:
  bool Fill();   // reads more from the descriptor; false at its end

  int fd_ = -1;              // -1: the text is all there is
  std::string buffer_;
  std::size_t at_ = 0;       // where the next line starts in buffer_
  bool skipLf_ = false;      // the last line ended in a CR that was the last byte read
};
