// The template formatting shared by the module and the project creator.
#include "toolkit/WexCreators.h"

#include "vcl/Format.h"
#include "vcl/SysUtils.h"

std::string FormatCreatorTemplate(const TStrings& source, std::span<const std::string> args) {
  // The text is every line plus CR LF, so a last line set without a line end
  // still ends with one. The 1024 characters of room cover the arguments of
  // an ordinary template; longer output is cut there rather than refused.
  const std::string text = source.Text();
  std::string buffer(text.size() + 1024, '\0');
  const std::size_t written = FormatBuf(buffer.data(), buffer.size(), text, args);
  buffer.resize(written);
  return buffer;
}

std::string ProjectNameOfFile(const std::string& fileName) {
  return RemoveFileExt(ExtractFileName(fileName));
}
