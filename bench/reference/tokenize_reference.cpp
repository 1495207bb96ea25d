// The baseline of the ClassTools runs: a process that reads a unit into
// storage sized once and tokenizes it once with the reader's tokenizer
// (pascal::Tokenize), the least a command that reads the unit's code does.
// It prints the number of tokens. Usage: bench_ref_tokenize FILE

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "pascal/ReadError.h"
#include "pascal/Tokens.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const int fd = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) return 2;
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  for (std::size_t got = 0; got < text.size();) {
    const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
    if (n <= 0) return 2;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  try {
    std::printf("%zu\n", pascal::Tokenize(text).size());
  } catch (const pascal::ReadError&) {
    return 1;
  }
  return 0;
}
