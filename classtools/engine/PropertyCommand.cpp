/*
 * Builds the insertions that give each field name declared on a line a property, with getter and
 * setter where asked. AddProperty makes a TPropertyBuilder and runs Build, which checks the type,
 * derives the names, picks the lines for accessors and property, checks the new names against the
 * methods' code and then plans the accessor bodies. The order matters: later steps rely on the
 * type checks, and the name checks need the chosen lines. Any step may throw TRefusal, which
 * AddProperty turns into a result, so a refused command yields no partial edit.
 */
#include "classtools/engine/PropertyCommand.h"

#include <algorithm>
#include <optional>

#include "classtools/engine/AccessorConvention.h"
#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/BodyPlacement.h"
#include "classtools/engine/NameClash.h"
#include "classtools/engine/PropertyType.h"
#include "classtools/engine/TypeLayout.h"
#include "classtools/engine/TypeLookup.h"

namespace classtools {

namespace {

// A refusal travels as an exception inside this file only.
struct TRefusal {
  TRefusalKind Kind;
  std::string Message;
};

// Being noreturn, it can end a function that must return a value, as in FieldAtLine.
[[noreturn]] void Refuse(TRefusalKind kind, std::string message) { throw TRefusal{kind, std::move(message)}; }

// The field declared on `line`: {type index, field index}.
std::pair<std::size_t, std::size_t> FieldAtLine(const pascal::Unit& unit, int line) {
  if (const auto found = MemberAtLine(unit, line, &pascal::TypeDecl::fields)) return *found;
  Refuse(TRefusalKind::NothingOnLine, "No field is declared on " + LineName(line) +
         " (the property commands need the cursor on a field of a class, object or record)");
}

// The names for one field name; `FWidth, FHeight: Integer` makes two of these. Field is already
// escaped for use in code, while Property is kept plain for comparisons and escaped when it is
// written.
struct TNames {
  std::string Property, Field, Getter, Setter, Param;
  bool GetterDeclared = false, SetterDeclared = false;  // a fitting method of that name exists: used as it is
};

// The method named `name` of the type or of an ancestor in the unit.
const pascal::Method* MethodNamed(const pascal::Unit& unit, std::size_t typeIndex, const std::string& name) {
  // The type comes first and its ancestors after it, so its own method is taken before an
  // inherited one.
  std::vector<std::size_t> chain{typeIndex};
  for (std::size_t ancestor : AncestorsInUnit(unit, typeIndex)) chain.push_back(ancestor);
  for (std::size_t t : chain)
    for (const pascal::Method& m : unit.types[t].methods)
      if (pascal::SameName(m.heading.Name(), name)) return &m;
  return nullptr;
}

// Types are compared by name, not by meaning: for a field of type Longint, a function that returns
// Integer does not fit.
bool FitsGetter(const pascal::RoutineHeading& h, const std::string& type) {
  return h.kind == pascal::RoutineKind::Function && !h.isClass && h.params.empty() && pascal::SameName(h.resultType, type);
}

// `(const A: Integer)` fits. `(A, B: Integer)` is one group but two names, and `(var A: Integer)`
// could not take a plain value, so neither does.
bool FitsSetter(const pascal::RoutineHeading& h, const std::string& type) {
  if (h.kind != pascal::RoutineKind::Procedure || h.isClass || h.params.size() != 1) return false;
  const pascal::ParameterGroup& g = h.params.front();
  return g.names.size() == 1 && pascal::SameName(g.type, type) &&
         (g.modifier == pascal::ParamModifier::None || g.modifier == pascal::ParamModifier::Const);
}

class TPropertyBuilder {
 public:
  // Refuses when the line holds no field, so it must run inside AddProperty's try. The builder
  // keeps references and a pointer into the source's model, which must outlive it.
  TPropertyBuilder(const TUnitSource& source, int line, TReadAccess read, TWriteAccess write)
      : source_(source), unit_(source.Model()), read_(read), write_(write) {
    const auto [type, field] = FieldAtLine(unit_, line);
    typeIndex_ = type;
    field_ = &unit_.types[type].fields[field];
  }

