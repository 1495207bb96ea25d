#pragma once
// Class information: one declarative table per class, read by the form
// reader, the form writer and anything that lists properties.
//
// In the header, inside the class body:   WEX_CLASS(TMyItem, TComponent)
// In the .cpp (no static registration objects; built on first use):
//   WEX_DEFINE_CLASS(TMyItem, TComponent) {
//     cls.Property("Caption", &TMyItem::Caption, &TMyItem::SetCaption);     // getter: fn returning T / const T&, or a data member
//     cls.Property("Enabled", &TMyItem::GetEnabled, &TMyItem::SetEnabled).Default(true);
//     cls.Property("Lines", &TMyItem::GetLines, &TMyItem::SetLines);        // TStrings* (setter takes TStrings* or const TStrings&)
//     cls.Property("OnClick", &TMyItem::FOnClick, &TMyItem::FOnClick);      // an event, TEvent<...>
//     cls.Field("Child", &TMyItem::Child);            // published field: a component pointer member
//     cls.Method("ChildClick", &TMyItem::ChildClick); // published method: stored events bind to it by name
//   }
// A component class with a public constructor C(TComponent* owner) gets a
// factory (its virtual constructor); abstract and other classes get none.
//
// Property kinds: string (std::string), integer (any integral type but bool,
// range-checked), Boolean, enumeration (names from TEnumInfo<E>), set
// (TSet<E,N>, names from TEnumInfo<E>), line list (a TStrings, by pointer or
// value), binary (a pointer to a class with Data()/SetData(std::string), e.g.
// TIcon*), and event (TEvent<...>).
//
// Stored rule: a property is written unless it equals its declared default
// (.Default(v)); without one, unless it holds the empty value of its kind
// ("", 0, False, the first enumeration value, [], no lines, no data, no
// handler). .AlwaysStored() writes it always; .Stored(&C::IsXStored) decides
// by a member function.

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vcl/Events.h"
#include "vcl/Object.h"
#include "vcl/Sets.h"
#include "vcl/Strings.h"

class TComponent;

// ---------------------------------------------------------------- enumerations

/// Names of an enumeration's values, in ordinal order; defined with WEX_ENUM_NAMES.
template <class E>
struct TEnumInfo;

/// At global scope: WEX_ENUM_NAMES(TInsertAction, "iaBefore", "iaAfter", "iaChild");
#define WEX_ENUM_NAMES(E, ...)                                                         \
  template <>                                                                          \
  struct TEnumInfo<E> {                                                                \
    static constexpr const char* Names[] = {__VA_ARGS__};                              \
    static constexpr int Count = static_cast<int>(sizeof(Names) / sizeof(Names[0]));   \
  }

template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires {
  TEnumInfo<E>::Names;
  TEnumInfo<E>::Count;
};

/// Case-insensitive comparison of identifiers, as Object Pascal compares them.
bool SameIdent(std::string_view a, std::string_view b);

/// The stored name of `v`; its ordinal in decimal when outside the table.
template <HasEnumNames E>
std::string EnumName(E v) {
  const auto i = static_cast<long long>(v);
  if (i >= 0 && i < TEnumInfo<E>::Count) return TEnumInfo<E>::Names[i];
  return std::to_string(i);
}

/// The value named `name` (case-insensitive), or none.
template <HasEnumNames E>
std::optional<E> EnumValue(std::string_view name) {
  for (int i = 0; i < TEnumInfo<E>::Count; ++i)
    if (SameIdent(TEnumInfo<E>::Names[i], name)) return static_cast<E>(i);
  return std::nullopt;
}

// ---------------------------------------------------------------- tables

enum class TPropKind { String, Integer, Boolean, Enumeration, Set, Strings, Binary, Event };

/// A published property. Access goes through type-erased functions that take
/// an object of the declaring class (or a descendant) as a TObject.
struct TPropInfo {
  std::string Name;
  TPropKind Kind = TPropKind::String;
  TClass Owner = nullptr;                          // the declaring class
  const char* const* Names = nullptr;              // enumeration and set: member names
  int NameCount = 0;
  long long MinValue = 0, MaxValue = 0;            // integer: the type's range
  const std::type_info* EventType = nullptr;       // event: the TEvent<...> type

