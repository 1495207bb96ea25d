#include "wexhost/RunCommand.h"

#include <ostream>

#include "wexhost/EditSummary.h"
#include "wexhost/Errors.h"
#include "wexhost/InputText.h"
#include "wexhost/UnifiedDiff.h"

namespace {

// Saves the file when the command changed it, and says in one line what the
// command did: the lines it changed, or that it left the text as it was.
void SaveAndSay(TIdeHost& host, const std::string& file, const TRunRequest& request, const std::string& caption,
                std::ostream& out) {
  std::string summary;
  if (host.Modified(file)) {
    std::string scratch;
    summary = EditSummary(host.FileBytes(file), host.SavedBytes(file, scratch));
  }
  host.SaveFile(file);
  out << EscapeControls(request.File + ": " + PlainCaption(caption) + " " +
                        (summary.empty() ? "changed nothing; the file is left as it was" : summary))
      << '\n';
}

}  // namespace

// Open, cursor, click, save: one host call each.
int RunCommand(THostSession& session, const TRunRequest& request, std::ostream& out) {
  TIdeHost& host = session.Host();
  const std::string file = host.OpenFile(request.File);
  host.PlaceCursor(file, request.Line, request.Column);
  const TClickResult click = session.Click(request.Item);
  if (click.Raised) return exRaised;
  std::string scratch;
  switch (request.Output) {
    case TRunRequest::Save:
      SaveAndSay(host, file, request, click.Caption, out);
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
