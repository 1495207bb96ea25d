#pragma once
// The root of the class hierarchy: objects that know their class, and
// persistent objects that can copy each other.
//
// Every class of the library model names its class information with
// WEX_CLASS inside its body and defines it with WEX_DEFINE_CLASS in its .cpp
// (see vcl/TypeInfo.h). Objects are built in two phases: the C++ constructor,
// then AfterConstruction, which may read a stored form and may raise; New<T>
// (vcl/Component.h) runs both.

#include <string>

// A type that each library instantiates and uses for itself, never across
// libraries: hidden, so that its instantiations (and the types of the
// lambdas inside them) need no symbol lookups when a library is loaded.
#define WEX_LOCAL __attribute__((visibility("hidden")))

struct TClassInfo;
using TClass = const TClassInfo*;
template <class C>
class WEX_LOCAL TClassBuilder;

/// Inside a class body, first thing: gives the class its StaticClass() and
/// ClassType(), `inherited` for its parent, and the hook that
/// WEX_DEFINE_CLASS fills in. Leaves the access at `public:`.
#define WEX_CLASS(Name, Parent)                                 \
 public:                                                        \
  using inherited = Parent;                                     \
  static TClass StaticClass();                                  \
  TClass ClassType() const override { return Name::StaticClass(); } \
  static void WexDefineClass(TClassBuilder<Name>& cls);         \
                                                                \
 public:

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = default;
  TObject& operator=(const TObject&) = default;
  virtual ~TObject();

  static TClass StaticClass();
  virtual TClass ClassType() const;
  /// The class's name, e.g. "TStringList".
  std::string ClassName() const;
  /// True when this object's class is `c` or derives from it.
  bool InheritsFrom(TClass c) const;

  /// The second construction phase: runs once the C++ constructor of the most
  /// derived class has finished. It may raise; whoever built the object then
  /// destroys it.
  virtual void AfterConstruction() {}
};

/// An object whose contents can be copied from another object (Assign).
class TPersistent : public TObject {
  WEX_CLASS(TPersistent, TObject)

  /// Copies `source` into this object. The default raises EConvertError
  /// "Cannot assign a <source class> to a <this class>".
  virtual void Assign(const TPersistent& source);
};
