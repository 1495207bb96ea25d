#pragma once
// The one error of a save's steps: the reason, and the errno behind it (0
// when the reason is not a system call's). Callers put it into their own
// message, naming the file as they show it.

#include <stdexcept>
#include <string>

class ESaveError : public std::runtime_error {
 public:
  /// The reason is strerror(error).
  explicit ESaveError(int error);
  ESaveError(const std::string& why, int error);
  ~ESaveError() override;
  int Error() const { return error_; }

 private:
  int error_;
};