  TCommandResult Build() {
    const pascal::TypeDecl& type = unit_.types[typeIndex_];
    CheckType(type);
    // NamesFor and SetterHeading read the convention, so it is set before any name is made.
    convention_ = TAccessorConvention::Of(unit_, typeIndex_);
    std::vector<TNames> names;
    for (const std::string& fieldName : field_->names) names.push_back(NamesFor(fieldName));

    const std::string memberIndent = source_.Indent(field_->range.begin.line);
    const std::string keywordIndent = KeywordIndent(source_, type, memberIndent);

    std::vector<std::string> declarations, properties;
    for (const TNames& n : names) {
      // Only accessors that do not exist yet are declared. When all of them do, `declarations`
      // stays empty and no private part or body is added.
      if (Getter() && !n.GetterDeclared) declarations.push_back(memberIndent + GetterHeading("", n));
      if (Setter() && !n.SetterDeclared) declarations.push_back(memberIndent + SetterHeading("", n));
      // With an accessor pair named GetCount and SetCount, FCount gives `property Count: Integer
      // read GetCount write SetCount;`. When neither a field nor a setter is asked for, the write
      // clause is left out and the property is read-only.
      std::string property = memberIndent + "property " + EscapedName(n.Property) + ": " + field_->type + " read " +
                             (Getter() ? n.Getter : n.Field);
      if (write_ == TWriteAccess::Field) property += " write " + n.Field;
      if (Setter()) property += " write " + n.Setter;
      properties.push_back(property + ";");
    }

    // Where the accessors go: after the declarations of a private part that
    // follows the field (so that the field's type is known there).
    std::optional<int> privateSection;
    std::optional<int> accessorLine;
    const bool accessors = !declarations.empty();
    // Takes the first private part that qualifies; the field's own part does if its declarations
    // end below the field.
    for (std::size_t s = 0; s < type.sections.size() && accessors && !privateSection; ++s) {
      if (!IsPrivate(type.sections[s])) continue;
      const int line = AfterDeclarations(source_, type, static_cast<int>(s));
      if (line <= field_->range.end.line) continue;
      privateSection = static_cast<int>(s);
      accessorLine = line;
    }

    // Where the property goes: the end of a public part after the field and
    // the accessors, else a new public part before the type's `end`.
    const int notBefore = std::max(field_->range.end.line + 1, accessorLine.value_or(0));
    std::optional<int> propertyLine;
    for (std::size_t s = 0; s < type.sections.size() && !propertyLine; ++s) {
      const pascal::Section& section = type.sections[s];
      // Only a part with its own `public` keyword counts; members before the first keyword and
      // published parts do not.
      if (section.implicit || section.visibility != pascal::Visibility::Public) continue;
      const int line = AfterMembers(source_, type, static_cast<int>(s));
      if (line >= notBefore) propertyLine = line;
    }
    std::vector<std::string> propertyLines;
    // No private part follows the field, so the headings travel in the same block as the property,
    // under a new `private`.
    if (accessors && !privateSection) {
      propertyLines.push_back(keywordIndent + "private");
      propertyLines.insert(propertyLines.end(), declarations.begin(), declarations.end());
    }
    if (!propertyLine || (accessors && !privateSection)) {
      if (!propertyLine) propertyLine = EndLine(type);
      propertyLines.push_back(keywordIndent + "public");
    }
    propertyLines.insert(propertyLines.end(), properties.begin(), properties.end());
    // These checks wait until here because what clashes depends on the line a declaration goes
    // before. Accessors without a line of their own go in with the property.
    for (const TNames& n : names) {
      CheckUnused(n.Property, *propertyLine);
      const int accessorsAt = accessorLine.value_or(*propertyLine);
      if (Getter() && !n.GetterDeclared) CheckUnused(n.Getter, accessorsAt);
      if (Setter() && !n.SetterDeclared) CheckUnused(n.Setter, accessorsAt);
    }
    // A line past the `end` would put the property outside the type.
    if (*propertyLine > EndLine(type)) Refuse(TRefusalKind::Layout, "The declaration of " + type.name + " ends on a line with other members");

    TInsertions out;
    if (accessorLine) {
      if (*accessorLine > EndLine(type))
        Refuse(TRefusalKind::Layout, "The declaration of " + type.name + " ends on a line with its fields");
      out.Add(*accessorLine, declarations);
    }
    out.Add(*propertyLine, propertyLines);
    // Existing accessors have their bodies planned by no one here; only new declarations call for
    // new bodies.
    if (accessors) PlaceAccessorBodies(names, accessorLine.value_or(*propertyLine), out);
    return InsertionsResult(out);
  }

