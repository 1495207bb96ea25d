#include "classtools/engine/BodyHeading.h"

#include <array>
#include <string_view>

#include "classtools/engine/PropertyType.h"

namespace classtools {

namespace {

// Directives that a body must repeat: the calling conventions (the compiler
// refuses a body whose convention differs from its declaration's).
constexpr std::array<std::string_view, 14> kRepeatedDirectives = {
    "cdecl",          "stdcall",      "pascal",          "register",        "safecall",
    "oldfpccall",     "mwpascal",     "vectorcall",      "ms_abi_default",  "ms_abi_cdecl",
    "sysv_abi_default", "sysv_abi_cdecl", "syscall",     "interrupt",
};

// The comparison is exact, so a directive matches only when its name is in lower case.
bool Repeated(const std::string& directive) {
  for (std::string_view d : kRepeatedDirectives)
    if (directive == d) return true;
  return false;
}

std::string_view KindWord(pascal::RoutineKind kind) {
  switch (kind) {
    case pascal::RoutineKind::Procedure:
      return "procedure";
    case pascal::RoutineKind::Function:
      return "function";
    case pascal::RoutineKind::Constructor:
      return "constructor";
    case pascal::RoutineKind::Destructor:
      return "destructor";
    case pascal::RoutineKind::Operator:
      return "operator";
  }
  return "procedure";
}

// Each word brings its own trailing blank and None gives an empty text, so the caller can append
// the result without a separator.
std::string_view ModifierWord(pascal::ParamModifier modifier) {
  switch (modifier) {
    case pascal::ParamModifier::None:
      return "";
    case pascal::ParamModifier::Const:
      return "const ";
    case pascal::ParamModifier::Var:
      return "var ";
    case pascal::ParamModifier::Out:
      return "out ";
    case pascal::ParamModifier::ConstRef:
      return "constref ";
  }
  return "";
}

std::string JoinGenericNames(const std::vector<pascal::GenericParam>& params) {
  std::string out = "<";
  for (std::size_t i = 0; i < params.size(); ++i) out += (i ? ", " : "") + params[i].name;
  return out + ">";
}

}  // namespace

bool IsRepeatedDirective(const std::string& name) { return Repeated(name); }
std::string RoutineKindWord(pascal::RoutineKind kind) { return std::string(KindWord(kind)); }
std::string ParamModifierWord(pascal::ParamModifier modifier) { return std::string(ModifierWord(modifier)); }

std::string EscapedName(const std::string& name) { return IsReservedWord(name) ? "&" + name : name; }

std::string QualifiedTypeName(const pascal::Unit& unit, std::size_t typeIndex) {
  std::string name;
  // Climbs from the type to its outermost owner, putting each name in front: "TInner" first, then
  // "TOuter.TInner". The index is signed because a negative `enclosing` ends the chain.
  for (int i = static_cast<int>(typeIndex); i >= 0; i = unit.types[static_cast<std::size_t>(i)].enclosing) {
    const pascal::TypeDecl& type = unit.types[static_cast<std::size_t>(i)];
    std::string part = EscapedName(type.name);
    // Decided for each level on its own, so a generic outer type keeps its "<T>" even when the
    // nested type has no parameters of its own.
    if (!type.isGeneric && !type.genericParams.empty()) part += JoinGenericNames(type.genericParams);
    name = name.empty() ? part : part + "." + name;
  }
  return name;
}

std::string ParameterList(const pascal::RoutineHeading& heading) {
  // No parameters means no parentheses either, even if the declaration wrote "()".
  if (heading.params.empty()) return "";
  std::string out = "(";
  for (std::size_t g = 0; g < heading.params.size(); ++g) {
    const pascal::ParameterGroup& group = heading.params[g];
    if (g) out += "; ";
    out += ModifierWord(group.modifier);
    // Names stay in their declared groups: a comma separates names that share a type, a semicolon
    // separates groups.
    for (std::size_t n = 0; n < group.names.size(); ++n) out += (n ? ", " : "") + EscapedName(group.names[n]);
    // An untyped parameter, as in "var X", has no type text and so gets no colon.
    if (!group.type.empty()) out += ": " + group.type;
  }
  return out + ")";
}

namespace {

// The heading as a body writes it, its name after `qualifier` ("TFoo." or "").
std::string HeadingAfter(const std::string& qualifier, const pascal::RoutineHeading& heading) {
  std::string out;
  if (heading.isGeneric) out += "generic ";
  if (heading.isClass) out += "class ";
  out += KindWord(heading.kind);
  // An operator's name is its symbol or word, never escaped.
  const bool op = heading.kind == pascal::RoutineKind::Operator;
  out += " " + qualifier + (op ? heading.Name() : EscapedName(heading.Name()));
  if (!heading.genericParams.empty()) out += JoinGenericNames(heading.genericParams);
  out += ParameterList(heading);
  if (!heading.resultName.empty()) out += " " + heading.resultName;
  if (!heading.resultType.empty()) out += ": " + heading.resultType;
  out += ";";
  for (const pascal::RoutineDirective& d : heading.directives)
    if (Repeated(d.name)) out += " " + d.name + ";";
  return out;
}

}  // namespace

std::string BodyHeading(const pascal::Unit& unit, std::size_t typeIndex, const pascal::RoutineHeading& heading) {
  return HeadingAfter(QualifiedTypeName(unit, typeIndex) + ".", heading);
}

std::string RoutineBodyHeading(const pascal::RoutineHeading& heading) { return HeadingAfter("", heading); }

}  // namespace classtools
