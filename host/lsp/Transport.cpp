#include "lsp/Transport.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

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

// Reads one header line without its line end; a line longer than kMaxLine is
// cut there (the rest of it is skipped). False at the end of the input.
bool ReadHeaderLine(std::istream& in, std::string& line) {
  constexpr std::size_t kMaxLine = 8192;
  line.clear();
  std::streambuf* buffer = in.rdbuf();
  for (;;) {
    const int c = buffer->sbumpc();
    if (c == std::char_traits<char>::eof()) {
      in.setstate(std::ios::eofbit);
      return false;
    }
    if (c == '\n') break;
    if (line.size() < kMaxLine) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

TReadResult TMessageReader::Next() {
  for (;;) {
    bool sawHeader = false;
    bool haveLength = false;
    std::size_t length = 0;
    std::string problem;
    std::string line;
    for (;;) {
      if (!ReadHeaderLine(in_, line)) return {TReadStatus::End, {}, {}};
      if (line.empty()) break;
      sawHeader = true;
      const std::size_t colon = line.find(':');
      if (colon == std::string::npos) {
        problem = "header line without a colon";
        continue;
      }
      if (!EqualsIgnoringCase(TrimBlanks(std::string_view(line).substr(0, colon)), "Content-Length")) continue;
      const std::string_view value = TrimBlanks(std::string_view(line).substr(colon + 1));
      std::size_t parsed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
      if (value.empty() || error != std::errc() || end != value.data() + value.size()) {
        problem = "Content-Length is not a number: " + std::string(value);
        haveLength = false;
        continue;
      }
      haveLength = true;
      length = parsed;
    }
    if (!sawHeader) continue;  // a stray blank line between messages
    if (!haveLength) return {TReadStatus::BadHeader, {}, problem.empty() ? "no Content-Length header" : problem};
    if (length > kMaxBody) {
      in_.ignore(static_cast<std::streamsize>(length));
      if (static_cast<std::size_t>(in_.gcount()) != length) return {TReadStatus::End, {}, {}};
      return {TReadStatus::BadHeader, {}, "message of " + std::to_string(length) + " bytes is too large"};
    }
    std::string body(length, '\0');
    in_.read(body.data(), static_cast<std::streamsize>(length));
    if (static_cast<std::size_t>(in_.gcount()) != length) return {TReadStatus::End, {}, {}};
    return {TReadStatus::Message, std::move(body), {}};
  }
}

void TMessageWriter::Write(std::string_view body) {
  out_ << "Content-Length: " << body.size() << "\r\n\r\n";
  out_.write(body.data(), static_cast<std::streamsize>(body.size()));
  out_.flush();
}
