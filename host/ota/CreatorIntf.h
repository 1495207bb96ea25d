#pragma once
// Creators: objects that packages hand to TIToolServices::ModuleCreate and
// ProjectCreate, which the host asks back while it creates. The host never
// keeps a creator after the call returns.

#include <string>

#include "ota/EditIntf.h"
#include "ota/Interface.h"

class TIModuleCreator : public TInterface {
 public:
  TIModuleCreator() : TInterface("TIModuleCreator") {}
  virtual bool Existing() = 0;
  virtual std::string GetAncestorName() = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetFileSystem() = 0;
  virtual std::string GetFormName() = 0;
  virtual std::string NewModuleSource(const std::string& unitIdent, const std::string& formIdent,
                                      const std::string& ancestorIdent) = 0;
  /// The creator consumes (releases) the reference it is handed.
  virtual void FormCreated(TIFormInterface* form) = 0;
};

class TIProjectCreator : public TInterface {
 public:
  TIProjectCreator() : TInterface("TIProjectCreator") {}
  virtual bool Existing() = 0;
  virtual std::string GetFileName() = 0;
  virtual std::string GetFileSystem() = 0;
  virtual std::string NewProjectSource(const std::string& projectName) = 0;
  virtual void NewDefaultModule() = 0;
  /// The creator consumes (releases) the reference it is handed.
  virtual void NewProjectResource(TIModuleInterface* module) = 0;
};
