#include "classtools/engine/PropertyCompletion.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "classtools/engine/AccessorConvention.h"
#include "classtools/engine/BodyHeading.h"
#include "classtools/engine/BodyIndex.h"
#include "classtools/engine/NameClash.h"
#include "classtools/engine/OtherUnits.h"
#include "classtools/engine/TypeLayout.h"
#include "classtools/engine/TypeLookup.h"
#include "classtools/engine/UnitStyle.h"
#include "pascal/ReadError.h"
#include "pascal/Token.h"
#include "pascal/Tokens.h"

namespace classtools {

namespace {

using pascal::IsIdentifier;

// FCount, fCount: the name of a field; GetCount, Fetch: a method's.
bool IsFieldName(std::string_view s) { return s.size() >= 2 && (s[0] == 'F' || s[0] == 'f') && s[1] >= 'A' && s[1] <= 'Z'; }

bool CompletesProperties(pascal::TypeKind kind) {
  return kind == pascal::TypeKind::Class || kind == pascal::TypeKind::Object || kind == pascal::TypeKind::Record;
}

const pascal::Field* FieldNamed(const pascal::TypeDecl& type, std::string_view name) {
  for (const pascal::Field& f : type.fields)
    for (const std::string& n : f.names)
      if (pascal::SameName(n, name)) return &f;
  return nullptr;
}

// Whether `definition` is an enumeration, `(a, b = 2, c)`, with the value `name`.
bool EnumerationHas(std::string_view definition, std::string_view name) {
  std::vector<pascal::Token> tokens;
  try {
    tokens = pascal::Tokenize(definition);
  } catch (const pascal::ReadError&) {
    return false;
  }
  std::erase_if(tokens, [](const pascal::Token& t) {
    return t.kind == pascal::TokenKind::Comment || t.kind == pascal::TokenKind::Directive;
  });
  if (tokens.empty() || !tokens.front().Is("(")) return false;
  for (std::size_t i = 1; i < tokens.size(); ++i)
    if ((tokens[i - 1].Is("(") || tokens[i - 1].Is(",")) && tokens[i].kind == pascal::TokenKind::Identifier &&
        pascal::SameName(tokens[i].Name(), name))
      return true;
  return false;
}

// Whether `type` has a field, property or constant named `name`, or (with
// `methods`) a method.
bool NamesMember(const pascal::TypeDecl& type, std::string_view name, bool methods) {
  const auto named = [&](const std::string& n) { return pascal::SameName(n, name); };
  return std::any_of(type.fields.begin(), type.fields.end(),
                     [&](const pascal::Field& f) { return std::any_of(f.names.begin(), f.names.end(), named); }) ||
         std::any_of(type.properties.begin(), type.properties.end(),
                     [&](const pascal::Property& p) { return named(p.name); }) ||
         std::any_of(type.constants.begin(), type.constants.end(),
                     [&](const pascal::Constant& c) { return named(c.name); }) ||
         (methods && std::any_of(type.methods.begin(), type.methods.end(),
                                 [&](const pascal::Method& m) { return named(m.heading.Name()); }));
}

pascal::ParameterGroup Group(std::string name, std::string type, pascal::ParamModifier modifier = pascal::ParamModifier::None) {
  pascal::ParameterGroup g;
  g.modifier = modifier;
  g.names.push_back(std::move(name));
  g.type = std::move(type);
  return g;
}

// The members that properties of one type need, gathered property by
// property, then written at once. What cannot be placed raises
// TRefusedError with the reason.
class TMemberCompletion {
 public:
  TMemberCompletion(const TUnitSource& source, std::size_t typeIndex)
      : source_(source),
        unit_(source.Model()),
        type_(unit_.types[typeIndex]),
        typeIndex_(typeIndex),
        typeName_(QualifiedTypeName(unit_, typeIndex)) {}

