#pragma once
// The protocol's base layer: messages framed by a header block
// ("Content-Length: N", other header fields ignored, CR LF line ends, LF
// accepted) and a body of exactly N bytes.
//
// One bad message never ends the session, only the end of the input does:
//   - a header block without a valid Content-Length, or with one over
//     kMaxBody, is reported and dropped (a body over the bound is not read;
//     its bytes are passed over while looking for the next header);
//   - bytes before a header (stray bytes without a line end) are passed
//     over: the header is found wherever its line starts;
//   - a body that turns out not to be a message (its length was wrong, so it
//     was cut short or took the start of the next message) is handed back
//     with Resync, and the reader looks for the next header inside it first.

#include <cstddef>
#include <istream>
#include <ostream>
#include <streambuf>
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
  /// Bodies above this size (64 MiB) are refused and reported as a bad header.
  static constexpr std::size_t kMaxBody = 64u << 20;

  explicit TMessageReader(std::istream& in) : in_(in) {}
  TReadResult Next();
  /// Whether bytes of the input are there to read without waiting for the
  /// sender (the streams' in_avail, and bytes handed back by Resync).
  bool Waiting() const;
  /// Reads `body` (of the last message, which was no message) again before
  /// the rest of the input, looking for the next header in it.
  void Resync(std::string body);

 private:
  int Get();  // the next byte, or -1 at the end of the input
  bool ReadHeaderLine(std::string& line);
  bool ReadBody(std::string& body, std::size_t length);

  std::istream& in_;
  std::string again_;  // bytes handed back by Resync, read before `in_`
  std::size_t againAt_ = 0;
};

class TMessageWriter {
 public:
  explicit TMessageWriter(std::ostream& out) : out_(out) {}
  /// Writes one framed message and flushes it.
  void Write(std::string_view body);

 private:
  std::ostream& out_;
};

/// Input from a file descriptor that ends early once `stopFd` becomes
/// readable: a signal handler writes a byte there to stop the server, and
/// the reader then sees the end of its input between two messages.
class TStoppableInput : public std::streambuf {
 public:
  TStoppableInput(int fd, int stopFd) : fd_(fd), stopFd_(stopFd) {}
  /// Whether the input ended because `stopFd` became readable.
  bool Stopped() const { return stopped_; }

 protected:
  int_type underflow() override;
  /// 1 when the descriptor (or the stop descriptor) is readable now, else 0.
  std::streamsize showmanyc() override;

 private:
  int fd_, stopFd_;
  bool stopped_ = false;
  char buffer_[1 << 16];
};