 private:
  bool Getter() const { return read_ == TReadAccess::Getter; }
  bool Setter() const { return write_ == TWriteAccess::Setter; }

  // The accessors' headings, `owner` the type's name and a dot in a body's
  // heading and empty in the declaration.
  std::string GetterHeading(const std::string& owner, const TNames& n) const {
    return "function " + owner + n.Getter + ": " + field_->type + ";";
  }
  std::string SetterHeading(const std::string& owner, const TNames& n) const {
    // The same text serves declaration and body, so modifier, parameter name and type cannot drift
    // apart between them.
    return "procedure " + owner + n.Setter + "(" + (convention_.ConstParam ? "const " : "") + n.Param + ": " +
           field_->type + ");";
  }

  void CheckType(const pascal::TypeDecl& type) {
    using pascal::TypeKind;
    const std::string where = type.name + " (" + LineName(type.range.begin.line) + ")";
    if (type.kind != TypeKind::Class && type.kind != TypeKind::Object && type.kind != TypeKind::Record)
      Refuse(TRefusalKind::Unsupported, where + " cannot have properties");
    if (type.kind == TypeKind::Record && !source_.AdvancedRecords())
      Refuse(TRefusalKind::Unsupported,
             "The record " + where + " can have properties only with {$modeswitch advancedrecords}");
    if (type.kind == TypeKind::Record && !type.variantParts.empty())
      Refuse(TRefusalKind::Unsupported,
             "The record " + where + " has a variant part, after which nothing can be declared");
    if (field_->isClassVar || field_->isThreadVar)
      Refuse(TRefusalKind::Unsupported, "The field " + field_->names.front() + " (" +
                                            LineName(field_->range.begin.line) +
                                            ") is a class variable; a property of it would be a class property");
    if (!CanBePropertyType(field_->type))
      Refuse(TRefusalKind::Unsupported, "The type " + field_->type + " of " + field_->names.front() + " (" +
                                            LineName(field_->range.begin.line) +
                                            ") cannot be a property's type; declare a named type for it first");
    // Later steps insert whole lines before the `end`, and EndLine dereferences it without a test,
    // so a type without one has to be refused here.
    if (!type.endKeyword || !source_.StartsLine(*type.endKeyword))
      Refuse(TRefusalKind::Layout, "The end of " + where + " shares its line with other text");
  }

  TNames NamesFor(const std::string& fieldName) {
    TNames n;
    n.Field = EscapedName(fieldName);
    // At least two characters, so that something is left once the F is taken off: `F` alone gives
    // no name.
    if (fieldName.size() < 2 || (fieldName[0] != 'F' && fieldName[0] != 'f'))
      Refuse(TRefusalKind::Unsupported, "The field " + fieldName + " (" + LineName(field_->range.begin.line) +
                                            ") does not start with F, so it gives no property name");
    n.Property = fieldName.substr(1);
    const char first = n.Property[0];
    // `F1` would leave `1`. Only the first character needs the test, as the rest already stood
    // inside an identifier.
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z') || first == '_'))
      Refuse(TRefusalKind::Unsupported, "The field " + fieldName + " (" + LineName(field_->range.begin.line) +
                                            ") gives no property name: " + n.Property + " is no identifier");
    n.Getter = convention_.Getter(n.Property);
    n.Setter = convention_.Setter(n.Property);
    CheckNoMember(n.Property);
    // True means that a fitting method is there and only gets named in the property; false means
    // that it has to be declared and given a body.
    if (Getter()) n.GetterDeclared = UsableAccessor(n.Getter, FitsGetter, "function " + n.Getter + ": " + field_->type);
    if (Setter())
      n.SetterDeclared = UsableAccessor(n.Setter, FitsSetter, "procedure " + n.Setter + "(" + field_->type + ")");
    n.Param = convention_.Param(n.Property);
    // The setter's parameter may not repeat a member's name either.
    for (const std::string& candidate : {n.Param, std::string("AValue"), std::string("NewValue")}) {
      // The first free candidate wins. The property's name is compared apart, as it is not yet a
      // member that FindMember could know: for FValue a parameter `Value` is turned down, and
      // AValue is next.
      if (!FindMember(unit_, typeIndex_, candidate) && !pascal::SameName(candidate, n.Property)) {
        n.Param = candidate;
        break;
      }
    }
    return n;
  }