  // Integer, Boolean (0/1), Enumeration (ordinal), Set (bits).
  std::function<long long(const TObject&)> GetOrdinal;
  std::function<void(TObject&, long long)> SetOrdinal;
  // String (the text), Binary (the bytes), Event (GetText only: the method name, "" when unassigned).
  std::function<std::string(const TObject&)> GetText;
  std::function<void(TObject&, const std::string&)> SetText;
  // Strings.
  std::function<TStringList(const TObject&)> GetLines;
  std::function<void(TObject&, const TStrings&)> SetLines;
  // Event: `event` holds a value of type *EventType.
  std::function<bool(const TObject&)> EventAssigned;
  std::function<void(TObject&, const std::any& event)> SetEvent;

  /// Whether the form writer writes the property of `object`.
  std::function<bool(const TObject&)> IsStored;
};

/// A published field: a component pointer member that the form reader fills
/// with the stored component of the same name.
struct TFieldInfo {
  std::string Name;
  TClass (*FieldClass)() = nullptr;               // the member's declared class (resolved lazily)
  /// Stores `value` in `object`'s field; false (and nothing stored) when
  /// `value` is not of the field's class. nullptr clears it.
  std::function<bool(TObject& object, TComponent* value)> Set;
  std::function<TComponent*(const TObject& object)> Get;
};

/// A published method: stored events bind to it by name.
struct TMethodInfo {
  std::string Name;
  const std::type_info* EventType = nullptr;      // the TEvent<...> that can hold it
  /// A TEvent<...> (of type *EventType) bound to `target`'s method.
  std::function<std::any(TObject* target)> Bind;
  std::string PointerBytes;                       // the member pointer, to recognise a bound handler
};

struct TClassInfo {
  using Setup = void (*)(TClassInfo&);
  TClassInfo(std::string name, TClass parent, Setup setup);
  ~TClassInfo();
  TClassInfo(const TClassInfo&) = delete;
  TClassInfo& operator=(const TClassInfo&) = delete;

  std::string Name;
  TClass Parent = nullptr;
  std::vector<std::unique_ptr<TPropInfo>> Properties;   // own, in declaration order
  std::vector<std::unique_ptr<TFieldInfo>> Fields;
  std::vector<std::unique_ptr<TMethodInfo>> Methods;
  /// The first construction phase (new C(owner)); nullptr when the class has none.
  TComponent* (*Factory)(TComponent* owner) = nullptr;

  /// The virtual constructor: both phases. Raises EComponentError when the
  /// class has no factory; when AfterConstruction raises, the object is
  /// destroyed and the exception passes on.
  TComponent* CreateInstance(TComponent* owner) const;
  bool InheritsFrom(TClass c) const;
  /// Own, then the parents'; case-insensitive. nullptr when absent.
  const TPropInfo* FindProperty(std::string_view name) const;
  /// Parents' first, each class in declaration order.
  std::vector<const TPropInfo*> AllProperties() const;
  const TFieldInfo* FindField(std::string_view name) const;
  const TMethodInfo* FindMethod(std::string_view name) const;
};

/// Makes `c` known to FindClass.
void RegisterClass(TClass c);
void UnregisterClass(TClass c);
/// A class by name (case-insensitive): the registered classes, then every
/// class met in the published fields of classes in use. nullptr if unknown.
TClass FindClass(std::string_view name);

// ---------------------------------------------------------------- builder