  void Complete(const pascal::Property& p) {
    if (p.type.empty()) return;  // an inherited property made visible
    const std::size_t before = fields_.size() + classFields_.size() + methods_.size() + rewrites_.size();
    const bool bare = !p.Specifier("read") && !p.Specifier("write") && !p.Specifier("implements");
    if (bare) {
      CompleteBare(p);
    } else {
      for (const char* specifier : {"read", "write", "stored"})
        if (const std::string* name = p.Specifier(specifier)) Ensure(p, specifier, *name);
    }
    const std::size_t after = fields_.size() + classFields_.size() + methods_.size() + rewrites_.size();
    if (after != before && !first_) first_ = &p;
  }

  TNewAccessors Write(TInsertions& out) {
    TNewAccessors accessors;
    for (const auto& [line, text] : rewrites_) out.Replace(line, text);
    if (fields_.empty() && classFields_.empty() && methods_.empty()) return accessors;
    accessors.Bodies = bodies_;
    const pascal::Section& own = type_.sections[static_cast<std::size_t>(first_->section)];
    std::optional<std::size_t> target;
    for (std::size_t s = 0; s <= static_cast<std::size_t>(first_->section) && !target; ++s)
      if (IsPrivate(type_.sections[s])) target = s;
    if (!source_.StartsLine(first_->range)) Refuse("The property " + first_->name + " shares its line with other text");
    if (target) {
      const int section = static_cast<int>(*target);
      out.Add(FieldLine(section, false), Indented(fields_, MemberIndent(section)));
      out.Add(FieldLine(section, true), Indented(classFields_, MemberIndent(section)));
      const int methodLine =
          section < first_->section ? AfterMembers(source_, type_, section) : first_->range.begin.line;
      out.Add(methodLine, Indented(methods_, MemberIndent(section)));
      accessors.DeclaredAt = methodLine;
      return accessors;
    }
    // A new private part right before the property's own: before its keyword,
    // or, in the type's first part (which has none), before the property,
    // the part's visibility restored after it.
    const std::string memberIndent = source_.Indent(first_->range.begin.line);
    const std::string keywordIndent = KeywordIndent(source_, type_, memberIndent);
    std::vector<std::string> block{keywordIndent + "private"};
    for (const auto* list : {&fields_, &classFields_, &methods_})
      for (const std::string& line : Indented(*list, memberIndent)) block.push_back(line);
    int line = first_->range.begin.line;
    if (own.keyword) {
      if (!source_.StartsLine(*own.keyword)) Refuse("The visibility keyword before " + first_->name + " shares its line");
      line = own.keyword->begin.line;
    } else {
      block.push_back(keywordIndent + ImplicitVisibility());
    }
    out.Add(line, block);
    accessors.DeclaredAt = line;
    return accessors;
  }

 private:
  [[noreturn]] static void Refuse(const std::string& message) { throw TRefusedError(TRefusalKind::Layout, message); }

  bool Declared(std::string_view name) const {
    if (FindMember(unit_, typeIndex_, std::string(name))) return true;
    if (InheritedFromElsewhere(source_, typeIndex_, std::string(name))) return true;
    return std::any_of(taken_.begin(), taken_.end(), [&](const std::string& t) { return pascal::SameName(t, name); });
  }

  // The type of the accessors' `index` parameter: the enumeration a value
  // of the unit's names (`index ifoStrip` of `TOption = (ifoStrip, ...)`),
  // which the compiler wants the parameter to be, else Integer.
  std::string IndexType(const pascal::Property& p) const {
    const std::string* value = p.Specifier("index");
    if (!value || !IsIdentifier(*value)) return "Integer";
    for (const pascal::TypeDecl& t : unit_.types)
      if (t.kind == pascal::TypeKind::Other && t.enclosing == -1 && EnumerationHas(t.definition, *value)) return t.name;
    return "Integer";
  }

  // The property's index parameters as a heading's: `index n` first, then the array's.
  std::vector<pascal::ParameterGroup> IndexParams(const pascal::Property& p) const {
    std::vector<pascal::ParameterGroup> params;
    if (p.Specifier("index")) params.push_back(Group("AIndex", IndexType(p)));
    params.insert(params.end(), p.indexParams.begin(), p.indexParams.end());
    return params;
  }

