// The form reader: applies a stored form's text to a root component.
#include <algorithm>
#include <cctype>
#include <vector>

#include "vcl/Component.h"
#include "vcl/FormLexer.h"
#include "vcl/Format.h"
#include "vcl/Resources.h"
#include "vcl/Streaming.h"
#include "vcl/SysUtils.h"
#include "vcl/TypeInfo.h"

namespace {
// Deeper nesting than this is refused, so that a hostile form cannot exhaust the stack.
constexpr int kMaxDepth = 64;

// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF.
std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}
}  // namespace

/// Reads one or more forms into a root; then Finish() runs the Loaded calls.
/// Until then (and also when reading fails) the destructor takes csLoading
/// and csReading off every component it touched.
class TFormReader {
 public:
  // The root is flagged here and kept out of loaded_, so each step that covers every component
  // handles root_ separately.
  explicit TFormReader(TComponent* root) : root_(root) {
    root_->SetStateFlag(csLoading, true);
    root_->SetStateFlag(csReading, true);
  }
  ~TFormReader() {
    ClearFlags(root_);
    for (TComponent* c : loaded_) ClearFlags(c);
  }
  TFormReader(const TFormReader&) = delete;
  TFormReader& operator=(const TFormReader&) = delete;

  // May be called several times on one reader, with loaded_ growing across the calls. lexer_
  // points to a local object, so the parsing methods below work only while this call runs.
  void ReadForm(std::string_view text, std::string_view formName) {
    TFormLexer lexer(text, formName);
    lexer_ = &lexer;
    form_ = std::string(formName);
    const TFormToken& first = lexer.Peek();
    if (first.Kind != TFormTokenKind::Ident || !(SameIdent(first.Text, "object") || SameIdent(first.Text, "inherited")))
      lexer.Fail(first.Line, "'object' expected");
    ReadObject(nullptr, 0);
    const TFormToken& rest = lexer.Peek();
    if (rest.Kind != TFormTokenKind::End) lexer.Fail(rest.Line, "Text after the final 'end'");
    lexer_ = nullptr;
  }

  /// Loaded on the root, then on every component read, in the order read.
  void Finish() {
    // csReading goes off everywhere before the first Loaded call, so a Loaded override that looks
    // at another component read here finds its reading finished.
    for (TComponent* c : loaded_) c->SetStateFlag(csReading, false);
    root_->SetStateFlag(csReading, false);
    root_->Loaded();
    // TComponent::Loaded clears this flag already; clearing it again covers an override that does
    // not call the base.
    root_->SetStateFlag(csLoading, false);
    for (TComponent* c : loaded_) {
      c->Loaded();
      c->SetStateFlag(csLoading, false);
    }
  }

 private:
  static void ClearFlags(TComponent* c) {
    c->SetStateFlag(csLoading, false);
    c->SetStateFlag(csReading, false);
  }

  [[noreturn]] void Fail(int line, std::string_view what) { lexer_->Fail(line, what); }

  // Runs `step`, adding the form and line to the message of an error it
  // raises (the exception keeps its class).
  template <class F>
  void AtLine(int line, F&& step) {
    try {
      step();
    } catch (Exception& e) {
      // An EReadError is left alone because the errors raised through the lexer already carry form
      // and line. Other exceptions get the place added to the caught object itself, and the bare
      // throw passes that same object on with its own class.
      if (dynamic_cast<EReadError*>(&e) == nullptr) e.SetMessage(FormErrorText(form_, line, e.Message()));
      throw;
    }
  }

  std::string ExpectIdent(std::string_view what) {
    TFormToken t = lexer_->Next();
    if (t.Kind != TFormTokenKind::Ident) Fail(t.Line, Format("%s expected", {std::string(what)}));
    return t.Text;
  }

  void ExpectSymbol(char symbol) {
    TFormToken t = lexer_->Next();
    if (t.Kind != TFormTokenKind::Symbol || t.Symbol != symbol) Fail(t.Line, Format("'%s' expected", {std::string(1, symbol)}));
  }

