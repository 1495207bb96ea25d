/*
 * Turns a byte stream into framed messages and back, and supplies an input buffer that can be
 * stopped while it waits. The reader collects a header block line by line, settles on a length,
 * checks it against the bound and then takes the body. Header bytes and body bytes both come first
 * from what was handed back and then from the stream, so a rejected body is scanned again in its
 * old place. The stoppable buffer waits on two descriptors at once and reports a stop as the end
 * of input, which the reader passes on as its own end.
 */
#include "lsp/Transport.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::string_view kLengthField = "content-length";

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Where the last "Content-Length" field (any case, followed by a colon) starts
// in `line`, or npos. Bytes before it are stray bytes that came without a line
// end, or what is left of a message whose length was wrong.
std::size_t LengthFieldAt(std::string_view line) {
  // Tries starts from the right, so the last field wins. The name has 14 characters: a line of 17
  // is tried at 3, 2, 1 and 0, and a line shorter than 14 is not tried.
  for (std::size_t at = line.size() >= kLengthField.size() ? line.size() - kLengthField.size() + 1 : 0; at-- > 0;) {
    if (!EqualsIgnoringCase(line.substr(at, kLengthField.size()), kLengthField)) continue;
    if (TrimBlanks(line.substr(at + kLengthField.size())).substr(0, 1) == ":") return at;
  }
  return std::string_view::npos;
}

}  // namespace

int TMessageReader::Get() {
  // The cast keeps a byte of 0xFF at 255 instead of -1, which means the end.
  if (againAt_ < again_.size()) return static_cast<unsigned char>(again_[againAt_++]);
  const int c = in_.rdbuf()->sbumpc();
  if (c == std::char_traits<char>::eof()) {
    in_.setstate(std::ios::eofbit);
    return -1;
  }
  return c;
}

bool TMessageReader::Waiting() const { return againAt_ < again_.size() || in_.rdbuf()->in_avail() > 0; }

void TMessageReader::Resync(std::string body) {
  // The body was read before the unread rest of again_, so it goes in front of it.
  again_ = std::move(body) + again_.substr(againAt_);
  againAt_ = 0;
}

// Reads one header line without its line end. A header line is short; of a
// longer one (stray bytes) only its last kMaxLine bytes are kept, where a
// header that follows the stray bytes would be. False at the end of the input.
bool TMessageReader::ReadHeaderLine(std::string& line) {
  constexpr std::size_t kMaxLine = 8192;
  line.clear();
  for (;;) {
    const int c = Get();
    if (c < 0) return false;
    if (c == '\n') break;
    line.push_back(static_cast<char>(c));
    // Cutting only at twice the bound lets each move of 8192 bytes follow at least 8192 newly read
    // ones.
    if (line.size() == 2 * kMaxLine) line.erase(0, kMaxLine);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool TMessageReader::ReadBody(std::string& body, std::size_t length) {
  body.clear();
  body.reserve(length);
  // With 30 bytes left in again_ and a length of 100, 30 come from there and 70 from the stream.
  // When again_ covers the whole body, the stream read asks for 0 bytes and the result is still
  // true.
  const std::size_t fromAgain = std::min(length, again_.size() - againAt_);
  body.append(again_, againAt_, fromAgain);
  againAt_ += fromAgain;
  if (againAt_ == again_.size()) {
    again_.clear();
    againAt_ = 0;
  }
  const std::size_t done = body.size();
  body.resize(length);
  in_.read(body.data() + done, static_cast<std::streamsize>(length - done));
  return static_cast<std::size_t>(in_.gcount()) == length - done;
}

TReadResult TMessageReader::Next() {
  for (;;) {
    bool sawHeader = false;
    bool haveLength = false;
    std::size_t length = 0;
    std::string lengthText;
    std::string problem;
    std::string line;
    for (;;) {
      if (!ReadHeaderLine(line)) return {TReadStatus::End, {}, {}};
      if (line.empty()) break;
      sawHeader = true;
      std::string_view field = line;
      if (const std::size_t at = LengthFieldAt(field); at != std::string_view::npos) field.remove_prefix(at);
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos) {
        problem = "header line without a colon";
        continue;
      }
      if (!EqualsIgnoringCase(TrimBlanks(field.substr(0, colon)), kLengthField)) continue;
      const std::string_view value = TrimBlanks(field.substr(colon + 1));
      std::size_t parsed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
      const bool digits = !value.empty() && end == value.data() + value.size();
      // A number too large for size_t still has all its digits consumed, so it goes on to the
      // bound check. "12x" stops at the x and "-5" at its sign, and both are refused.
      if (!digits || (error != std::errc() && error != std::errc::result_out_of_range)) {
        problem = "Content-Length is not a number: " + std::string(value.substr(0, 40));
        // The last length field decides, so a bad one also cancels a good one before it.
        haveLength = false;
        continue;
      }
      haveLength = true;
      length = error == std::errc() ? parsed : SIZE_MAX;  // past any size_t: over the bound too
      lengthText = value.substr(0, 40);
    }
    if (!sawHeader) continue;  // a stray blank line between messages
    if (!haveLength) return {TReadStatus::BadHeader, {}, problem.empty() ? "no Content-Length header" : problem};
    // Checked before ReadBody, which reserves the full length up front.
    if (length > kMaxBody)
      return {TReadStatus::BadHeader, {},
              "Content-Length " + lengthText + " is over the limit of " + std::to_string(kMaxBody) +
                  " bytes (64 MiB)"};
    TReadResult result{TReadStatus::Message, {}, {}};
    if (!ReadBody(result.Body, length)) return {TReadStatus::End, {}, {}};
    return result;
  }
}

void TMessageWriter::Write(std::string_view body) {
  out_ << "Content-Length: " << body.size() << "\r\n\r\n";
  out_.write(body.data(), static_cast<std::streamsize>(body.size()));
  out_.flush();
}

std::streamsize TStoppableInput::showmanyc() {
  if (stopped_) return 0;
  pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  // A zero timeout makes this a test that never waits. The 1 means only that something is ready,
  // not how many bytes.
  if (::poll(fds, 2, 0) <= 0) return 0;
  return (fds[0].revents | fds[1].revents) != 0 ? 1 : 0;
}

TStoppableInput::int_type TStoppableInput::underflow() {
  while (gptr() == egptr()) {
    if (stopped_) return traits_type::eof();
    pollfd fds[2] = {{fd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;  // the signal's byte is in the pipe; the next poll sees it
      return traits_type::eof();
    }
    // Tested before reading, so a stop wins when both descriptors are ready. The flag makes the
    // end permanent.
    if (fds[1].revents != 0) {
      stopped_ = true;
      return traits_type::eof();
    }
    const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + n);
  }
  return traits_type::to_int_type(*gptr());
}
