/*
 * Lookups over a unit that has already been read: each scans the model's vectors and changes
 * nothing, and a pointer to a found entry lasts only while its vector is left unaltered.
 */
#include "pascal/Declarations.h"

namespace pascal {

const std::string& RoutineHeading::Name() const {
  static const std::string kNone;
  // A heading without name parts still needs something to refer to, hence the static empty string.
  return nameParts.empty() ? kNone : nameParts.back().name;
}

std::string RoutineHeading::QualifiedName() const {
  std::string name;
  for (const NamePart& part : nameParts) {
    if (!name.empty()) name += '.';
    name += part.name + part.genericArgs;
  }
  return name;
}

const RoutineDirective* RoutineHeading::Find(std::string_view directive) const {
  // The match is exact, so "Virtual" finds nothing; the first of repeated directives wins.
  for (const RoutineDirective& d : directives)
    if (d.name == directive) return &d;
  return nullptr;
}

bool RoutineHeading::Has(std::string_view directive) const { return Find(directive) != nullptr; }

// `nodefault` yields a pointer to an empty string; only nullptr means absent.
const std::string* Property::Specifier(std::string_view specifier) const {
  for (const PropertySpecifier& s : specifiers)
    if (s.name == specifier) return &s.argument;
  return nullptr;
}

bool TypeDecl::IsStructured() const {
  switch (kind) {
    case TypeKind::Class:
    case TypeKind::Object:
    case TypeKind::Record:
    case TypeKind::Interface:
    case TypeKind::DispInterface:
    case TypeKind::ClassHelper:
    case TypeKind::RecordHelper:
    case TypeKind::TypeHelper:
      return true;
    default:
      return false;
  }
}

std::vector<std::size_t> Unit::FindTypes(std::string_view typeName) const {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < types.size(); ++i)
    if (SameName(types[i].name, typeName)) found.push_back(i);
  return found;
}

std::vector<std::string> Unit::TypePath(std::size_t index) const {
  std::vector<std::string> path;
  // Bounded by the number of types, so a broken enclosing chain cannot loop.
  for (std::size_t guard = 0; index < types.size() && guard <= types.size(); ++guard) {
    // Walks outwards, so each name goes in front: {"TInner"} becomes {"TOuter", "TInner"}. An
    // index out of range gives an empty path.
    path.insert(path.begin(), types[index].name);
    if (types[index].enclosing < 0) break;
    index = static_cast<std::size_t>(types[index].enclosing);
  }
  return path;
}

}  // namespace pascal
