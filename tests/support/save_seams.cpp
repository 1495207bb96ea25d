/*
 * Keeps one process-wide set of hooks and answers the save code from it; an unset hook does
 * nothing, or yields 0 for an attribute.
 */
#include "save_seams.h"

TSaveSeamSettings& TSaveSeams::Get() {
  static TSaveSeamSettings settings;
  return settings;
}

namespace save_seams {

void At(TSaveStep step, const std::string& file) {
  if (TSaveSeams::Get().At) TSaveSeams::Get().At(step, file);
}

int LockWaitMilliseconds() { return TSaveSeams::Get().LockWaitMilliseconds; }

int RefuseAttribute(const std::string& name) {
  return TSaveSeams::Get().RefuseAttribute ? TSaveSeams::Get().RefuseAttribute(name) : 0;
}

}  // namespace save_seams
