#include "classtools/engine/Commands.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include "classtools/engine/BodyReorder.h"
#include "classtools/engine/IncludedDefines.h"
#include "classtools/engine/InheritedMethods.h"
#include "classtools/engine/MethodCompletion.h"
#include "classtools/engine/MethodDeclaration.h"
#include "classtools/engine/MethodRemoval.h"
#include "classtools/engine/PropertyCommand.h"
#include "classtools/engine/PropertyCompletion.h"
#include "classtools/engine/PropertyRemoval.h"
#include "classtools/engine/SignatureSync.h"
#include "classtools/engine/TypeLookup.h"
#include "classtools/engine/UnitCompletion.h"
#include "pascal/ReadError.h"

namespace classtools {

namespace {

TCommandResult Run(TCommand command, const TUnitSource& source, int line) {
  switch (command) {
    case TCommand::CompleteMethod:
      return CompleteMethod(source, line);
    case TCommand::CompleteClass:
      return CompleteClass(source, line);
    case TCommand::CompleteProperty:
      return CompleteProperty(source, line);
    case TCommand::CompleteUnit:
      return CompleteUnit(source, line);
    case TCommand::SyncSignature:
      return SyncSignature(source, line);
    case TCommand::DeclareMethod:
      return DeclareMethod(source, line);
    case TCommand::RemoveMethod:
      return RemoveMethod(source, line);
    case TCommand::RemoveProperty:
      return RemoveProperty(source, line);
    case TCommand::OverrideMethods:
      return OverrideAbstractMethods(source, line);
    case TCommand::ImplementInterfaces:
      return ImplementInterfaces(source, line);
    case TCommand::ReorderBodies:
      return ReorderBodies(source, line);
    case TCommand::PropertyGetSet:
      return AddProperty(source, line, TReadAccess::Getter, TWriteAccess::Setter);
    case TCommand::PropertyFieldSetter:
      return AddProperty(source, line, TReadAccess::Field, TWriteAccess::Setter);
    case TCommand::PropertyGetter:
      return AddProperty(source, line, TReadAccess::Getter, TWriteAccess::None);
    case TCommand::PropertyField:
      return AddProperty(source, line, TReadAccess::Field, TWriteAccess::Field);
    case TCommand::PropertyFieldReadOnly:
      return AddProperty(source, line, TReadAccess::Field, TWriteAccess::None);
  }
  return RefusedResult(TRefusalKind::UnknownCommand, "Unknown command");
}

// A refusal when `result`'s edit would remove or replace a line of an
// include directive whose file the read followed: what stands there is the
// file's, not the unit's, text.
TCommandResult KeepingIncludeDirectives(const TUnitSource& source, TCommandResult result) {
  if (result.Refused()) return result;
  for (const pascal::IncludedFile& file : source.Model().includes) {
    if (file.parent >= 0 || file.path.empty()) continue;
    for (const TLineReplacement& r : result.Edit) {
      if (r.Removed == 0 || file.directive.end.line < r.First || file.directive.begin.line >= r.First + r.Removed)
        continue;
      return RefusedResult(TRefusalKind::Layout, "The change would rewrite " + LineName(file.directive.begin.line) +
                                                     ", where the include file " + file.name +
                                                     " stands: change that file itself");
    }
  }
  return result;
}

// `run`'s result; a unit the reader cannot follow or cannot complete gives a Refusal.
TCommandResult Guarded(const std::function<TCommandResult()>& run) {
  try {
    return run();
  } catch (const pascal::ReadError& e) {
    return RefusedResult(TRefusalKind::Unreadable, std::string("Cannot read the unit: ") + e.what());
  } catch (const TRefusedError& e) {
    return RefusedResult(e.Kind, e.what());
  } catch (const std::runtime_error& e) {
    return RefusedResult(TRefusalKind::Incomplete, std::string("Cannot complete the unit: ") + e.what());
  }
}

}  // namespace

TCommandResult RunCommand(TCommand command, std::string_view text, int cursorLine) {
  std::optional<TUnitSource> read;
  return RunCommand(command, [&]() -> const TUnitSource& { return read.emplace(text); }, cursorLine);
}

TCommandResult RunCommand(TCommand command, const std::function<const TUnitSource&()>& read, int cursorLine) {
  const TUnitSource* source = nullptr;
  TCommandResult result = Guarded([&] {
    source = &read();
    if (cursorLine < 0 || cursorLine >= source->LineCount())
      return RefusedResult(TRefusalKind::CursorOutside,
                           "The cursor is outside the unit (line " + std::to_string(cursorLine + 1) + ")");
    return KeepingIncludeDirectives(*source, Run(command, *source, cursorLine));
  });
  if (!source) return result;
  // The line may stand in a branch that a define of an include file opens:
  // when the command finds nothing there, the unit is read again with those
  // defines. A command that found what it works on keeps the unit as the
  // compiler reads it: assumed defines would put new bodies beside bodies
  // of branches the compiler skips. Most units include nothing: a quick scan
  // spares them the token walk, and the tokens come from the source, read
  // once per text.
  std::set<std::string> assumed;
  const auto definesAround = [&](int first, int last) -> std::set<std::string> {
    if (!source->MayIncludeFiles()) return {};
    // The include files were read: their defines are known, not assumed.
    const std::vector<pascal::IncludedFile>& followed = source->Model().includes;
    if (!followed.empty() && std::all_of(followed.begin(), followed.end(),
                                         [](const pascal::IncludedFile& f) { return !f.path.empty(); }))
      return {};
    try {
      return IncludedDefinesAround(source->Tokens(), first, last);
    } catch (const pascal::ReadError&) {
      return {};
    }
  };
  if (result.Kind == TRefusalKind::NothingOnLine) assumed = definesAround(cursorLine, cursorLine);
  if (assumed.empty()) return result;
  pascal::ReadOptions options;
  options.defines.insert(assumed.begin(), assumed.end());
  TCommandResult again = Guarded([&] { return Run(command, TUnitSource(source->Text(), options), cursorLine); });
  return again.Refused() ? result : again;
}

}  // namespace classtools