namespace vcl_detail {

template <class T>
struct IsTSet : std::false_type {};
template <class E, int N>
struct IsTSet<TSet<E, N>> : std::true_type {};

template <class T>
struct IsTEvent : std::false_type {};
template <class... A>
struct IsTEvent<TEvent<A...>> : std::true_type {};

template <class T>
concept BinaryData = requires(T& t, const T& ct, std::string s) {
  { ct.Data() } -> std::convertible_to<std::string>;
  t.SetData(s);
};

template <class T>
concept LinesValue = std::is_base_of_v<TStrings, T>;
template <class T>
concept LinesPointer = std::is_pointer_v<T> && std::is_base_of_v<TStrings, std::remove_cv_t<std::remove_pointer_t<T>>>;
template <class T>
concept BinaryPointer = std::is_pointer_v<T> && BinaryData<std::remove_cv_t<std::remove_pointer_t<T>>>;

template <class V>
constexpr TPropKind KindOf() {
  if constexpr (std::is_same_v<V, std::string>) return TPropKind::String;
  else if constexpr (std::is_same_v<V, bool>) return TPropKind::Boolean;
  else if constexpr (std::is_integral_v<V>) return TPropKind::Integer;
  else if constexpr (HasEnumNames<V>) return TPropKind::Enumeration;
  else if constexpr (IsTSet<V>::value) return TPropKind::Set;
  else if constexpr (LinesValue<V> || LinesPointer<V>) return TPropKind::Strings;
  else if constexpr (BinaryPointer<V>) return TPropKind::Binary;
  else if constexpr (IsTEvent<V>::value) return TPropKind::Event;
  else static_assert(sizeof(V) == 0, "unsupported published property type");
}

/// What a property remembers for its stored rule.
template <class C, class V>
struct WEX_LOCAL TStoredRule {
  std::optional<V> Default;
  bool Always = false;
  bool (C::*Stored)() const = nullptr;
};

/// A property's getter and setter as declared, applied to an object of the
/// declaring class (or a descendant) seen as a TObject. The getter is a member
/// function returning the value (or a reference to it) or a data member; the
/// setter a member function taking the value or the data member itself.
template <class C, class G, class S>
struct WEX_LOCAL TAccessor {
  using Value = std::remove_cvref_t<std::invoke_result_t<G, C&>>;
  /// The setter is a data member, written straight.
  static constexpr bool kSetsField = std::is_member_object_pointer_v<S>;
  /// The setter is a member function that takes a T.
  template <class T>
  static constexpr bool kSetterTakes = std::is_invocable_v<S, C&, T>;

  G getter;
  S setter;

  // The getter may be a non-const member function; the object is not const in fact.
  decltype(auto) Get(const TObject& object) const {
    return std::invoke(getter, const_cast<C&>(static_cast<const C&>(object)));
  }
  template <class T>
  void Set(TObject& object, T&& value) const {
    C& c = static_cast<C&>(object);
    if constexpr (kSetsField)
      c.*setter = std::forward<T>(value);
    else
      std::invoke(setter, c, std::forward<T>(value));
  }
  /// The data member that a field setter names.
  auto& Field(TObject& object) const
    requires kSetsField
  {
    return static_cast<C&>(object).*setter;
  }
};

/// Binds a TPropInfo of kind K to an accessor. Each kind's binder has
///   Bind(TPropInfo&, const A&)     sets the kind's details and accessors;
///   Holds(const A&, object, rule)  whether the property holds a value to
///                                  write: not its default, or not its kind's
///                                  empty value (the stored rule's last word).
template <TPropKind K>
struct WEX_LOCAL TBinder;

/// The scalar kinds' Holds: the value differs from the declared default, or
/// without one from the value-initialised value ("", 0, False, the first
/// enumeration value, []).
struct WEX_LOCAL TDiffersFromDefault {
  template <class A, class Rule>
  static bool Holds(const A& a, const TObject& object, const Rule& rule) {
    using V = typename A::Value;
    const V& value = a.Get(object);
    return rule.Default ? !(value == *rule.Default) : !(value == V{});
  }
};

/// Integer, Boolean and Enumeration: the value as its ordinal.
template <class A>
void BindOrdinal(TPropInfo& p, const A& a) {
  using V = typename A::Value;
  p.GetOrdinal = [a](const TObject& o) { return static_cast<long long>(a.Get(o)); };
  p.SetOrdinal = [a](TObject& o, long long v) { a.Set(o, static_cast<V>(v)); };
}

template <>
struct WEX_LOCAL TBinder<TPropKind::String> : TDiffersFromDefault {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    p.GetText = [a](const TObject& o) { return std::string(a.Get(o)); };
    p.SetText = [a](TObject& o, const std::string& v) { a.Set(o, v); };
  }
};

template <>
struct WEX_LOCAL TBinder<TPropKind::Integer> : TDiffersFromDefault {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    using V = typename A::Value;
    p.MinValue = static_cast<long long>(std::numeric_limits<V>::min());
    p.MaxValue = static_cast<long long>(
        std::min<std::uintmax_t>(std::numeric_limits<V>::max(), std::numeric_limits<long long>::max()));
    BindOrdinal(p, a);
  }
};

template <>
struct WEX_LOCAL TBinder<TPropKind::Boolean> : TDiffersFromDefault {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    p.MaxValue = 1;
    BindOrdinal(p, a);
  }
};

