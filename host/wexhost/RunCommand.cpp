#include "wexhost/RunCommand.h"

#include <ostream>

#include "wexhost/ChangedFiles.h"
#include "wexhost/EditSummary.h"
#include "wexhost/Errors.h"
#include "wexhost/InputText.h"
#include "wexhost/UnifiedDiff.h"

namespace {

// A changed file with its name as the output shows it.
struct TChangedFile {
  std::string File;    // full name
  std::string Shown;
};

// What the command did to the file's lines; "" when its bytes are the file's.
std::string SummaryOf(TIdeHost& host, const std::string& file) {
  if (!host.Modified(file)) return {};
  std::string scratch;
  return EditSummary(host.FileBytes(file), host.SavedBytes(file, scratch));
}

// Saves the file and every other file the command changed, and says in one
// line each what the command did: the lines it changed, or (for the unit)
// that it left the text as it was.
void SaveAndSay(TIdeHost& host, const std::vector<TChangedFile>& files, const std::string& caption,
                std::ostream& out) {
  std::vector<std::string> summaries, names, shown;
  for (const TChangedFile& f : files) {
    summaries.push_back(SummaryOf(host, f.File));
    names.push_back(f.File);
    shown.push_back(f.Shown);
  }
  if (files.size() == 1)
    host.SaveFile(names.front());
  else
    SaveTogether(host, names, shown);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A second file whose bytes came back to the file's was not changed.
    if (i > 0 && summaries[i].empty()) continue;
    out << EscapeControls(shown[i] + ": " + PlainCaption(caption) + " " +
                          (summaries[i].empty() ? "changed nothing; the file is left as it was" : summaries[i]))
        << '\n';
  }
}

}  // namespace

// Open, cursor, click, save: one host call each.
int RunCommand(THostSession& session, const TRunRequest& request, std::ostream& out, std::ostream& err) {
  TIdeHost& host = session.Host();
  const std::string file = host.OpenFile(request.File);
  host.PlaceCursor(file, request.Line, request.Column);
  const TClickResult click = session.Click(request.Item);
  if (click.Raised) return exRaised;
  std::vector<TChangedFile> files{{file, request.File}};
  for (const std::string& other : OtherChangedFiles(host, click, file))
    files.push_back({other, ShownBeside(request.File, file, other)});
  std::string scratch;
  switch (request.Output) {
    case TRunRequest::Save:
      SaveAndSay(host, files, click.Caption, out);
      break;
    case TRunRequest::Stdout: {
      const std::string_view bytes = host.SavedBytes(file, scratch);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      for (std::size_t i = 1; i < files.size(); ++i)
        err << EscapeControls("wexhost: the command also changes " + files[i].Shown + "; not saved with --stdout")
            << '\n';
      break;
    }
    case TRunRequest::Diff:
      // An unmodified buffer is the file: no diff, and no second read.
      for (const TChangedFile& f : files)
        if (host.Modified(f.File))
          out << UnifiedDiff(host.FileBytes(f.File), host.SavedBytes(f.File, scratch), f.Shown, f.Shown);
      break;
  }
  return exRan;
}
