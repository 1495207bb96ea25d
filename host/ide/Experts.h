#pragma once
// The registered experts. The registry holds the one reference that
// RegisterLibraryExpert handed over, and gives it back when the expert's
// package unloads or the host stops (newest first).

#include <memory>
#include <string>
#include <vector>

#include "ide/HostTypes.h"
#include "ide/MainMenu.h"
#include "ota/ExptIntf.h"

class TExpertRegistry {
 public:
  explicit TExpertRegistry(TMainMenu& menu) : menu_(menu) {}
  ~TExpertRegistry() { ReleaseAll(); }

  /// Takes over `expert`'s reference and asks it its name, author, comment,
  /// page, glyph (the handle is freed here), style, state, identifier and
  /// menu text. A standard expert gets an item under the Help menu that runs
  /// its Execute. An identifier already registered is refused: the expert is
  /// released and false answered. A query's exception goes on after the
  /// expert was released.
  bool Register(TIExpert* expert, const std::string& package);
  /// Releases the experts that `package` registered, newest first.
  void ReleasePackage(const std::string& package);
  void ReleaseAll();
  std::vector<TExpertInfo> List() const;

 private:
  struct TEntry {
    Ref<TIExpert> Expert;
    TExpertInfo Info;
    std::shared_ptr<TMenuNode> Item;
  };
  void ReleaseWhere(bool (*match)(const TEntry&, const std::string&), const std::string& package);

  TMainMenu& menu_;
  std::vector<std::unique_ptr<TEntry>> entries_;
  int itemNumber_ = 0;
};