template <>
struct WEX_LOCAL TBinder<TPropKind::Enumeration> : TDiffersFromDefault {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    using V = typename A::Value;
    p.Names = TEnumInfo<V>::Names;
    p.NameCount = TEnumInfo<V>::Count;
    p.MaxValue = TEnumInfo<V>::Count - 1;
    BindOrdinal(p, a);
  }
};

/// A set: its members' bits as the ordinal.
template <>
struct WEX_LOCAL TBinder<TPropKind::Set> : TDiffersFromDefault {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    using V = typename A::Value;
    using E = typename V::Enum;
    static_assert(HasEnumNames<E>, "a published set needs WEX_ENUM_NAMES for its members");
    p.Names = TEnumInfo<E>::Names;
    p.NameCount = std::min(TEnumInfo<E>::Count, V::kCount);
    p.MaxValue = V::kAll;
    p.GetOrdinal = [a](const TObject& o) { return static_cast<long long>(a.Get(o).Bits()); };
    p.SetOrdinal = [a](TObject& o, long long v) { a.Set(o, V::FromBits(static_cast<std::uint32_t>(v))); };
  }
};

/// A line list, by value or by pointer (nullptr reads as no lines). Writing
/// copies the lines into the list a data member holds or points at; a setter
/// taking a pointer gets a list of the property's own type.
template <>
struct WEX_LOCAL TBinder<TPropKind::Strings> {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    using V = typename A::Value;
    p.GetLines = [a](const TObject& o) {
      TStringList lines;
      if constexpr (LinesPointer<V>) {
        if (const TStrings* l = a.Get(o)) lines.Assign(*l);
      } else {
        lines.Assign(a.Get(o));
      }
      return lines;
    };
    p.SetLines = [a](TObject& o, const TStrings& lines) {
      if constexpr (LinesPointer<V> && A::kSetsField) {
        if (auto* target = a.Field(o)) target->Assign(lines);
      } else if constexpr (LinesPointer<V> && A::template kSetterTakes<V>) {
        std::remove_cv_t<std::remove_pointer_t<V>> copy;
        copy.Assign(lines);
        a.Set(o, &copy);
      } else if constexpr (LinesValue<V> && A::kSetsField) {
        a.Field(o).Assign(lines);
      } else {
        a.Set(o, lines);
      }
    };
  }
  template <class A, class Rule>
  static bool Holds(const A& a, const TObject& o, const Rule&) {
    if constexpr (LinesPointer<typename A::Value>) {
      const TStrings* l = a.Get(o);
      return l != nullptr && l->Count() > 0;
    } else {
      return a.Get(o).Count() > 0;
    }
  }
};

/// Binary data: a pointer to an object with Data()/SetData (nullptr reads as
/// no data). Writing fills the object a data member points at; a setter gets
/// a new object holding the bytes.
template <>
struct WEX_LOCAL TBinder<TPropKind::Binary> {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    using T = std::remove_cv_t<std::remove_pointer_t<typename A::Value>>;
    p.GetText = [a](const TObject& o) {
      auto* data = a.Get(o);
      return data != nullptr ? std::string(data->Data()) : std::string();
    };
    p.SetText = [a](TObject& o, const std::string& bytes) {
      if constexpr (A::kSetsField) {
        if (auto* target = a.Field(o)) target->SetData(bytes);
      } else {
        T value;
        value.SetData(bytes);
        a.Set(o, &value);
      }
    };
  }
  template <class A, class Rule>
  static bool Holds(const A& a, const TObject& o, const Rule&) {
    auto* data = a.Get(o);
    return data != nullptr && !std::string(data->Data()).empty();
  }
};

/// An event: read as its handler's method name, written as a bound TEvent.
template <>
struct WEX_LOCAL TBinder<TPropKind::Event> {
  template <class A>
  static void Bind(TPropInfo& p, const A& a) {
    using V = typename A::Value;
    p.EventType = &typeid(V);
    p.GetText = [a](const TObject& o) {
      const V& e = a.Get(o);
      return e.Assigned() ? e.MethodName() : std::string();
    };
    p.EventAssigned = [a](const TObject& o) { return a.Get(o).Assigned(); };
    p.SetEvent = [a](TObject& o, const std::any& event) { a.Set(o, std::any_cast<const V&>(event)); };
  }
  template <class A, class Rule>
  static bool Holds(const A& a, const TObject& o, const Rule&) {
    return a.Get(o).Assigned();
  }
};

}  // namespace vcl_detail

