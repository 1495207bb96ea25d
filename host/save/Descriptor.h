#pragma once
// A file descriptor closed once, on every way out.

class TDescriptor {
 public:
  explicit TDescriptor(int fd = -1) : fd_(fd) {}
  ~TDescriptor() { Close(); }
  TDescriptor(const TDescriptor&) = delete;
  TDescriptor& operator=(const TDescriptor&) = delete;

  int Get() const { return fd_; }
  /// Takes `fd` in place of the one it holds (which is closed).
  void Reset(int fd);
  /// Gives the descriptor up without closing it.
  int Release();
  /// Closes now; answers errno of the close, or 0.
  int Close();

 private:
  int fd_;
};
