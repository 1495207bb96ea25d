/*
 * Turns the reader's model into one-line strings and flat lists of positions that tests can
 * compare with a plain equality. The text is built from the inside out: parameters and generic
 * parameters go into headings, and headings into the descriptions of types and routines. A type is
 * described through its Unit and an index, because nested types are stored in the unit and not in
 * the type that holds them. Read and ErrorOf both run the reader on a text; the first treats a
 * ReadError as a test failure, the second returns its message as the result.
 */
#include "Describe.h"

#include <gtest/gtest.h>

#include "pascal/ModelPositions.h"

namespace pascal_test {

using namespace pascal;

namespace {

// There is no default case, so a compiler that checks switches over enumerations can point out a
// kind added later. The question mark is returned only for a value outside the listed ones.
const char* KindName(RoutineKind k) {
  switch (k) {
    case RoutineKind::Procedure: return "procedure";
    case RoutineKind::Function: return "function";
    case RoutineKind::Constructor: return "constructor";
    case RoutineKind::Destructor: return "destructor";
    case RoutineKind::Operator: return "operator";
  }
  return "?";
}

const char* KindName(TypeKind k) {
  switch (k) {
    case TypeKind::Class: return "class";
    case TypeKind::Object: return "object";
    case TypeKind::Record: return "record";
    case TypeKind::Interface: return "interface";
    case TypeKind::DispInterface: return "dispinterface";
    case TypeKind::ClassHelper: return "class helper";
    case TypeKind::RecordHelper: return "record helper";
    case TypeKind::TypeHelper: return "type helper";
    case TypeKind::ClassReference: return "class of";
    case TypeKind::Other: return "other";
  }
  return "?";
}

const char* VisibilityName(Visibility v) {
  switch (v) {
    case Visibility::StrictPrivate: return "strict private";
    case Visibility::StrictProtected: return "strict protected";
    case Visibility::Private: return "private";
    case Visibility::Protected: return "protected";
    case Visibility::Public: return "public";
    case Visibility::Published: return "published";
    case Visibility::Automated: return "automated";
  }
  return "?";
}

// The separator is left out as long as the result is still empty, so empty parts at the front
// leave no trace: an empty part and then A give just A. Empty parts further on do keep their
// separators.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string s;
  for (const std::string& p : parts) s += (s.empty() ? "" : separator) + p;
  return s;
}

// Writes each group as it was declared, with names that share a type kept together, for example
// const A, B: Integer = 0. Groups are separated by semicolons as in Pascal, and an untyped
// parameter prints only its modifier and names.
std::string Params(const std::vector<ParameterGroup>& params) {
  std::vector<std::string> groups;
  for (const ParameterGroup& g : params) {
    std::string s;
    switch (g.modifier) {
      case ParamModifier::Const: s = "const "; break;
      case ParamModifier::Var: s = "var "; break;
      case ParamModifier::Out: s = "out "; break;
      case ParamModifier::ConstRef: s = "constref "; break;
      case ParamModifier::None: break;
    }
    s += Join(g.names, ", ");
    if (!g.type.empty()) s += ": " + g.type;
    if (!g.defaultValue.empty()) s += " = " + g.defaultValue;
    groups.push_back(s);
  }
  return Join(groups, "; ");
}

// A parameter T constrained to class and a plain U give <T: class; U>. An empty list gives no
// brackets at all.
std::string Generics(const std::vector<GenericParam>& params) {
  if (params.empty()) return "";
  std::vector<std::string> parts;
  for (const GenericParam& g : params) parts.push_back(g.constraint.empty() ? g.name : g.name + ": " + g.constraint);
  return "<" + Join(parts, "; ") + ">";
}

}  // namespace

std::string At(const Position& p) { return std::to_string(p.line) + ":" + std::to_string(p.column); }
std::string At(const Range& r) { return At(r.begin) + "-" + At(r.end); }

std::string Describe(const RoutineHeading& h) {
  std::string s;
  if (h.isClass) s += "class ";
  if (h.isGeneric) s += "generic ";
  s += KindName(h.kind);
  s += " ";
  s += h.QualifiedName();  // generic parameters included, as written
  // Tests hasParamList and not whether params is empty, so a heading written with empty
  // parentheses differs from one without any.
  if (h.hasParamList) s += "(" + Params(h.params) + ")";
  if (!h.resultName.empty()) s += " " + h.resultName;
  if (!h.resultType.empty()) s += ": " + h.resultType;
  if (!h.directives.empty()) {
    std::vector<std::string> ds;
    for (const RoutineDirective& d : h.directives) ds.push_back(d.argument.empty() ? d.name : d.name + " " + d.argument);
    s += " [" + Join(ds, "; ") + "]";
  }
  return s;
}

