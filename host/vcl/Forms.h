#pragma once
// Data modules and the application object.

#include <functional>
#include <string>

#include "vcl/Component.h"
#include "vcl/Events.h"

/// A non-visual container of components, built in two phases: the C++
/// constructor is CreateNew (no stored form is read); AfterConstruction then
/// reads the stored forms of a derived class (outside the designer) and runs
/// OnCreate. Published: Name, Tag, OnCreate, OnDestroy.
class TDataModule : public TComponent {
  WEX_CLASS(TDataModule, TComponent)

  /// CreateNew: builds the module without reading a stored form.
  explicit TDataModule(TComponent* owner);
  /// Calls OnDestroy when assigned (an exception goes to Application->HandleException).
  ~TDataModule() override;

  /// For a class derived from TDataModule, outside the designer: reads its
  /// stored forms (InitInheritedComponent(this, TDataModule::StaticClass()));
  /// raises EResNotFound (SResNotFound with the class name) when it has none.
  /// Then DoCreate().
  void AfterConstruction() override;
  /// Calls OnCreate with this module as sender; an exception it raises goes to
  /// Application->HandleException(this) and does not stop the construction.
  virtual void DoCreate();
  /// Calls OnDestroy likewise.
  virtual void DoDestroy();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
};

/// The application: the host's place to show an exception to the user.
class TApplication : public TComponent {
  WEX_CLASS(TApplication, TComponent)

  explicit TApplication(TComponent* owner);

  /// Call inside a catch block: reports the exception being handled through
  /// OnException when assigned, else writes its message to stderr. Outside a
  /// catch block it does nothing. Never raises.
  void HandleException(TObject* sender);

  /// The host decides how the user sees it. `sender` may be nullptr.
  std::function<void(TObject* sender, const std::string& message)> OnException;
};

/// Always present.
extern TApplication* Application;
