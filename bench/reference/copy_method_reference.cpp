// The reference for `wexhost run FILE --line N --click CopyMethod --stdout`:
// the same job done in one pass, as small as it can be. It reads the unit
// into storage sized once, finds line N, builds the method's full heading
// from the declaration and the class head above it, searches the unit once
// for that heading and, when it is new, writes the unit with the body after
// the last line that starts with "end;" (one writev of the three parts).
// Usage: bench_ref_copy_method FILE LINE

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string ReadAll(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) std::exit(2);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) std::exit(2);
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return bytes;
}

// Start of every line is found by walking the LFs; answers the start of line `line` (from 1).
std::size_t LineStart(std::string_view text, long line) {
  std::size_t at = 0;
  for (long i = 1; i < line && at < text.size(); ++i) {
    const std::size_t lf = text.find('\n', at);
    at = lf == std::string_view::npos ? text.size() : lf + 1;
  }
  return at;
}

std::string_view LineAt(std::string_view text, std::size_t start) {
  std::size_t end = text.find('\n', start);
  if (end == std::string_view::npos) end = text.size();
  if (end > start && text[end - 1] == '\r') --end;
  return text.substr(start, end - start);
}

bool WriteAll(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(1, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string bytes = ReadAll(argv[1]);
  const std::string_view text = bytes;
  const std::size_t declStart = LineStart(text, std::atol(argv[2]));
  const std::string_view declaration = Trim(LineAt(text, declStart));

  // The class head: the nearest line above with "= class".
  std::size_t headStart = declStart;
  std::string_view head;
  while (headStart > 0) {
    const std::size_t prev = text.rfind('\n', headStart - 2);
    headStart = prev == std::string_view::npos ? 0 : prev + 1;
    head = LineAt(text, headStart);
    if (head.find("= class") != std::string_view::npos) break;
  }
  const std::string_view className = Trim(head.substr(0, head.find('=')));

  // "procedure Reset;" -> "procedure TItem.Reset;"
  const std::size_t blank = declaration.find(' ');
  std::string heading(declaration.substr(0, blank + 1));
  heading.append(className).append(".").append(declaration.substr(blank + 1));
  const std::string_view eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  if (text.find(heading) != std::string_view::npos) return 0;  // the one search

  // After the last line that starts with "end;".
  std::size_t insert = text.size();
  for (std::size_t at = text.size(); at > 0;) {
    const std::size_t prev = text.rfind('\n', at - 1);
    const std::size_t start = prev == std::string_view::npos ? 0 : prev + 1;
    if (text.substr(start).starts_with("end;")) {
      insert = text.find('\n', start) + 1;
      break;
    }
    at = start == 0 ? 0 : start - 1;
  }
  std::string method;
  method.append(eol).append(eol).append("//").append(77, '-').append(eol).append(heading).append(eol);
  method.append("begin").append(eol).append("  ").append(eol).append("end;").append(eol).append(eol);
  iovec parts[3] = {{const_cast<char*>(text.data()), insert},
                    {method.data(), method.size()},
                    {const_cast<char*>(text.data()) + insert, text.size() - insert}};
  // One writev; whatever a short write leaves goes out part by part.
  ssize_t written = ::writev(1, parts, 3);
  if (written < 0) return 1;
  std::size_t skip = static_cast<std::size_t>(written);
  for (const iovec& part : parts) {
    if (skip >= part.iov_len) {
      skip -= part.iov_len;
      continue;
    }
    if (!WriteAll(static_cast<const char*>(part.iov_base) + skip, part.iov_len - skip)) return 1;
    skip = 0;
  }
  return 0;
}
