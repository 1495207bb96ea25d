#include "classtools/engine/Commands.h"

#include <optional>
#include <stdexcept>

#include "classtools/engine/MethodCompletion.h"
#include "classtools/engine/PropertyCommand.h"
#include "pascal/ReadError.h"

namespace classtools {

namespace {

TCommandResult Run(TCommand command, const TUnitSource& source, int line) {
  switch (command) {
    case TCommand::CompleteMethod:
      return CompleteMethod(source, line);
    case TCommand::CompleteClass:
      return CompleteClass(source, line);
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
  return {"Unknown command", {}};
}

}  // namespace

TCommandResult RunCommand(TCommand command, std::string_view text, int cursorLine) {
  std::optional<TUnitSource> read;
  return RunCommand(command, [&]() -> const TUnitSource& { return read.emplace(text); }, cursorLine);
}

TCommandResult RunCommand(TCommand command, const std::function<const TUnitSource&()>& read, int cursorLine) {
  try {
    const TUnitSource& source = read();
    if (cursorLine < 0 || cursorLine >= source.LineCount())
      return {"The cursor is outside the unit (line " + std::to_string(cursorLine + 1) + ")", {}};
    return Run(command, source, cursorLine);
  } catch (const pascal::ReadError& e) {
    return {std::string("Cannot read the unit: ") + e.what(), {}};
  } catch (const std::runtime_error& e) {
    return {std::string("Cannot complete the unit: ") + e.what(), {}};
  }
}

}  // namespace classtools
