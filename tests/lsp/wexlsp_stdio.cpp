// wexlsp_stdio: the language server on standard input and output, for tests
// that need a program (a real editor client) before `wexhost lsp` exists.
//
//   wexlsp_stdio [--package PATH]... [--registry FILE]
//
// Without --package it loads the default packages of the build's lib folder
// (../lib beside this program).

#include <filesystem>
#include <iostream>
#include <string>

#include "ide/IdeHost.h"
#include "lsp/LanguageServer.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  LanguageServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--package" || arg == "--registry") && i + 1 < argc) {
      (arg == "--package" ? options.Packages.emplace_back() : options.RegistryFile) = argv[++i];
    } else {
      std::cerr << "usage: wexlsp_stdio [--package PATH]... [--registry FILE]\n";
      return 2;
    }
  }
  if (options.Packages.empty()) {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    options.Packages = TIdeHost::FindDefaultPackages((self.parent_path().parent_path() / "lib").string());
  }
  return RunLanguageServerOnDescriptor(0, std::cout, options);
}
