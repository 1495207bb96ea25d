#pragma once
// Exceptions and text helpers of the component library.
//
// Texts are 8-bit strings (std::string). Character positions count from 1 and
// 0 means "not found", as the Object Pascal runtime counts them.

#include <exception>
#include <string>
#include <string_view>

/// The general error: carries a message that the host shows to the user.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

/// Declares an exception class derived from `Base` with the same constructor.
#define WEX_DECLARE_EXCEPTION(Name, Base) \
  class Name : public Base {              \
   public:                                \
    using Base::Base;                     \
  }

WEX_DECLARE_EXCEPTION(EConvertError, Exception);     // format and conversion errors
WEX_DECLARE_EXCEPTION(EStringListError, Exception);  // line list index errors
WEX_DECLARE_EXCEPTION(EResNotFound, Exception);      // a resource that is not there
WEX_DECLARE_EXCEPTION(EReadError, Exception);        // a stored form that cannot be read
WEX_DECLARE_EXCEPTION(EComponentError, Exception);   // a rejected component name
WEX_DECLARE_EXCEPTION(ERegistryException, Exception);  // the settings store

/// Removes every character of code 32 or less from both ends.
/// Example: Trim("\t  a b \r") -> "a b"
std::string Trim(std::string_view s);

/// Up to `count` characters from 1-based position `index`. A position below 1
/// counts as 1; past the end, or a count of 0 or less, gives "".
/// Example: Copy("abcdef", 3, 2) -> "cd"
std::string Copy(std::string_view s, int index, int count);

/// Deletes up to `count` characters from 1-based `index`. A position below 1
/// or past the end deletes nothing; a count beyond the end stops at the end.
void Delete(std::string& s, int index, int count);

/// Inserts `text` in front of the character at 1-based `index`; below 1
/// inserts at the front, past the end appends.
void Insert(std::string_view text, std::string& s, int index);

/// 1-based position of the first `find` in `in`, 0 when absent or when either is empty.
int Pos(std::string_view find, std::string_view in);

/// The name part of a path: what follows the last '\\', '/' or drive ':'.
/// Example: ExtractFileName("C:\\dir\\Demo.dpr") -> "Demo.dpr"
std::string ExtractFileName(std::string_view path);

/// Removes the extension, from the last '.'; a name without a dot stays whole.
/// Example: RemoveFileExt("Demo.dpr") -> "Demo"
std::string RemoveFileExt(std::string_view name);
