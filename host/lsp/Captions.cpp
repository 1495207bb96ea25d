#include "lsp/StavikCommands.h"

#include <array>
#include <exception>

#include "vcl/SysUtils.h"

namespace {

const std::array<TStavikCommand, 6> kCommands{{
    {"CopyMethod", true, {}},
    {"PropertyReadWrite", false, {proWrite, ProRead}},
    {"Property_readWrite", false, {proWrite, proFRead}},
    {"PropertyRead", false, {ProRead}},
    {"Property_read_write", false, {proFRead, proFWrite}},
    {"Property_read", false, {proFRead}},
}};

}  // namespace

std::span<const TStavikCommand> StavikCommands() { return kCommands; }

const TStavikCommand* FindStavikCommand(std::string_view itemName) {
  for (const TStavikCommand& command : kCommands)
    if (itemName == command.ItemName) return &command;
  return nullptr;
}

TCommandCheck CheckStavikCommand(const TStavikCommand& command, const TStrings& lines, int line) {
  try {
    if (command.CopiesMethod) {
      const TNewMethod method = GetNewClassMethod(lines, line, "");
      return {method.Text.empty() ? TCommandOutlook::NoChange : TCommandOutlook::Changes, ""};
    }
    TStringList copy;
    copy.Assign(lines);
    const bool changed = AddPropertyUnder(copy, line, command.Kinds);
    return {changed ? TCommandOutlook::Changes : TCommandOutlook::NoChange, ""};
  } catch (const Exception& e) {
    return {TCommandOutlook::Raises, e.Message()};
  } catch (const std::exception& e) {
    return {TCommandOutlook::Raises, e.what()};
  }
}

std::string DisplayCaption(std::string_view caption) {
  std::string shown;
  shown.reserve(caption.size());
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] != '&') {
      shown.push_back(caption[i]);
    } else if (i + 1 < caption.size() && caption[i + 1] == '&') {
      shown.push_back('&');
      ++i;
    }
  }
  return shown;
}