  // Whether `name` is a parameter of the property's index.
  static bool IsIndexName(const std::vector<pascal::ParameterGroup>& params, std::string_view name) {
    for (const pascal::ParameterGroup& g : params)
      for (const std::string& n : g.names)
        if (pascal::SameName(n, name)) return true;
    return false;
  }

  // The methods named `name` that the type's ancestors (of the unit, then of
  // other units) show it; nullopt when one of them has another member of
  // that name.
  std::optional<std::vector<const pascal::Method*>> AncestorMethods(const std::string& name) const {
    std::vector<const pascal::Method*> methods;
    for (std::size_t ancestor : AncestorsInUnit(unit_, typeIndex_)) {
      const pascal::TypeDecl& t = unit_.types[ancestor];
      if (NamesMember(t, name, false)) return std::nullopt;
      for (const pascal::Method& m : t.methods)
        if (pascal::SameName(m.heading.Name(), name)) methods.push_back(&m);
    }
    if (InheritedFromElsewhere(source_, typeIndex_, name)) {
      const auto elsewhere = MethodsInheritedFromElsewhere(source_, typeIndex_, name);
      if (!elsewhere) return std::nullopt;
      methods.insert(methods.end(), elsewhere->begin(), elsewhere->end());
    }
    return methods;
  }

  // Whether method `m` can be the property's `read` (a function of its
  // index parameters returning its type) or `write` accessor (a procedure
  // taking them and a value of its type).
  bool FitsAccessor(const pascal::Property& p, std::string_view specifier, const pascal::Method& m) const {
    std::size_t indexCount = 0;
    for (const pascal::ParameterGroup& g : IndexParams(p)) indexCount += g.names.size();
    const pascal::RoutineHeading& h = m.heading;
    if (specifier == "read")
      return h.kind == pascal::RoutineKind::Function && ParameterCount(h) == indexCount &&
             pascal::SameName(h.resultType, p.type);
    return h.kind == pascal::RoutineKind::Procedure && ParameterCount(h) == indexCount + 1 && !h.params.empty() &&
           pascal::SameName(h.params.back().type, p.type);
  }

  // Whether the accessor `name` that `specifier` names can only be an
  // ancestor's method that does not fit the property (a getter of another
  // type: TCollection's GetItem for a property of TFieldDef): the compiler
  // refuses the property then, so the type declares its own.
  bool InheritedMisfit(const pascal::Property& p, std::string_view specifier, const std::string& name) const {
    if (specifier == "stored" || NamesMember(type_, name, true)) return false;
    if (std::any_of(taken_.begin(), taken_.end(), [&](const std::string& t) { return pascal::SameName(t, name); }))
      return false;
    const auto methods = AncestorMethods(name);
    if (!methods || methods->empty()) return false;
    return std::none_of(methods->begin(), methods->end(),
                        [&](const pascal::Method* m) { return FitsAccessor(p, specifier, *m); });
  }

  // Refuses the setter `name` that a bare property is to write with, where
  // the type or an ancestor declares that name and no method of it fits.
  void CheckBareSetter(const pascal::Property& p, const std::string& name) const {
    std::vector<const pascal::Method*> methods;
    for (const pascal::Method& m : type_.methods)
      if (pascal::SameName(m.heading.Name(), name)) methods.push_back(&m);
    const auto inherited = AncestorMethods(name);
    if (NamesMember(type_, name, false) || !inherited)
      throw TRefusedError(TRefusalKind::NameClash, "Cannot write " + p.name + " with " + name +
                                                       ": a member of " + type_.name + " or of an ancestor has that name");
    methods.insert(methods.end(), inherited->begin(), inherited->end());
    if (methods.empty() ||
        std::any_of(methods.begin(), methods.end(), [&](const pascal::Method* m) { return FitsAccessor(p, "write", *m); }))
      return;
    throw TRefusedError(TRefusalKind::NameClash, "Cannot use " + name + ": the method " + methods.front()->heading.Name() +
                                                     " (" + LineName(methods.front()->range.begin.line) +
                                                     ") does not fit procedure " + name + "(" + p.type + ")");
  }

