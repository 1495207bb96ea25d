/*
 * Learns accessor naming by comparing each property's name with the methods named in its read and
 * write specifiers. TAccessorConvention::Of asks the chosen type first, then the unit's types in
 * order, and takes the first that shows a prefix. What a type does not show keeps the struct's
 * default.
 */
#include "classtools/engine/AccessorConvention.h"

#include <optional>

#include "classtools/engine/UnitSource.h"

namespace classtools {

namespace {

// `accessor` is the prefix + `name` (case-insensitively): the prefix.
std::optional<std::string> PrefixOf(const std::string& accessor, const std::string& name) {
  // An equal length is refused too, so a prefix found is never empty: "GetCount" with "Count"
  // gives "Get", "Count" with "Count" gives nothing.
  if (accessor.size() <= name.size()) return std::nullopt;
  const std::string tail = accessor.substr(accessor.size() - name.size());
  if (!pascal::SameName(tail, name)) return std::nullopt;
  return accessor.substr(0, accessor.size() - name.size());
}

// Searches only the type's own methods, so a specifier that names a field or an inherited method
// gives nullptr. The pointer refers into `type.methods`.
const pascal::Method* MethodNamed(const pascal::TypeDecl& type, const std::string& name) {
  for (const pascal::Method& m : type.methods)
    if (pascal::SameName(m.heading.Name(), name)) return &m;
  return nullptr;
}

// The convention of one type: its first property read through a method, and
// its first written through one.
std::optional<TAccessorConvention> ConventionOfType(const pascal::TypeDecl& type) {
  TAccessorConvention c;
  bool seen = false;
  bool getterSeen = false, setterSeen = false;
  for (const pascal::Property& p : type.properties) {
    if (!p.indexParams.empty() || p.type.empty()) continue;
    const std::string* read = p.Specifier("read");
    if (read && !getterSeen && MethodNamed(type, *read)) {
      if (auto prefix = PrefixOf(*read, p.name)) {
        c.GetterPrefix = *prefix;
        getterSeen = seen = true;
      }
    }
    const std::string* write = p.Specifier("write");
    const pascal::Method* setter = write ? MethodNamed(type, *write) : nullptr;
    if (setter && !setterSeen) {
      if (auto prefix = PrefixOf(*write, p.name)) {
        c.SetterPrefix = *prefix;
        setterSeen = seen = true;
      }
      const auto& params = setter->heading.params;
      // A setter with several parameters, such as an index before the value, does not show which
      // name to copy, so the parameter's convention stays as it is.
      if (params.size() == 1 && params[0].names.size() == 1) {
        const std::string& param = params[0].names[0];
        if (auto prefix = PrefixOf(param, p.name)) {
          c.ParamName = *prefix;
          c.ParamBeforeName = true;
        } else {
          c.ParamName = param;
          c.ParamBeforeName = false;
        }
        c.ConstParam = params[0].modifier == pascal::ParamModifier::Const;
      }
    }
    // The two prefixes may come from different properties, so the search goes on until both are
    // found.
    if (getterSeen && setterSeen) break;
  }
  if (!seen) return std::nullopt;
  return c;
}

}  // namespace

TAccessorConvention TAccessorConvention::Of(const pascal::Unit& unit, std::size_t typeIndex) {
  if (auto own = ConventionOfType(unit.types[typeIndex])) return *own;
  for (const pascal::TypeDecl& type : unit.types)
    if (auto c = ConventionOfType(type)) return *c;
  return {};
}

}  // namespace classtools
