#include "wexhost/RunCommand.h"

#include <ostream>

#include "wexhost/Errors.h"
#include "wexhost/UnifiedDiff.h"

// Open, cursor, click, save: one host call each.
int RunCommand(THostSession& session, const TRunRequest& request, std::ostream& out) {
  TIdeHost& host = session.Host();
  const std::string file = host.OpenFile(request.File);
  host.PlaceCursor(file, request.Line, request.Column);
  if (session.Click(request.Item).Raised) return exRaised;
  std::string scratch;
  switch (request.Output) {
    case TRunRequest::Save:
      host.SaveFile(file);
      break;
    case TRunRequest::Stdout: {
      const std::string_view bytes = host.SavedBytes(file, scratch);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      break;
    }
    case TRunRequest::Diff:
      // An unmodified buffer is the file: no diff, and no second read.
      if (host.Modified(file)) out << UnifiedDiff(host.FileBytes(file), host.SavedBytes(file, scratch), request.File, request.File);
      break;
  }
  return exRan;
}
