#include "wexhost/JumpCommand.h"

#include <ostream>

#include "wexhost/ChangedFiles.h"
#include "wexhost/Errors.h"
#include "wexhost/InputText.h"

int JumpCommand(THostSession& session, const TJumpRequest& request, std::ostream& out, std::ostream& err) {
  TIdeHost& host = session.Host();
  const std::string file = host.OpenFile(request.File);
  host.PlaceCursor(file, request.Line, 1);  // refuses a line past the end as `run` does
  const TNavigationAnswer answer = host.Locate(ntCounterpart, file, host.BufferView(file), request.Line - 1, 0);
  if (!answer.Found) {
    err << "wexhost: " << EscapeControls(answer.Message) << '\n';
    return exRaised;
  }
  // A counterpart in another file (an include file beside the unit) is named as `run` names it.
  const std::string shown =
      answer.Location.File == file ? request.File : ShownBeside(request.File, file, answer.Location.File);
  out << shown << ':' << answer.Location.Line + 1 << ':' << answer.Location.Column + 1 << '\n';
  return exRan;
}
