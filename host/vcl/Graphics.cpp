#include "vcl/Graphics.h"

#include <unordered_set>

#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

namespace {

// The handles made and not yet freed. A handle is a number that is never
// reused, so a second free of the same handle is always seen.
struct THandleTable {
  std::unordered_set<HICON> Live;
  HICON Next = 1;
  int Errors = 0;
};

THandleTable& Handles() {
  static THandleTable table;
  return table;
}

}  // namespace

bool DestroyIcon(HICON handle) {
  auto& table = Handles();
  if (table.Live.erase(handle) == 0) {
    ++table.Errors;
    return false;
  }
  return true;
}

int LiveIconHandles() { return static_cast<int>(Handles().Live.size()); }

int IconHandleErrors() { return Handles().Errors; }

WEX_DEFINE_CLASS(TIcon, TPersistent) {}

TIcon::TIcon() = default;

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
  if (handle_ != 0) DestroyIcon(handle_);
  handle_ = 0;
}

void TIcon::Assign(const TPersistent& source) {
  const auto* icon = dynamic_cast<const TIcon*>(&source);
  if (icon == nullptr) {
    TPersistent::Assign(source);
    return;
  }
  if (icon == this) return;
  SetData(icon->data_);
}

void TIcon::SetData(std::string bytes) {
  FreeHandle();
  data_ = std::move(bytes);
}

HICON TIcon::GetHandle() {
  if (handle_ == 0) {
    auto& table = Handles();
    handle_ = table.Next++;
    table.Live.insert(handle_);
  }
  return handle_;
}

HICON TIcon::ReleaseHandle() {
  const HICON h = handle_;
  handle_ = 0;
  return h;
}
