/*
 * Expands %s directives into either a growing string or a caller's buffer, with one parser for
 * both. Format and FormatBuf each wrap their target in a TSink and hand it to FormatTo, which
 * sends literal text, padding and arguments to it in order. Output goes out as parsing proceeds,
 * so when a bad directive raises, a fixed buffer may already hold the text before it.
 */
#include "vcl/Format.h"

#include <algorithm>
#include <cstring>

#include "vcl/Consts.h"
#include "vcl/SysUtils.h"

namespace {

// Where formatted text goes: either a growing string or a fixed buffer that
// silently stops at its capacity (the caller still parses the whole format,
// so an error past the capacity is reported).
class TSink {
 public:
  explicit TSink(std::string* out) : out_(out) {}
  TSink(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  void Put(std::string_view s) {
    if (out_ != nullptr) {
      out_->append(s);
      return;
    }
    // count_ never exceeds capacity_, so the subtraction cannot wrap; once the buffer is full, n
    // is 0 and nothing more is copied.
    const std::size_t n = std::min(s.size(), capacity_ - count_);
    if (n != 0) std::memcpy(buffer_ + count_, s.data(), n);
    count_ += n;
  }
  void Pad(std::size_t n) {
    if (out_ != nullptr) {
      out_->append(n, ' ');
      return;
    }
    n = std::min(n, capacity_ - count_);
    if (n != 0) std::memset(buffer_ + count_, ' ', n);
    count_ += n;
  }
  std::size_t Count() const { return count_; }

 private:
  std::string* out_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
};

// Widths, precisions and indices beyond this are rejected rather than
// allocating without bound.
constexpr std::size_t kMaxNumber = 1u << 24;

[[noreturn]] void FormatError(std::string_view fmt) {
  // The bad format travels as an argument, so its own percent signs are not parsed again.
  // SInvalidFormat must be valid with one argument, or this would call itself without end.
  throw EConvertError(Format(SInvalidFormat, {std::string(fmt)}));
}

void FormatTo(TSink& sink, std::string_view fmt, std::span<const std::string> args) {
  const std::size_t n = fmt.size();
  std::size_t next = 0;  // the argument a plain %s takes
  std::size_t i = 0;
  auto number = [&](std::size_t& value) {
    bool any = false;
    value = 0;
    while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
      value = value * 10 + static_cast<std::size_t>(fmt[i] - '0');
      // Checked after each digit, so value cannot overflow however many digits follow.
      if (value > kMaxNumber) FormatError(fmt);
      any = true;
      ++i;
    }
    return any;
  };
  while (i < n) {
    const std::size_t start = i;
    while (i < n && fmt[i] != '%') ++i;
    sink.Put(fmt.substr(start, i - start));
    if (i >= n) break;
    ++i;  // '%'
    if (i < n && fmt[i] == '%') {
      sink.Put("%");
      ++i;
      continue;
    }
    // A leading number is an index if a colon follows, otherwise the width: %1:s picks argument 1,
    // %4s pads to 4. After such a width no '-' is accepted, so %4-s raises.
    std::size_t first = 0;
    bool hasFirst = number(first);
    if (hasFirst && i < n && fmt[i] == ':') {
      next = first;
      hasFirst = false;
      ++i;
    }
    bool left = false;
    if (!hasFirst && i < n && fmt[i] == '-') {
      left = true;
      ++i;
    }
    std::size_t width = first;
    if (!hasFirst) number(width);
    std::size_t precision = 0;
    bool hasPrecision = false;
    if (i < n && fmt[i] == '.') {
      ++i;
      hasPrecision = number(precision);
      if (!hasPrecision) FormatError(fmt);
    }
    if (i >= n || (fmt[i] != 's' && fmt[i] != 'S')) FormatError(fmt);
    ++i;
    if (next >= args.size()) FormatError(fmt);
    std::string_view arg = args[next++];
    // Cut before padding: %5.2s with xyz gives three spaces and xy.
    if (hasPrecision && arg.size() > precision) arg = arg.substr(0, precision);
    const std::size_t pad = width > arg.size() ? width - arg.size() : 0;
    if (!left) sink.Pad(pad);
    sink.Put(arg);
    if (left) sink.Pad(pad);
  }
}

}  // namespace

std::string Format(std::string_view fmt, std::span<const std::string> args) {
  std::string out;
  TSink sink(&out);
  FormatTo(sink, fmt, args);
  return out;
}

std::string Format(std::string_view fmt, std::initializer_list<std::string> args) {
  return Format(fmt, std::span<const std::string>(args.begin(), args.size()));
}

std::size_t FormatBuf(char* buffer, std::size_t capacity, std::string_view fmt, std::span<const std::string> args) {
  // With no buffer the format is still parsed and checked, and the answer is 0.
  if (buffer == nullptr) capacity = 0;
  TSink sink(buffer, capacity);
  FormatTo(sink, fmt, args);
  return sink.Count();
}
