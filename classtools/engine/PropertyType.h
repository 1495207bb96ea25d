#pragma once
// Which field types a property may have: a type's name (dotted, perhaps a
// specialisation such as `specialize TList<Integer>` or `TList<Integer>`),
// not a type written out in place (`array[0..3] of Byte`, `^Integer`,
// `string[20]`, `set of ...`, `record ... end`, a procedural type) nor a file.

#include <string_view>

namespace classtools {

bool CanBePropertyType(std::string_view type);

/// Whether `name` is a reserved word, which no property may be named.
bool IsReservedWord(std::string_view name);

}  // namespace classtools
