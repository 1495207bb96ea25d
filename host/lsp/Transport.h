#pragma once
// The protocol's base layer: messages framed by a header block
// ("Content-Length: N", other header fields ignored, CR LF line ends, LF
// accepted) and a body of exactly N bytes.
//
// A header block without a valid Content-Length is reported and dropped; the
// reader then goes on with the next block, so one bad message never ends the
// session. Only the end of the input does.

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

enum class TReadStatus {
  Message,    ///< Body holds one message
  BadHeader,  ///< a header block was dropped; Problem says why
  End,        ///< the input ended (also in the middle of a message)
};

struct TReadResult {
  TReadStatus Status = TReadStatus::End;
  std::string Body;
  std::string Problem;
};

class TMessageReader {
 public:
  /// Bodies above this size are skipped and reported as a bad header.
  static constexpr std::size_t kMaxBody = 64u << 20;

  explicit TMessageReader(std::istream& in) : in_(in) {}
  TReadResult Next();

 private:
  std::istream& in_;
};

class TMessageWriter {
 public:
  explicit TMessageWriter(std::ostream& out) : out_(out) {}
  /// Writes one framed message and flushes it.
  void Write(std::string_view body);

 private:
  std::ostream& out_;
};
