#include "vcl/Resources.h"

#include "vcl/SysUtils.h"

void RegisterResources(const std::string&, const std::string&, const TResourceEntry*, std::size_t) {}
void UnregisterResources(const std::string&) {}
std::optional<std::string_view> FindResource(std::string_view) { return std::nullopt; }
std::string LoadResString(const std::string&, int) { throw EResNotFound("not yet"); }
