#include "wexhost/RunCommand.h"

#include <ostream>

#include "wexhost/Errors.h"
#include "wexhost/UnifiedDiff.h"

int RunCommand(THostSession& session, const TRunRequest& request, std::ostream& out) {
  const std::string file = session.Open(request.File);
  session.SetCursor(request.Line, request.Column);
  if (session.Click(request.Item).Raised) return exRaised;
  switch (request.Output) {
    case TRunRequest::Save:
      session.Save(file);
      break;
    case TRunRequest::Stdout:
      out << session.SavedText(file);
      break;
    case TRunRequest::Diff:
      out << UnifiedDiff(session.DiskText(file), session.SavedText(file), request.File, request.File);
      break;
  }
  return exRan;
}