  // `enclosing` is nullptr for the root object.
  void ReadObject(TComponent* enclosing, int depth) {
    // The root has depth 0, so 64 levels of objects below it are accepted and the next one is
    // refused before it recurses.
    if (depth > kMaxDepth) Fail(lexer_->Peek().Line, "Objects nested too deeply");
    const TFormToken head = lexer_->Next();  // object | inherited
    const bool inherited = SameIdent(head.Text, "inherited");
    std::string name = ExpectIdent("Component name");
    std::string className;
    // Both "object Button1: TButton" and "object TButton" are accepted. Only the ':' tells them
    // apart, so the first identifier is taken as a name and becomes the class name when no ':'
    // follows.
    if (lexer_->Peek().Kind == TFormTokenKind::Symbol && lexer_->Peek().Symbol == ':') {
      lexer_->Next();
      className = ExpectIdent("Class name");
    } else {
      className = std::move(name);
      name.clear();
    }

    TComponent* target = enclosing == nullptr ? BeginRoot(head.Line, name, className)
                                              : BeginChild(head.Line, enclosing, inherited, name, className);
    for (;;) {
      // This reference is into the lexer and changes with the next token, so the branches below
      // leave the token unread and let ReadObject or ReadProperty take it.
      const TFormToken& t = lexer_->Peek();
      if (t.Kind == TFormTokenKind::End) Fail(t.Line, "Unexpected end of form: 'end' expected");
      if (t.Kind != TFormTokenKind::Ident) Fail(t.Line, "Property name or 'end' expected");
      // "end", "object" and "inherited" are tested before properties, which makes them reserved
      // words: a property with such a name could not be read.
      if (SameIdent(t.Text, "end")) {
        lexer_->Next();
        return;
      }
      if (SameIdent(t.Text, "object") || SameIdent(t.Text, "inherited")) {
        ReadObject(target, depth + 1);
        continue;
      }
      ReadProperty(target);
    }
  }

  TComponent* BeginRoot(int line, const std::string& name, const std::string& className) {
    bool matches = false;
    // Walks up from the root's class, so a form written for an ancestor can be read into a
    // descendant. InitInheritedComponent depends on this when it reads the ancestors' forms into
    // one instance.
    for (TClass k = root_->ClassType(); k != nullptr && !matches; k = k->Parent) matches = SameIdent(k->Name, className);
    if (!matches) Fail(line, Format("Form of class %s cannot be read into a %s", {className, root_->ClassName()}));
    if (!name.empty()) AtLine(line, [&] { root_->SetName(name); });
    return root_;
  }

  TComponent* BeginChild(int line, TComponent* enclosing, bool inherited, const std::string& name,
                         const std::string& className) {
    // An inherited entry creates nothing. Its class must match the existing component's own class,
    // not merely an ancestor of it, and an entry without a name fails because FindComponent finds
    // nothing for "".
    if (inherited) {
      // A component that an ancestor's form created, read again into.
      TComponent* existing = enclosing->FindComponent(name);
      if (existing == nullptr || !SameIdent(existing->ClassName(), className))
        Fail(line, Format("Inherited component %s: %s not found", {name, className}));
      Remember(existing);
      return existing;
    }
    const TFieldSlot slot = FieldFor(enclosing, name);
    TClass cls = nullptr;
    if (slot.Field != nullptr) {
      TClass declared = slot.Field->FieldClass();
      // The field's declared class is used directly when its name matches, which spares a lookup
      // by name. When the form names another class, such as a descendant, FindClass must supply it
      // and the field's Set below decides whether it fits.
      if (declared != nullptr && SameIdent(declared->Name, className)) cls = declared;
    }
    if (cls == nullptr) cls = FindClass(className);
    if (cls == nullptr) Fail(line, Format("Class %s not found", {className}));
    if (cls->Factory == nullptr) Fail(line, Format("Class %s cannot be created", {className}));

    TComponent* created = nullptr;
    AtLine(line, [&] { created = cls->Factory(enclosing); });
    // From here the new component belongs to `enclosing`, so an error below
    // leaves nothing that its owner does not free. A new component cannot be
    // in the list yet, so it is not searched for.
    loaded_.push_back(created);
    created->SetStateFlag(csLoading, true);
    created->SetStateFlag(csReading, true);
    // Named only after the flags are set, so a SetName override can tell that a form is being
    // read. A duplicate or invalid name throws here and is reported with the line of the object's
    // header.
    AtLine(line, [&] { created->SetName(name); });
    if (slot.Field != nullptr && !slot.Field->Set(*slot.Holder, created))
      Fail(line, Format("Field %s cannot hold a %s", {name, created->ClassName()}));
    return created;
  }

  // A published field and the object that has it.
  struct TFieldSlot {
    const TFieldInfo* Field = nullptr;
    TObject* Holder = nullptr;
  };

  // The root's published field of that name, else the enclosing component's.
  TFieldSlot FieldFor(TComponent* enclosing, std::string_view name) const {
    if (name.empty()) return {};
    // The root comes first, so a component nested in a panel still lands in the form's field of
    // that name; the enclosing component's fields are tried only when the root has none.
    if (const TFieldInfo* f = root_->ClassType()->FindField(name)) return {f, root_};
    if (enclosing != root_)
      if (const TFieldInfo* f = enclosing->ClassType()->FindField(name)) return {f, enclosing};
    return {};
  }

