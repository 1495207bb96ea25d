#include "vcl/Registry.h"

TRegIniFile::TRegIniFile(const std::string& keyPath) : keyPath_(keyPath) {}
TRegIniFile::~TRegIniFile() = default;
std::string TRegIniFile::ReadString(const std::string&, const std::string&, const std::string& def) { return def; }
void TRegIniFile::WriteString(const std::string&, const std::string&, const std::string&) {}
void SetRegistryFile(std::string) {}
std::string RegistryFile() { return {}; }
void SetRegistryBeforeRenameHook(void (*)(const std::string&)) {}
