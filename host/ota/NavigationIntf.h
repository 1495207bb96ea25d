#pragma once
// Navigation providers: what a package knows about where things of a source
// file are declared and implemented, asked by the host for a position in a
// file's text. `wexhost jump` and the language server's navigation requests
// ask the same providers.
//
// A package registers its provider while it registers:
//
//   class TMyNavigation : public TINavigationProvider {
//     bool Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line,
//                 int column, TSourceLocation& found, std::string& message) override { ... }
//   };
//   RegisterNavigationProvider(new TMyNavigation);

#include <functional>
#include <string>
#include <string_view>

#include "ota/Interface.h"

/// What a position leads to.
enum TNavigationTarget : int {
  ntCounterpart,     ///< the other half: the body of a declaration, the declaration of a body
  ntDeclaration,     ///< where the thing at the position is declared
  ntImplementation,  ///< where it is implemented (a routine's body)
};

/// A place in a source file; line and column from 0 (the column in bytes).
struct TSourceLocation {
  std::string File;
  int Line = 0;
  int Column = 0;
};

class TINavigationProvider : public TInterface {
 public:
  TINavigationProvider() : TInterface("TINavigationProvider") {}
  /// Finds `target` for the position (`line`, `column`, from 0) of `text`,
  /// the whole text of the file named `file` (CR LF or LF line ends). Answers
  /// true with `found` filled, or false: with `message` saying why when the
  /// provider knows the file's language (nothing there), empty when it does
  /// not (another provider may). Called by the host only; may raise, which
  /// counts as false with the exception's message.
  virtual bool Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line, int column,
                      TSourceLocation& found, std::string& message) = 0;
};

/// Hands `provider`'s reference to the running host, which keeps it until the
/// registering package unloads or the host stops. Without a host `provider`
/// is released and false answered.
bool RegisterNavigationProvider(TINavigationProvider* provider);

/// Host side: installs (or with nullptr clears) what RegisterNavigationProvider
/// calls. The registrar takes over the provider's reference.
void SetNavigationProviderRegistrar(std::function<bool(TINavigationProvider*)> registrar);