std::string Describe(const Unit& unit, std::size_t index) {
  // at() throws std::out_of_range for a type the reader did not return, so a wrong index ends the
  // test with an exception instead of reading past the vector.
  const TypeDecl& t = unit.types.at(index);
  std::string s = KindName(t.kind);
  s += " ";
  if (t.isGeneric) s += "generic ";
  s += t.name + Generics(t.genericParams);
  if (!t.ancestors.empty()) s += "(" + Join(t.ancestors, ", ") + ")";
  if (!t.helperFor.empty()) s += " for " + t.helperFor;
  if (!t.referencedType.empty()) s += " " + t.referencedType;
  if (t.isPacked) s += " packed";
  if (t.isSealed) s += " sealed";
  if (t.isAbstract) s += " abstract";
  if (t.isForward) s += " forward";
  if (t.isAdvanced) s += " advanced";
  if (!t.guid.empty()) s += " guid " + t.guid;
  // Only for kind Other is the definition printed, since the remaining kinds are described by
  // their parts.
  if (t.kind == TypeKind::Other) s += " = " + t.definition;
  // A type without a body ends here without braces, which keeps it apart from one whose body is
  // empty.
  if (!t.hasBody) return s;
  s += " {";
  std::vector<std::string> sections;
  // Goes through all members once per section and keeps those that belong to it. Walking
  // t.members, not the separate vectors per kind, keeps fields, methods and properties in the
  // order in which the list holds them.
  for (std::size_t k = 0; k < t.sections.size(); ++k) {
    const Section& sec = t.sections[k];
    std::vector<std::string> members;
    for (const Member& m : t.members) {
      int memberSection = 0;
      std::string text;
      // m.index points into a different vector for each kind, so it may be used only after the
      // kind is known. For a nested type that vector is unit.types.
      switch (m.kind) {
        case MemberKind::Field: {
          const Field& f = t.fields[m.index];
          memberSection = f.section;
          text = std::string(f.isClassVar ? "class var " : f.isThreadVar ? "threadvar " : "") + Join(f.names, ", ") +
                 ": " + f.type;
          // A field inside a variant part gets the number stored in variantPart in front, as in
          // (0) A: Byte. A negative number means that it gets no prefix.
          if (f.variantPart >= 0) text = "(" + std::to_string(f.variantPart) + ") " + text;
          break;
        }
        case MemberKind::Method:
          memberSection = t.methods[m.index].section;
          text = Describe(t.methods[m.index].heading);
          break;
        case MemberKind::Property: {
          const Property& p = t.properties[m.index];
          memberSection = p.section;
          text = std::string(p.isClass ? "class " : "") + "property " + p.name;
          if (!p.indexParams.empty()) text += "[" + Params(p.indexParams) + "]";
          if (!p.type.empty()) text += ": " + p.type;
          // A specifier read with the argument FCount prints as read=FCount, and one without an
          // argument prints its name alone.
          for (const PropertySpecifier& sp : p.specifiers)
            text += " " + sp.name + (sp.argument.empty() ? "" : "=" + sp.argument);
          if (p.isDefaultArray) text += "; default";
          for (const RoutineDirective& h : p.hints) text += "; " + h.name;
          break;
        }
        case MemberKind::Constant: {
          const Constant& c = t.constants[m.index];
          memberSection = c.section;
          text = "const " + c.name + (c.type.empty() ? "" : ": " + c.type) + " = " + c.value;
          break;
        }
        case MemberKind::Type:
          // A nested type is only named here. Its own members are described by calling Describe
          // with its index in the unit.
          memberSection = unit.types[m.index].section;
          text = "type " + unit.types[m.index].name;
          break;
        case MemberKind::VariantPart: {
          const VariantPart& v = t.variantParts[m.index];
          memberSection = v.section;
          // A tag field K of type Byte gives case K: Byte, and a variant part without a tag field
          // gives case Byte.
          text = "case " + (v.tagName.empty() ? "" : v.tagName + ": ") + v.tagType;
          break;
        }
      }
      if (memberSection == static_cast<int>(k)) members.push_back(text);
    }
    // A section without members still prints its header, so an empty private section in the source
    // stays visible in the result.
    std::string header = std::string(VisibilityName(sec.visibility)) + (sec.implicit ? "*" : "") + ":";
    sections.push_back(members.empty() ? header : header + " " + Join(members, "; "));
  }
  s += Join(sections, " ");
  return s + "}";
}

std::string Describe(const Routine& r) {
  std::string s = Describe(r.heading);
  // The forward and external marks are written only for a routine without a body; one with a body
  // shows its lines instead.
  if (!r.hasBody) return s + (r.isForward ? " forward" : "") + (r.isExternal ? " external" : "");
  s += " body[" + std::to_string(r.range.begin.line) + "-" + std::to_string(r.range.end.line) + "]";
  if (!r.nested.empty()) {
    std::vector<std::string> nested;
    // Nested routines are described by the same function, so any depth of nesting shows up as
    // nested braces.
    for (const Routine& n : r.nested) nested.push_back(Describe(n));
    s += " {" + Join(nested, "; ") + "}";
  }
  return s;
}

// The failure is recorded but does not stop the test, which goes on with an empty Unit. A caller
// that indexes into the result should therefore assert the sizes first.
Unit Read(const std::string& text) {
  try {
    return ReadUnit(text);
  } catch (const ReadError& e) {
    ADD_FAILURE() << "ReadError: " << e.what() << "\n--- text ---\n" << text;
    return {};
  }
}

// Catches ReadError only. Any other exception passes through to googletest and fails the test
// there.
std::string ErrorOf(const std::string& text) {
  try {
    ReadUnit(text);
  } catch (const ReadError& e) {
    return e.what();
  }
  return "no error";
}

// The order is the one in which EachOfUnit visits the model, so lists made from two equal models
// can be compared entry by entry.
std::vector<TPlace> PlacesOf(const Unit& unit) {
  std::vector<TPlace> places;
  auto note = [&](const Position& p) { places.emplace_back(p.line, p.column, p.offset); };
  positions::EachOfUnit(unit, note);
  return places;
}

// Each range gives two entries, its begin and then its end, so range i is found at places 2i and
// 2i + 1.
std::vector<TPlace> PlacesOf(const std::vector<Range>& ranges) {
  std::vector<TPlace> places;
  for (const Range& r : ranges)
    for (const Position& p : {r.begin, r.end}) places.emplace_back(p.line, p.column, p.offset);
  return places;
}

}  // namespace pascal_test