  void Ensure(const pascal::Property& p, std::string_view specifier, const std::string& name) {
    if (!IsIdentifier(name) || (Declared(name) && !InheritedMisfit(p, specifier, name))) return;
    const bool stored = specifier == "stored";
    if (stored && (pascal::SameName(name, "True") || pascal::SameName(name, "False"))) return;
    const bool indexed = !p.indexParams.empty() || p.Specifier("index");
    if (IsFieldName(name) && !indexed) {
      AddField(p, name, stored ? "Boolean" : p.type);
      return;
    }
    if (specifier == "read") AddGetter(p, name);
    else if (specifier == "write") AddSetter(p, name);
    else AddStoredFunction(p, name);
  }

  void CompleteBare(const pascal::Property& p) {
    if (p.range.begin.line != p.range.end.line || !p.indexParams.empty()) return;
    const std::string wanted = "F" + p.name;
    const pascal::Field* existing = FieldNamed(type_, wanted);
    std::string field = wanted;
    if (existing) {
      for (const std::string& n : existing->names)
        if (pascal::SameName(n, wanted)) field = n;
      // The property reads the field: it must be of its type.
      if (!pascal::SameName(existing->type, p.type) || (p.isClass && !existing->isClassVar))
        throw TRefusedError(TRefusalKind::NameClash, "Cannot read " + p.name + " from " + field + ": the field " +
                                                         field + " (" + LineName(existing->range.begin.line) +
                                                         ") is of type " + existing->type + ", not " + p.type);
    }
    const std::string setter = Convention().Setter(p.name);
    if (Declared(setter)) CheckBareSetter(p, setter);
    // The specifiers go before the ';' after the type.
    const std::string_view text = source_.Text();
    const std::size_t lineStart = p.range.begin.offset - static_cast<std::size_t>(p.range.begin.column);
    const std::size_t colon = text.find(':', p.nameRange.end.offset);
    const std::size_t semicolon = colon == std::string_view::npos ? colon : text.find(';', colon);
    if (semicolon == std::string_view::npos || semicolon >= p.range.end.offset) return;
    std::string line(source_.Line(p.range.begin.line));
    line.insert(semicolon - lineStart, " read " + field + " write " + setter);
    rewrites_.emplace_back(p.range.begin.line, std::move(line));
    if (!existing && !Declared(field)) AddField(p, field, p.type);
    if (!Declared(setter)) AddSetter(p, setter);
  }

  void AddField(const pascal::Property& p, const std::string& name, const std::string& type) {
    (p.isClass ? classFields_ : fields_).push_back((p.isClass ? "class var " : "") + name + ": " + type + ";");
    fieldTypes_.emplace_back(name, type);
    taken_.push_back(name);
  }

  // The field of the property's name and type (FCount for Count), declared or
  // new, that an accessor of a plain property reads and writes.
  std::optional<std::string> BackingField(const pascal::Property& p) const {
    if (!p.indexParams.empty() || p.Specifier("index")) return std::nullopt;
    const std::string wanted = "F" + p.name;
    if (const pascal::Field* f = FieldNamed(type_, wanted); f && pascal::SameName(f->type, p.type) && f->isClassVar == p.isClass)
      for (const std::string& n : f->names)
        if (pascal::SameName(n, wanted)) return n;
    for (const auto& [name, type] : fieldTypes_)
      if (pascal::SameName(name, wanted) && pascal::SameName(type, p.type)) return name;
    return std::nullopt;
  }

  void AddMethod(const pascal::Property& p, pascal::RoutineHeading heading, std::vector<std::string> statements) {
    heading.isClass = p.isClass;
    const std::string kind = heading.kind == pascal::RoutineKind::Function ? "function " : "procedure ";
    const std::string name = heading.nameParts.front().name;
    const std::string params = ParameterList(heading);
    const std::string result = heading.resultType.empty() ? "" : ": " + heading.resultType;
    const std::string prefix = p.isClass ? "class " : "";
    methods_.push_back(prefix + kind + name + params + result + ";" + (p.isClass ? " static;" : ""));
    bodies_.push_back(BodyLines(source_.Style(), prefix + kind + typeName_ + "." + name + params + result + ";", statements));
    taken_.push_back(name);
  }