  void CheckNoMember(const std::string& name) {
    if (const std::optional<TNameClash> clash = FindMember(unit_, typeIndex_, name))
      Refuse(TRefusalKind::NameClash,
             "Cannot add " + name + ": " + clash->What + " (" + LineName(clash->Line) + ") has that name");
  }

  // Whether a method `name` that fits the accessor (`fits`, the field's type)
  // is declared already, so the property uses it; a member of that name that
  // does not fit is refused, naming it and its line.
  bool UsableAccessor(const std::string& name, bool (*fits)(const pascal::RoutineHeading&, const std::string&),
                      const std::string& wanted) {
    // Ancestors of the unit are searched too, so a fitting inherited accessor is used instead of
    // being declared again.
    if (const pascal::Method* m = MethodNamed(unit_, typeIndex_, name)) {
      if (fits(m->heading, field_->type)) return true;
      Refuse(TRefusalKind::NameClash, "Cannot use " + name + ": the method " + m->heading.Name() + " (" +
                                          LineName(m->range.begin.line) + ") does not fit " + wanted);
    }
    // No method has the name, but a field or another member may.
    CheckNoMember(name);
    return false;
  }

  // A new member hides a routine of the same name that the methods call (a
  // function of a used unit, say), and in ObjFPC may not repeat a parameter
  // or local declared after it. `declaredAt`: the line it goes before.
  void CheckUnused(const std::string& name, int declaredAt) {
    if (const std::optional<TNameClash> clash = FindUseInMethods(source_, source_.Bodies(), typeIndex_, name, declaredAt))
      Refuse(TRefusalKind::NameClash,
             "Cannot add " + name + ": " + clash->What + " (" + LineName(clash->Line) + ") has that name");
  }

  // Valid only after CheckType, which refuses a type without an `end`.
  int EndLine(const pascal::TypeDecl& type) const { return type.endKeyword->begin.line; }

  // Lists the bodies of all the type's methods in declaration order, with the new ones where their
  // headings go in, so that PlaceBodies can set them among their neighbours.
  void PlaceAccessorBodies(const std::vector<TNames>& names, int declaredAt, TInsertions& out) {
    const TUnitStyle& style = source_.Style();
    const std::string owner = QualifiedTypeName(unit_, typeIndex_) + ".";
    std::vector<TPlannedBody> plan;
    bool placed = false;
    auto addAccessors = [&] {
      for (const TNames& n : names) {
        if (Getter() && !n.GetterDeclared) {
          // Where the source has no Result variable, the function's own name takes the value:
          // `GetCount := FCount;`.
          const std::string result = source_.HasResult() ? "Result" : n.Getter;
          plan.push_back({nullptr, BodyLines(style, GetterHeading(owner, n), {result + " := " + n.Field + ";"})});
        }
        if (Setter() && !n.SetterDeclared)
          plan.push_back({nullptr, BodyLines(style, SetterHeading(owner, n), {n.Field + " := " + n.Param + ";"})});
      }
      placed = true;
    };
    for (const pascal::Method* m : MethodsInOrder(unit_.types[typeIndex_])) {
      if (!placed && m->range.begin.line >= declaredAt) addAccessors();
      // No lines are given for a method that was there before: it serves as a landmark, and
      // nothing is written for it.
      plan.push_back({source_.Bodies().Find(typeIndex_, m->heading), {}});
    }
    // Every method stands above the new headings, or the type has none, so the new bodies come
    // last.
    if (!placed) addAccessors();
    PlaceBodies(source_, style, plan, FirstBodyLine(unit_, typeIndex_), out);
  }

  const TUnitSource& source_;
  const pascal::Unit& unit_;
  TReadAccess read_;
  TWriteAccess write_;
  std::size_t typeIndex_ = 0;
  // Points into the model's field list and is set by the constructor, so the other methods use it
  // without a null test.
  const pascal::Field* field_ = nullptr;
  TAccessorConvention convention_;  // the type's, found once its checks pass
};

}  // namespace

TCommandResult AddProperty(const TUnitSource& source, int line, TReadAccess read, TWriteAccess write) {
  try {
    // The constructor can refuse as well, so building and running share the try. Exceptions of
    // other types pass through to the caller.
    return TPropertyBuilder(source, line, read, write).Build();
  } catch (const TRefusal& refusal) {
    return RefusedResult(refusal.Kind, refusal.Message);
  }
}

}  // namespace classtools
