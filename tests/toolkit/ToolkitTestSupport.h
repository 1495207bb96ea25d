#pragma once
// Helpers of the toolkit's tests: a settings store in a temporary file, stored
// forms registered as resources of a test package, and a count of the
// store's writes.

#include <map>
#include <string>

/// Points the settings store at a fresh temporary file for its lifetime and
/// counts (or fails) the store's writes.
class TTempRegistry {
 public:
  TTempRegistry();
  ~TTempRegistry();
  TTempRegistry(const TTempRegistry&) = delete;
  TTempRegistry& operator=(const TTempRegistry&) = delete;

  const std::string& Path() const { return path_; }
  /// The stored default author ("" when none).
  std::string DefaultAuthor() const;
  void SetDefaultAuthor(const std::string& author);
  /// WriteString calls on the store since construction (or the last
  /// ResetWrites), also those of a value already stored.
  static int Writes();
  static void ResetWrites();
  /// While true, every WriteString raises ERegistryException and changes nothing.
  static void SetFailWrites(bool fail);

 private:
  std::string dir_;
  std::string path_;
};

/// Registers `text` as the stored form resource `resourceName` (a class name
/// in capitals) of the package "ToolkitTests", beside the forms registered so far.
void RegisterTestForm(const std::string& resourceName, const std::string& text);
/// Takes every test form away again.
void ClearTestForms();

/// Lines joined with CR LF: a stored form written inline.
std::string FormText(std::initializer_list<const char*> lines);