  static pascal::RoutineHeading Heading(pascal::RoutineKind kind, const std::string& name,
                                        std::vector<pascal::ParameterGroup> params, std::string resultType) {
    pascal::RoutineHeading h;
    h.kind = kind;
    h.nameParts.push_back({name, "", {}});
    h.hasParamList = !params.empty();
    h.params = std::move(params);
    h.resultType = std::move(resultType);
    return h;
  }

  std::string ResultName(const std::string& function) const { return source_.HasResult() ? "Result" : function; }

  void AddGetter(const pascal::Property& p, const std::string& name) {
    std::vector<std::string> statements;
    if (const auto field = BackingField(p)) statements.push_back(ResultName(name) + " := " + *field + ";");
    AddMethod(p, Heading(pascal::RoutineKind::Function, name, IndexParams(p), p.type), statements);
  }

  void AddSetter(const pascal::Property& p, const std::string& name) {
    std::vector<pascal::ParameterGroup> params = IndexParams(p);
    std::string value = Convention().Param(p.name);
    for (const std::string& candidate : {value, std::string("AValue"), std::string("NewValue"), std::string("Value")}) {
      if (!FindMember(unit_, typeIndex_, candidate) && !InheritedFromElsewhere(source_, typeIndex_, candidate) &&
          !pascal::SameName(candidate, p.name) &&
          !IsIndexName(params, candidate)) {
        value = candidate;
        break;
      }
    }
    params.push_back(
        Group(value, p.type, Convention().ConstParam ? pascal::ParamModifier::Const : pascal::ParamModifier::None));
    std::vector<std::string> statements;
    if (const auto field = BackingField(p)) statements.push_back(*field + " := " + value + ";");
    AddMethod(p, Heading(pascal::RoutineKind::Procedure, name, std::move(params), ""), statements);
  }

  void AddStoredFunction(const pascal::Property& p, const std::string& name) {
    std::vector<pascal::ParameterGroup> params;
    if (p.Specifier("index")) params.push_back(Group("AIndex", IndexType(p)));
    AddMethod(p, Heading(pascal::RoutineKind::Function, name, std::move(params), "Boolean"),
              {ResultName(name) + " := True;"});
  }

  // The line new fields go before: after the section's last field of their
  // kind (instance or class), else after its keyword (for instance fields:
  // before any constant or class var block, which would take them in), or,
  // for class fields, after its declarations.
  int FieldLine(int section, bool classFields) const {
    std::optional<int> last;
    for (const pascal::Field& f : type_.fields)
      if (f.section == section && f.isClassVar == classFields) last = std::max(last.value_or(0), f.range.end.line);
    if (last) return *last + 1;
    if (classFields) return AfterDeclarations(source_, type_, section);
    const pascal::Section& s = type_.sections[static_cast<std::size_t>(section)];
    return (s.keyword ? s.keyword->end.line : s.range.begin.line) + 1;
  }

  std::string MemberIndent(int section) const {
    for (const pascal::Field& f : type_.fields)
      if (f.section == section && source_.StartsLine(f.range)) return source_.Indent(f.range.begin.line);
    return source_.Indent(first_->range.begin.line);
  }

  static std::vector<std::string> Indented(const std::vector<std::string>& lines, const std::string& indent) {
    std::vector<std::string> out;
    for (const std::string& l : lines) out.push_back(indent + l);
    return out;
  }

  // The visibility of a type's first part, which has no keyword: published
  // for a class whose ancestors leave the unit (the component classes'
  // streamed part), else public.
  std::string ImplicitVisibility() const {
    if (type_.kind != pascal::TypeKind::Class) return "public";
    const std::vector<std::size_t> chain = AncestorsInUnit(unit_, typeIndex_);
    const pascal::TypeDecl& last = chain.empty() ? type_ : unit_.types[chain.back()];
    if (last.ancestors.empty() || pascal::SameName(last.ancestors.front(), "TObject")) return "public";
    // Where the used units show the chain, published only below TPersistent.
    if (source_.Place()) {
      std::string unseen;
      const std::vector<TTypeAt> across = AncestorsAcrossUnits(source_, typeIndex_, &unseen);
      if (unseen.empty() && !across.empty()) {
        const bool persistent = std::any_of(across.begin(), across.end(), [](const TTypeAt& t) {
          return pascal::SameName(t.Type().name, "TPersistent");
        });
        return persistent ? "published" : "public";
      }
    }
    return "published";
  }

