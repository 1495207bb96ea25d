/*
 * Holds the process-wide links from packages to the host: the services pointer and three
 * replaceable callbacks, for experts, notices and click handlers. Each callback starts empty and
 * is set through its own setter, which has to run before packages call. Until then an expert is
 * released and refused, while notices and click reports are dropped.
 */
#include "ota/ToolServices.h"

TIToolServices* ToolServices = nullptr;

namespace {
std::function<bool(TIExpert*)>& Registrar() {
  static std::function<bool(TIExpert*)> registrar;
  return registrar;
}
}  // namespace

bool RegisterLibraryExpert(TIExpert* expert) {
  if (!expert) return false;
  if (!Registrar()) {
    TInterface::Free(expert);
    return false;
  }
  // The registrar takes over the reference, whatever it answers.
  return Registrar()(expert);
}

void SetExpertRegistrar(std::function<bool(TIExpert*)> registrar) { Registrar() = std::move(registrar); }

namespace {
std::function<void(const std::string&)>& NoticeSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void ShowNotice(const std::string& message) {
  if (NoticeSink()) NoticeSink()(message);
}

void SetNoticeSink(std::function<void(const std::string&)> sink) { NoticeSink() = std::move(sink); }

namespace {
std::function<void(TIMenuItemIntf*, bool)>& ClickHandlerSink() {
  static std::function<void(TIMenuItemIntf*, bool)> sink;
  return sink;
}
}  // namespace

void ReportClickHandler(TIMenuItemIntf* item, bool hasHandler) {
  // A null item is dropped here, so the sink can count on having one.
  if (item && ClickHandlerSink()) ClickHandlerSink()(item, hasHandler);
}

void SetClickHandlerSink(std::function<void(TIMenuItemIntf*, bool)> sink) { ClickHandlerSink() = std::move(sink); }
