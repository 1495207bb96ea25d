// A library planted in a program's working folder under the name of one it
// needs. Loaded, its constructor leaves a mark at $WEX_PLANTED_MARK.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

__attribute__((constructor)) static void LeaveMark(void) {
  const char* mark = std::getenv("WEX_PLANTED_MARK");
  if (mark == nullptr) return;
  int fd = open(mark, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) close(fd);
}