/// Returned by TClassBuilder::Property to declare the property's stored rule.
template <class C, class V>
class WEX_LOCAL TPropBuilder {
 public:
  explicit TPropBuilder(std::shared_ptr<vcl_detail::TStoredRule<C, V>> rule) : rule_(std::move(rule)) {}
  template <class D>
  TPropBuilder& Default(D value) {
    rule_->Default = static_cast<V>(value);
    return *this;
  }
  TPropBuilder& AlwaysStored() {
    rule_->Always = true;
    return *this;
  }
  TPropBuilder& Stored(bool (C::*isStored)() const) {
    rule_->Stored = isStored;
    return *this;
  }

 private:
  std::shared_ptr<vcl_detail::TStoredRule<C, V>> rule_;
};

template <class C>
class WEX_LOCAL TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& info) : info_(info) {}

  template <class G, class S>
  auto Property(std::string name, G getter, S setter);

  template <class T, class B>
  void Field(std::string name, T* B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    auto f = std::make_unique<TFieldInfo>();
    f->Name = std::move(name);
    f->FieldClass = &T::StaticClass;
    f->Set = [member](TObject& object, TComponent* value) {
      T* typed = nullptr;
      if (value != nullptr) {
        typed = dynamic_cast<T*>(value);
        if (typed == nullptr) return false;
      }
      static_cast<C&>(object).*member = typed;
      return true;
    };
    f->Get = [member](const TObject& object) -> TComponent* { return static_cast<const C&>(object).*member; };
    info_.Fields.push_back(std::move(f));
  }

  template <class B, class... Args>
  void Method(std::string name, void (B::*method)(Args...)) {
    static_assert(std::is_base_of_v<B, C>);
    auto m = std::make_unique<TMethodInfo>();
    m->EventType = &typeid(TEvent<Args...>);
    std::string methodName = name;
    m->Bind = [method, methodName](TObject* target) -> std::any {
      B* typed = dynamic_cast<B*>(target);
      if (typed == nullptr) return {};
      return TEvent<Args...>(typed, method, methodName);
    };
    m->PointerBytes.assign(reinterpret_cast<const char*>(&method), sizeof(method));
    m->Name = std::move(name);
    info_.Methods.push_back(std::move(m));
  }

 private:
  TClassInfo& info_;
};

template <class C>
template <class G, class S>
auto TClassBuilder<C>::Property(std::string name, G getter, S setter) {
  using Access = vcl_detail::TAccessor<C, G, S>;
  using V = typename Access::Value;
  constexpr TPropKind kind = vcl_detail::KindOf<V>();
  using Binder = vcl_detail::TBinder<kind>;
  const Access access{getter, setter};
  auto rule = std::make_shared<vcl_detail::TStoredRule<C, V>>();

  auto p = std::make_unique<TPropInfo>();
  p->Name = std::move(name);
  p->Kind = kind;
  p->Owner = &info_;
  Binder::Bind(*p, access);
  p->IsStored = [access, rule](const TObject& o) {
    if (rule->Stored != nullptr) return (static_cast<const C&>(o).*(rule->Stored))();
    return rule->Always || Binder::Holds(access, o, *rule);
  };

  info_.Properties.push_back(std::move(p));
  return TPropBuilder<C, V>(rule);
}

namespace vcl_detail {
template <class C>
void SetUpClass(TClassInfo& info) {
  TClassBuilder<C> builder(info);
  C::WexDefineClass(builder);
  if constexpr (std::is_base_of_v<TComponent, C> && requires(TComponent* owner) { new C(owner); })
    info.Factory = [](TComponent* owner) -> TComponent* { return new C(owner); };
}
}  // namespace vcl_detail

/// In a .cpp: defines Name's class information; follow it with the body of
/// the table, a block using `cls` (a TClassBuilder<Name>&).
#define WEX_DEFINE_CLASS(Name, Parent)                                                  \
  static_assert(std::is_same_v<Name::inherited, Parent>, #Name " derives from " #Parent); \
  TClass Name::StaticClass() {                                                          \
    static const TClassInfo info(#Name, Parent::StaticClass(), &vcl_detail::SetUpClass<Name>); \
    return &info;                                                                       \
  }                                                                                     \
  void Name::WexDefineClass([[maybe_unused]] TClassBuilder<Name>& cls)
