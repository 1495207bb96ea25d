#include "lsp/LanguageServer.h"

#include <iostream>
#include <memory>

#include "lsp/LspSession.h"
#include "vcl/Forms.h"
#include "vcl/Registry.h"

namespace {

/// For the session's length: std::cout writes to the log, the application's
/// exception reports go to the log, and the settings store is the one asked
/// for. Everything comes back as it was on the way out.
class TSessionScope {
 public:
  TSessionScope(std::ostream& log, const std::string& registryFile)
      : savedCout_(std::cout.rdbuf(log.rdbuf())),
        registrySet_(!registryFile.empty()),
        savedRegistry_(registrySet_ ? RegistryFile() : std::string()),
        savedHandler_(Application->OnException) {
    if (registrySet_) SetRegistryFile(registryFile);
    Application->OnException = [&log](TObject*, const std::string& message) { log << "wexlsp: " << message << '\n'; };
  }
  ~TSessionScope() {
    Application->OnException = savedHandler_;
    if (registrySet_) SetRegistryFile(savedRegistry_);
    std::cout.rdbuf(savedCout_);
  }
  TSessionScope(const TSessionScope&) = delete;
  TSessionScope& operator=(const TSessionScope&) = delete;

 private:
  std::streambuf* savedCout_;
  bool registrySet_;
  std::string savedRegistry_;
  std::function<void(TObject*, const std::string&)> savedHandler_;
};

}  // namespace

int RunLanguageServer(std::istream& in, std::ostream& out, const LanguageServerOptions& options) {
  std::ostream& log = options.Log ? *options.Log : std::cerr;
  // The protocol keeps its own stream on out's buffer, so that redirecting
  // std::cout (which may be `out`) leaves the protocol alone.
  std::ostream protocol(out.rdbuf());
  TSessionScope scope(log, options.RegistryFile);
  const std::vector<std::string> packages = options.Packages;
  TLspSession session(in, protocol, log, [packages] { return std::make_unique<TEditorCommandServer>(packages); });
  return session.Serve();
}
