#pragma once
// Icons. An icon holds image data (stored in forms as binary) and, on demand,
// a handle. Handles are accounted so that tests can see one freed twice or
// never freed.

#include <string>

#include "vcl/Object.h"
#include "vcl/Types.h"

class TIcon : public TPersistent {
  WEX_CLASS(TIcon, TPersistent)

  /// Created empty, without a handle.
  TIcon();
  /// Frees the handle the icon still owns.
  ~TIcon() override;
  TIcon(const TIcon&) = delete;
  TIcon& operator=(const TIcon&) = delete;

  /// Copies the image data of another TIcon (nullptr-safe through the
  /// reference); the icon's own handle is freed, a new one is made on demand.
  /// Other sources raise EConvertError.
  void Assign(const TPersistent& source) override;

  bool Empty() const { return data_.empty(); }
  const std::string& Data() const { return data_; }
  /// Replaces the image data (frees the owned handle).
  void SetData(std::string bytes);

  /// The icon's handle, made on demand (also for an empty icon); the icon owns it.
  HICON GetHandle();
  /// Gives the handle up: answers it (0 if none); the icon no longer owns it
  /// and the receiver frees it with DestroyIcon.
  HICON ReleaseHandle();
  bool HandleAllocated() const { return handle_ != 0; }

 private:
  void FreeHandle();
  std::string data_;
  HICON handle_ = 0;
};

/// Frees a handle nobody owns any more. False, and counted as an error, for
/// 0, an unknown or an already freed handle.
bool DestroyIcon(HICON handle);
/// Handles made and not yet freed.
int LiveIconHandles();
/// Failed DestroyIcon calls so far (double frees, unknown handles).
int IconHandleErrors();
