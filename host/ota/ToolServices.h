#pragma once
// The IDE's services, present only while a host runs.

#include <functional>
#include <string>

#include "ota/CreatorIntf.h"
#include "ota/EditIntf.h"
#include "ota/ExptIntf.h"
#include "ota/Interface.h"
#include "ota/MenuIntf.h"
#include "ota/Types.h"

class TIToolServices : public TInterface {
 public:
  TIToolServices() : TInterface("TIToolServices") {}
  /// The file name of the current module, with its directory; "" when none.
  virtual std::string GetCurrentFile() = 0;
  /// The module of an open file (exact name), or none.
  virtual TIModuleInterface* GetModuleInterface(const std::string& fileName) = 0;
  virtual TIMainMenuIntf* GetMainMenu() = 0;
  /// Creates a module, asking `creator` (borrowed) for its particulars; answers it or none.
  virtual TIModuleInterface* ModuleCreate(TIModuleCreator* creator, TCreateModuleFlags flags) = 0;
  /// Creates a project, asking `creator` (borrowed; may be nullptr) for its
  /// particulars; without a creator, a project of the kind the flags name.
  virtual TIModuleInterface* ProjectCreate(TIProjectCreator* creator, TCreateProjectFlags flags) = 0;
  /// Opens a file into a module and makes it current; false when it cannot be read.
  virtual bool OpenFile(const std::string& fileName) = 0;
  /// The module of `fileName` (made absolute like OpenFile's), read from disk
  /// into a new module when none of that name is open; the current module
  /// stays current. For a command that also edits a second file (an include
  /// file beside the unit): it writes through this module's editor as through
  /// the current one's, and the host keeps, saves and undoes that file's
  /// change with the current file's. Answers a new reference, or none when the
  /// file cannot be read.
  virtual TIModuleInterface* OpenModule(const std::string& fileName) = 0;
  virtual bool CloseFile(const std::string& fileName) = 0;
};

/// The running host's services; nullptr unless a host runs. Borrowed.
extern TIToolServices* ToolServices;

/// Hands the expert's reference to the running host, which queries it and
/// releases it when it shuts down. Without a host, releases it and answers false.
bool RegisterLibraryExpert(TIExpert* expert);

/// Host side: installs (or with nullptr clears) what RegisterLibraryExpert calls.
void SetExpertRegistrar(std::function<bool(TIExpert*)> registrar);

/// Tells the user something that is neither a result nor an error, such as
/// why a command changed nothing ("TStack is complete: every method has a
/// body"). The running host shows it as it sees fit; without one, nothing
/// happens.
void ShowNotice(const std::string& message);

/// Host side: installs (or with nullptr clears) what ShowNotice calls.
void SetNoticeSink(std::function<void(const std::string&)> sink);

/// Tells the host whether a click on `item` has a handler to run (when the
/// item is inserted, and at each click, as handlers may come later), so that
/// it can say so of an item that does nothing; without a host, nothing happens.
void ReportClickHandler(TIMenuItemIntf* item, bool hasHandler);

/// Host side: installs (or with nullptr clears) what ReportClickHandler calls.
void SetClickHandlerSink(std::function<void(TIMenuItemIntf*, bool)> sink);
