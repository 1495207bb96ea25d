/*
 * Runs a data module's creation and destruction events and gives exceptions from them one place to
 * be reported. AfterConstruction loads the stored form before OnCreate runs, so the handler finds
 * the module filled in; both events pass what they throw to the application object's
 * HandleException.
 */
#include "vcl/Forms.h"

#include <exception>
#include <iostream>

#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/Streaming.h"
#include "vcl/SysUtils.h"

WEX_DEFINE_CLASS(TDataModule, TComponent) {
  cls.Property("OnCreate", &TDataModule::OnCreate, &TDataModule::OnCreate);
  cls.Property("OnDestroy", &TDataModule::OnDestroy, &TDataModule::OnDestroy);
}

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

// By now the derived parts are destroyed, so the call reaches TDataModule's own DoDestroy, not an
// override.
TDataModule::~TDataModule() { DoDestroy(); }

void TDataModule::AfterConstruction() {
  // A plain TDataModule skips loading, as does a module in the designer; DoCreate still runs for
  // both.
  if (ClassType() != TDataModule::StaticClass() && !ComponentState().Contains(csDesigning)) {
    if (!InitInheritedComponent(this, TDataModule::StaticClass()))
      throw EResNotFound(Format(SResNotFound, {ClassName()}));
  }
  DoCreate();
}

void TDataModule::DoCreate() {
  if (!OnCreate) return;
  try {
    OnCreate(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

void TDataModule::DoDestroy() {
  if (!OnDestroy) return;
  try {
    OnDestroy(this);
  } catch (...) {
    Application->HandleException(this);
  }
}

WEX_DEFINE_CLASS(TApplication, TComponent) {}

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

void TApplication::HandleException(TObject* sender) {
  const std::exception_ptr current = std::current_exception();
  if (!current) return;
  std::string message;
  try {
    // Rethrown only to learn its type, since an exception_ptr gives no direct access to the
    // message.
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown exception";
  }
  if (OnException) {
    try {
      OnException(sender, message);
      return;
    } catch (...) {
      // A failing handler must not turn one reported error into two unreported ones.
    }
  }
  std::cerr << message << '\n';
}

namespace {
TApplication& TheApplication() {
  static TApplication application(nullptr);
  return application;
}
}  // namespace

TApplication* Application = &TheApplication();
