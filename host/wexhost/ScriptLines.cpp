/*
 * Cuts input into lines from one buffer: Next scans from at_ for a line end and calls Fill only
 * when it finds none. Text given whole leaves fd_ at -1, so Fill answers false at once and both
 * sources share one loop.
 */
#include "wexhost/ScriptLines.h"

#include <unistd.h>

#include <cerrno>

#include "wexhost/Errors.h"

TScriptLines TScriptLines::OfText(std::string text) {
  TScriptLines lines;
  lines.buffer_ = std::move(text);
  return lines;
}

TScriptLines TScriptLines::OfDescriptor(int fd) {
  TScriptLines lines;
  lines.fd_ = fd;
  return lines;
}

bool TScriptLines::Fill() {
  if (fd_ < 0) return false;
  // Drops the lines already handed out, so the buffer keeps only the unfinished line; at_ must
  // return to 0 with it.
  buffer_.erase(0, at_);
  at_ = 0;
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EUserError("script: cannot read standard input");
    if (n == 0) {
      fd_ = -1;
      return false;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
  }
}

bool TScriptLines::Next(std::string& line) {
  for (;;) {
    // The CR already ended its line, so an LF arriving first in the next chunk is swallowed rather
    // than read as an empty line.
    if (skipLf_ && at_ < buffer_.size()) {
      if (buffer_[at_] == '\n') ++at_;
      skipLf_ = false;
    }
    const std::size_t end = buffer_.find_first_of("\r\n", at_);
    if (end != std::string::npos) {
      line.assign(buffer_, at_, end - at_);
      at_ = end + 1;
      if (buffer_[end] == '\r') {
        if (at_ < buffer_.size())
          at_ += buffer_[at_] == '\n' ? 1 : 0;
        else
          skipLf_ = fd_ >= 0;   // its LF may be in the bytes still to come
      }
      return true;
    }
    if (Fill()) continue;
    if (at_ >= buffer_.size()) return false;
    // Input ended without a line end: the rest is the last line.
    line.assign(buffer_, at_);
    at_ = buffer_.size();
    return true;
  }
}
