#pragma once
// The unit checks and outlines that packages declared (ota/UnitInsightIntf.h).
// As for editor commands, the registry holds the one reference each Register
// call handed over and gives it back when the declaring package unloads or
// the host stops, before the package's code goes away.

#include <memory>
#include <string>
#include <vector>

#include "ota/UnitInsightIntf.h"

class TUnitInsightRegistry {
 public:
  TUnitInsightRegistry() = default;
  ~TUnitInsightRegistry() { ReleaseAll(); }
  TUnitInsightRegistry(const TUnitInsightRegistry&) = delete;
  TUnitInsightRegistry& operator=(const TUnitInsightRegistry&) = delete;

  /// Take over the reference. An empty name, or one declared already, is
  /// refused: the object is released and false answered.
  bool RegisterCheck(const std::string& name, TIUnitCheck* check, const std::string& package);
  bool RegisterOutline(const std::string& name, TIUnitOutline* outline, const std::string& package);
  /// Releases what `package` declared, newest first.
  void ReleasePackage(const std::string& package);
  void ReleaseAll();

  /// See TIdeHost::UnitFindings.
  std::vector<TUnitFinding> Findings(const TStrings& lines) const;
  /// See TIdeHost::UnitOutline.
  std::vector<TUnitSymbol> Outline(const TStrings& lines) const;

 private:
  template <class T>
  struct TEntry {
    std::string Name;
    std::string Package;
    Ref<T> Object;
  };
  template <class T>
  using TEntries = std::vector<std::unique_ptr<TEntry<T>>>;

  template <class T>
  static bool Register(TEntries<T>& entries, const std::string& name, T* object, const std::string& package);
  template <class T>
  static void Release(TEntries<T>& entries, const std::string* package);

  TEntries<TIUnitCheck> checks_;       // in declaration order
  TEntries<TIUnitOutline> outlines_;
};
