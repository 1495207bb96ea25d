#include "save/AtomicSave.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "save/KeptAttributes.h"
#include "save/SaveError.h"
#include "save/SaveSeams.h"

namespace {

// Blocks SIGINT, SIGTERM, SIGHUP and SIGQUIT while it lives, so that between
// naming the new file and renaming it only SIGKILL can stop the process.
class TSignalsHeld {
 public:
  TSignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set, s);
    ::pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~TSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
  TSignalsHeld(const TSignalsHeld&) = delete;
  TSignalsHeld& operator=(const TSignalsHeld&) = delete;

 private:
  sigset_t old_;
};

void WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw ESaveError(errno);
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

TReplaced TReplaced::Of(const struct stat& st, bool evenLosingAttributes) {
  return {true, static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid, evenLosingAttributes};
}

TReplaced TReplaced::New(mode_t mode) {
  TReplaced like;
  like.Mode = mode;
  return like;
}

TAtomicSave::TAtomicSave(const std::string& path, TTempNaming naming) : path_(path), naming_(std::move(naming)) {
  const std::size_t slash = path.rfind('/');
  folderName_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  folder_.Reset(::open(folderName_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder_.Get() < 0) throw ESaveError(errno);
}

TAtomicSave::~TAtomicSave() {
  if (named_) ::unlinkat(folder_.Get(), temp_.c_str(), 0);
}

std::string TAtomicSave::TempName() const {
  return naming_.Prefix + std::to_string(::getpid()) + naming_.Tail;
}

// A new file under its temporary name from the start, where the file system
// cannot make one without a name.
void TAtomicSave::CreateNamed() {
  if (naming_.Unique) {
    std::string pattern = folderName_ + "/" + TempName() + "-XXXXXX";
    file_.Reset(::mkostemp(pattern.data(), O_CLOEXEC));
    if (file_.Get() < 0) throw ESaveError(errno);
    temp_ = pattern.substr(folderName_.size() + 1);
  } else {
    temp_ = TempName();
    ::unlinkat(folder_.Get(), temp_.c_str(), 0);   // a stale one of an earlier process with this pid
    file_.Reset(::openat(folder_.Get(), temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (file_.Get() < 0) throw ESaveError(errno);
  }
  named_ = true;
}

// The owner first (a change of owner clears the set-id bits), then the
// attributes (an access control list sets the group bits to its mask), then
// exactly the mode, then the bytes, flushed.
void TAtomicSave::Fill() {
  const int fd = file_.Get();
  if (like_.Exists) {
    // Only a privileged user may give a file away; others keep at least its
    // group, where it is one of theirs. Another group with the old group's
    // bits would gain what it never had.
    if (::fchown(fd, like_.Owner, like_.Group) != 0 && ::fchown(fd, static_cast<uid_t>(-1), like_.Group) != 0) {
      const int error = errno;
      struct stat now {};
      if ((like_.Mode & 070) != 0 && !like_.EvenLosingAttributes && (::fstat(fd, &now) != 0 || now.st_gid != like_.Group))
        throw ESaveError("its group cannot be kept: " + std::string(std::strerror(error)), error);
    }
    KeepAttributes(path_, fd, like_.EvenLosingAttributes);
  }
  if (::fchmod(fd, like_.Mode) != 0) throw ESaveError(errno);
  WriteAll(fd, bytes_);
  if (::fsync(fd) != 0) throw ESaveError(errno);
}

void TAtomicSave::Write(std::string_view bytes, const TReplaced& like) {
  bytes_ = bytes;
  like_ = like;
  // Readable by its writer only until it is complete.
#ifdef O_TMPFILE
  file_.Reset(::openat(folder_.Get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, like.Mode & 0700));
#endif
  if (file_.Get() < 0) CreateNamed();
  Fill();
}

// Gives the file without a name its temporary name; where that cannot be
// done (no /proc), the bytes go again to a file named from the start.
void TAtomicSave::Name() {
  if (named_) return;
  const std::string self = "/proc/self/fd/" + std::to_string(file_.Get());
  for (int attempt = 0; !named_; ++attempt) {
    std::string candidate = TempName();
    if (naming_.Unique)
      candidate += "-" + std::to_string((static_cast<unsigned>(::random()) ^ static_cast<unsigned>(attempt)) % 1000000);
    else
      ::unlinkat(folder_.Get(), candidate.c_str(), 0);   // a stale one of an earlier process with this pid
    if (::linkat(AT_FDCWD, self.c_str(), folder_.Get(), candidate.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        ::linkat(file_.Get(), "", folder_.Get(), candidate.c_str(), AT_EMPTY_PATH) == 0) {
      temp_ = candidate;
      named_ = true;
    } else if (errno != EEXIST || !naming_.Unique || attempt > 100) {
      CreateNamed();
      Fill();
    }
  }
}

void TAtomicSave::Replace() {
  {
    // From the name to the rename only SIGKILL can stop the process.
    TSignalsHeld held;
    Name();
    if (save_seams::At) save_seams::At(TSaveStep::BeforeRename, folderName_ + "/" + temp_);
    if (::renameat(folder_.Get(), temp_.c_str(), folder_.Get(), name_.c_str()) != 0) throw ESaveError(errno);
    named_ = false;
  }
  // Make the rename itself durable; a folder that cannot be flushed is no error.
  ::fsync(folder_.Get());
}

void RemoveLeftovers(int folder, const TTempNaming& naming) {
  const int dupFd = ::dup(folder);
  if (dupFd < 0) return;
  DIR* dir = ::fdopendir(dupFd);
  if (!dir) {
    ::close(dupFd);
    return;
  }
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name.substr(0, naming.Prefix.size()) != naming.Prefix) continue;
    const std::string_view rest = name.substr(naming.Prefix.size());
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0 || digits == std::string_view::npos || digits > 9) continue;
    const std::string_view after = rest.substr(digits);
    const bool fits = naming.Unique ? after.size() > naming.Tail.size() && after.substr(0, naming.Tail.size()) == naming.Tail &&
                                          after[naming.Tail.size()] == '-'
                                    : after == naming.Tail;
    if (!fits) continue;
    const long pid = std::strtol(std::string(rest.substr(0, digits)).c_str(), nullptr, 10);
    if (pid <= 0) continue;
    const bool own = !naming.Unique && pid == ::getpid();
    if (own || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)) ::unlinkat(folder, entry->d_name, 0);
  }
  ::closedir(dir);
}
