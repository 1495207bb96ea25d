#pragma once
// The expert interface that packages implement and hand to the host with
// RegisterLibraryExpert (ota/ToolServices.h).

#include <string>

#include "ota/Interface.h"
#include "ota/Types.h"

class TIExpert : public TInterface {
 public:
  TIExpert() : TInterface("TIExpert") {}
  virtual std::string GetName() = 0;
  virtual std::string GetAuthor() = 0;
  virtual std::string GetComment() = 0;
  virtual std::string GetPage() = 0;
  /// A handle that the caller owns from then on (0 for none); the host frees it with DestroyIcon.
  virtual HICON GetGlyph() = 0;
  virtual TExpertStyle GetStyle() = 0;
  virtual TExpertState GetState() = 0;
  virtual std::string GetIDString() = 0;
  virtual std::string GetMenuText() = 0;
  virtual void Execute() = 0;
};