  const TUnitSource& source_;
  const pascal::Unit& unit_;
  const pascal::TypeDecl& type_;
  std::size_t typeIndex_;
  // Found on first need: most types need no new member, and the unit-wide
  // fallback looks at every type.
  const TAccessorConvention& Convention() {
    if (!convention_) convention_ = TAccessorConvention::Of(unit_, typeIndex_);
    return *convention_;
  }

  std::optional<TAccessorConvention> convention_;
  std::string typeName_;
  std::vector<std::string> fields_, classFields_, methods_, taken_;
  std::vector<std::pair<std::string, std::string>> fieldTypes_;  // the new fields: name, type
  std::vector<std::vector<std::string>> bodies_;
  std::vector<std::pair<int, std::string>> rewrites_;
  const pascal::Property* first_ = nullptr;  // the first property that needs a member
};

}  // namespace

TNewAccessors DeclareMissingMembers(const TUnitSource& source, std::size_t typeIndex,
                                    const std::vector<const pascal::Property*>& properties, TInsertions& out) {
  if (!CompletesProperties(source.Model().types[typeIndex].kind)) return {};
  TMemberCompletion completion(source, typeIndex);
  for (const pascal::Property* p : properties) completion.Complete(*p);
  return completion.Write(out);
}

std::vector<TPlannedBody> WithAccessors(const pascal::TypeDecl& type, std::vector<TPlannedBody> plan,
                                        TNewAccessors accessors) {
  if (accessors.Bodies.empty()) return plan;
  const std::vector<const pascal::Method*> methods = MethodsInOrder(type);
  std::size_t at = 0;
  while (at < methods.size() && at < plan.size() && methods[at]->range.begin.line < accessors.DeclaredAt) ++at;
  std::vector<TPlannedBody> added;
  for (std::vector<std::string>& body : accessors.Bodies) added.push_back({nullptr, std::move(body)});
  plan.insert(plan.begin() + static_cast<long>(at), std::make_move_iterator(added.begin()),
              std::make_move_iterator(added.end()));
  return plan;
}

TCommandResult CompleteProperty(const TUnitSource& source, int line) {
  const pascal::Unit& unit = source.Model();
  for (std::size_t t = 0; t < unit.types.size(); ++t) {
    const pascal::TypeDecl& type = unit.types[t];
    if (!type.range.CoversLine(line)) continue;
    for (const pascal::Property& p : type.properties) {
      if (!p.range.CoversLine(line)) continue;
      if (!CompletesProperties(type.kind))
        return RefusedResult(TRefusalKind::Unsupported, "The property " + p.name + " (" + LineName(line) +
                                                            ") belongs to " + type.name +
                                                            ", whose accessors have no bodies to complete");
      TInsertions out;
      TNewAccessors accessors = DeclareMissingMembers(source, t, {&p}, out);
      std::vector<TPlannedBody> plan;
      for (const pascal::Method* m : MethodsInOrder(type)) plan.push_back({source.Bodies().Find(t, m->heading), {}});
      PlaceBodies(source, source.Style(), WithAccessors(type, std::move(plan), std::move(accessors)),
                  FirstBodyLine(unit, t), out);
      if (out.Empty())
        return NotedResult({}, "The property " + p.name + " is complete: what it reads, writes and stores is declared");
      return InsertionsResult(out);
    }
  }
  return RefusedResult(TRefusalKind::NothingOnLine,
                       "No property is declared on " + LineName(line) +
                           " (Complete Property needs the cursor on a property of a class, object or record)");
}

}  // namespace classtools