  // Components read into again (inherited) may already be in the list.
  void Remember(TComponent* c) {
    // The list is searched so that Loaded runs once per component even when several forms read
    // into it. The root is left out because Finish calls its Loaded separately.
    if (c != root_ && std::find(loaded_.begin(), loaded_.end(), c) == loaded_.end()) loaded_.push_back(c);
  }

  void ReadProperty(TComponent* target) {
    const TFormToken nameToken = lexer_->Next();
    ExpectSymbol('=');
    // Looked up in the class of the target itself, unlike event methods, which ReadEvent looks up
    // in the root's class.
    const TPropInfo* prop = target->ClassType()->FindProperty(nameToken.Text);
    if (prop == nullptr)
      Fail(nameToken.Line, Format("Property %s does not exist in %s", {nameToken.Text, target->ClassName()}));
    // Taken from the value, not the name, since the value may stand on a later line; errors raised
    // by the setter then point to it.
    const int line = lexer_->Peek().Line;
    switch (prop->Kind) {
      case TPropKind::String: {
        TFormToken v = Value(TFormTokenKind::String, *prop, "a string");
        AtLine(line, [&] { prop->SetText(*target, v.Text); });
        break;
      }
      case TPropKind::Integer: {
        TFormToken v = Value(TFormTokenKind::Integer, *prop, "an integer");
        // Checked on the full long long before the setter sees it; both bounds are themselves
        // allowed.
        if (v.Integer < prop->MinValue || v.Integer > prop->MaxValue)
          Fail(v.Line, Format("Value %s of property %s out of range", {std::to_string(v.Integer), prop->Name}));
        AtLine(line, [&] { prop->SetOrdinal(*target, v.Integer); });
        break;
      }
      case TPropKind::Boolean: {
        TFormToken v = Value(TFormTokenKind::Ident, *prop, "True or False");
        if (!SameIdent(v.Text, "True") && !SameIdent(v.Text, "False"))
          Fail(v.Line, Format("Invalid value for property %s: True or False expected", {prop->Name}));
        AtLine(line, [&] { prop->SetOrdinal(*target, SameIdent(v.Text, "True") ? 1 : 0); });
        break;
      }
      case TPropKind::Enumeration: {
        TFormToken v = Value(TFormTokenKind::Ident, *prop, "an identifier");
        const long long ordinal = Ordinal(*prop, v);
        AtLine(line, [&] { prop->SetOrdinal(*target, ordinal); });
        break;
      }
      case TPropKind::Set: {
        const long long bits = ReadSet(*prop);
        AtLine(line, [&] { prop->SetOrdinal(*target, bits); });
        break;
      }
      case TPropKind::Strings: {
        TStringList lines = ReadLines(*prop);
        AtLine(line, [&] { prop->SetLines(*target, lines); });
        break;
      }
      case TPropKind::Binary: {
        // The lexer has already turned the hex pairs into raw bytes, so v.Text may contain zero
        // bytes and is handed on as a whole string.
        TFormToken v = Value(TFormTokenKind::Binary, *prop, "binary data");
        AtLine(line, [&] { prop->SetText(*target, v.Text); });
        break;
      }
      case TPropKind::Event:
        ReadEvent(*target, *prop);
        break;
    }
  }

  TFormToken Value(TFormTokenKind kind, const TPropInfo& prop, std::string_view what) {
    TFormToken v = lexer_->Next();
    if (v.Kind != kind) Fail(v.Line, Format("Invalid value for property %s: %s expected", {prop.Name, std::string(what)}));
    return v;
  }

  long long Ordinal(const TPropInfo& prop, const TFormToken& v) {
    // The ordinal is the position in Names, compared without regard to case. With the names of
    // TExpertStyle, esProject gives 2. The order of the names must therefore follow the
    // enumeration.
    for (int i = 0; i < prop.NameCount; ++i)
      if (SameIdent(prop.Names[i], v.Text)) return i;
    Fail(v.Line, Format("Invalid value %s for property %s", {v.Text, prop.Name}));
  }

