/*
 * Takes the host from a routine to its declaration or its body. A request is filtered by file
 * extension, the unit is then read through the shared TUnitReads, the engine pairs the routine at
 * the line, and the target picks one side of the pair. Another kind of file gets false and no
 * message; a failed read or a missing side gets false with the reader's or the engine's message.
 */
#include "classtools/ClassToolsNavigation.h"

#include <string>

#include "classtools/UnitReads.h"
#include "classtools/engine/Counterpart.h"
#include "ota/NavigationIntf.h"
#include "pascal/ReadError.h"

namespace {

// Whether the file is one the reader takes: a unit, program, library or include file.
bool IsPascalFile(const std::string& file) {
  const std::size_t dot = file.rfind('.');
  // A slash after the last dot means the dot belongs to a directory: `/src.d/makefile` has no
  // extension.
  if (dot == std::string::npos || file.find('/', dot) != std::string::npos) return false;
  std::string ext = file.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return ext == "pas" || ext == "pp" || ext == "p" || ext == "lpr" || ext == "dpr" || ext == "inc";
}

class TClassToolsNavigation : public TINavigationProvider {
 public:
  explicit TClassToolsNavigation(TUnitReads& reads) : reads_(reads) {}

  bool Locate(TNavigationTarget target, const std::string& file, std::string_view text, int line, int,
              TSourceLocation& found, std::string& message) override {
    if (!IsPascalFile(file)) return false;
    classtools::TCounterparts pair;
    try {
      pair = classtools::FindCounterparts(reads_.Read(text, file), line);
    } catch (const pascal::ReadError& e) {
      message = std::string("Cannot read the unit: ") + e.what();
      return false;
    }
    const std::optional<pascal::Position>* at = nullptr;
    switch (target) {
      case ntCounterpart:
        at = pair.OnBody ? &pair.Declaration : &pair.Body;
        break;
      case ntDeclaration:
        at = &pair.Declaration;
        break;
      case ntImplementation:
        at = &pair.Body;
        break;
    }
    if (!at || !*at) {
      message = pair.Message;
      return false;
    }
    // Compares which side was chosen, not the positions: only a body can lie in another file, so a
    // declaration is reported in `file`.
    const bool inInclude = at == &pair.Body && !pair.BodyFile.empty();
    found = {inInclude ? pair.BodyFile : file, (*at)->line, (*at)->column};
    return true;
  }

 private:
  TUnitReads& reads_;
};

}  // namespace

void RegisterClassToolsNavigation(TUnitReads& reads) { RegisterNavigationProvider(new TClassToolsNavigation(reads)); }
