/*
 * Gives the stored-form calls fixed results: reading a component from text raises EReadError, the
 * others answer false or an empty string.
 */
#include "vcl/Streaming.h"

#include "vcl/SysUtils.h"

bool InitInheritedComponent(TComponent*, TClass) { return false; }
void ReadComponentFromText(TComponent*, std::string_view, std::string_view) { throw EReadError("not yet"); }
std::string WriteComponentToText(const TComponent&) { return {}; }
std::string PropertyValueText(const TObject&, const TPropInfo&) { return {}; }
std::string QuotedFormString(std::string_view) { return {}; }