  long long ReadSet(const TPropInfo& prop) {
    TFormToken open = lexer_->Next();
    if (open.Kind != TFormTokenKind::Symbol || open.Symbol != '[')
      Fail(open.Line, Format("Invalid value for property %s: '[' expected", {prop.Name}));
    // Each member sets the bit of its ordinal. With the names of TIMenuFlag, [mfEnabled,
    // mfChecked] sets bits 1 and 3, giving 2 + 8 = 10. Naming a member twice changes nothing, and
    // [] gives 0.
    long long bits = 0;
    if (lexer_->Peek().Kind == TFormTokenKind::Symbol && lexer_->Peek().Symbol == ']') {
      lexer_->Next();
      return bits;
    }
    for (;;) {
      // A member must follow each comma, so a trailing comma as in [mfEnabled,] is an error.
      TFormToken member = lexer_->Next();
      if (member.Kind != TFormTokenKind::Ident) Fail(member.Line, Format("Set member of %s expected", {prop.Name}));
      bits |= 1LL << Ordinal(prop, member);
      TFormToken sep = lexer_->Next();
      if (sep.Kind == TFormTokenKind::Symbol && sep.Symbol == ']') return bits;
      if (sep.Kind != TFormTokenKind::Symbol || sep.Symbol != ',') Fail(sep.Line, "',' or ']' expected");
    }
  }

  TStringList ReadLines(const TPropInfo& prop) {
    TFormToken open = lexer_->Next();
    if (open.Kind != TFormTokenKind::Symbol || open.Symbol != '(')
      Fail(open.Line, Format("Invalid value for property %s: '(' expected", {prop.Name}));
    // The strings follow each other without commas, one token per line of the list. 'a' 'b' gives
    // two lines, while 'a' + 'b' is joined by the lexer and gives one; () gives an empty list.
    TStringList lines;
    for (;;) {
      TFormToken t = lexer_->Next();
      if (t.Kind == TFormTokenKind::Symbol && t.Symbol == ')') return lines;
      if (t.Kind != TFormTokenKind::String) Fail(t.Line, Format("String or ')' expected in %s", {prop.Name}));
      lines.Add(std::move(t.Text));
    }
  }

  void ReadEvent(TComponent& target, const TPropInfo& prop) {
    TFormToken v = Value(TFormTokenKind::Ident, prop, "a method name");
    // Handlers are methods of the root, however deeply the target is nested, so both the lookup
    // and the later Bind use root_.
    const TMethodInfo* method = root_->ClassType()->FindMethod(v.Text);
    if (method == nullptr) Fail(v.Line, Format("Method %s not found in %s", {v.Text, root_->ClassName()}));
    // Compares the types pointed to, not the addresses. This must come before SetEvent, which
    // receives the handler as a std::any and so without a type checked at compile time.
    if (*method->EventType != *prop.EventType)
      Fail(v.Line, Format("Method %s does not fit event %s", {v.Text, prop.Name}));
    std::any handler = method->Bind(root_);
    if (!handler.has_value()) Fail(v.Line, Format("Method %s not found in %s", {v.Text, root_->ClassName()}));
    AtLine(v.Line, [&] { prop.SetEvent(target, handler); });
  }

  TComponent* root_;
  std::vector<TComponent*> loaded_;
  TFormLexer* lexer_ = nullptr;
  std::string form_;
};

void ReadComponentFromText(TComponent* root, std::string_view text, std::string_view formName) {
  // If reading throws, the reader's destructor takes the flags off again. Components created up to
  // then stay with their owners, and no Loaded call has been made.
  TFormReader reader(root);
  reader.ReadForm(text, formName);
  reader.Finish();
}

bool InitInheritedComponent(TComponent* instance, TClass rootAncestor) {
  // The classes below the root ancestor, the instance's own class last.
  std::vector<TClass> chain;
  // Collected from the instance's class upwards, then reversed, so that an ancestor's form comes
  // first: its components must exist before a descendant's "inherited" entries look for them. The
  // root ancestor itself is left out.
  for (TClass k = instance->ClassType(); k != nullptr && k != rootAncestor; k = k->Parent) chain.push_back(k);
  std::reverse(chain.begin(), chain.end());

  struct TForm {
    std::string Name;
    std::string_view Text;
  };
  std::vector<TForm> forms;
  for (TClass k : chain) {
    std::string resource = Upper(k->Name);
    // A class without a form resource is passed over, so a descendant that adds only code still
    // gets its ancestors' forms.
    if (auto text = FindResource(resource)) forms.push_back({std::move(resource), *text});
  }
  // Returns before a reader exists, so an instance without forms gets no flags and no Loaded call.
  if (forms.empty()) return false;

  // One reader serves all the forms, so Loaded runs once for each component, after the last form
  // has been applied, and not after each form.
  TFormReader reader(instance);
  for (const TForm& f : forms) reader.ReadForm(f.Text, f.Name);
  reader.Finish();
  return true;
}
