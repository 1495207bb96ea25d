#pragma once
// Reference-counted host objects and the holder that releases them.
//
// Every object that the host hands out, and every object that a package hands
// to the host (experts, creators), derives from TInterface. A new object
// carries one reference; whoever holds a reference gives it back exactly once
// with Release (or Free). The library counts live objects by kind so that
// tests can check that every reference came back.
//
//   Ref<TIModuleInterface> module = Ref<TIModuleInterface>::Adopt(ToolServices->GetModuleInterface(name));
//   if (!module) return;               // none
//   Ref<TIEditorInterface> editor = Ref<TIEditorInterface>::Adopt(module->GetEditorInterface());
//   // both released when the holders go out of scope, also when an exception passes

#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class TInterface {
 public:
  /// Reference count 1; counts one live object of `kind` (e.g. "TIEditView").
  /// `kind` must outlive the object (a string literal).
  explicit TInterface(const char* kind);
  TInterface(const TInterface&) = delete;
  TInterface& operator=(const TInterface&) = delete;

  /// Takes one more reference; answers the new count.
  virtual int AddRef();
  /// Gives one reference back; destroys the object at zero; answers the new count.
  virtual int Release();
  /// The interface version the object implements (3).
  virtual int GetVersion();

  /// Releases `p`; nothing for nullptr. A pointer that is no longer a live host
  /// object is not touched: it is counted in HostReferenceErrors().
  static void Free(TInterface* p);

  int RefCount() const { return refCount_; }
  const char* Kind() const { return kind_; }

 protected:
  virtual ~TInterface();

 private:
  int refCount_ = 1;
  const char* kind_;
};

/// Live host objects, of every kind / of one kind / by kind (kinds with none left out).
int LiveHostObjects();
int LiveHostObjects(std::string_view kind);
std::map<std::string, int> LiveHostObjectsByKind();
/// Reference errors seen so far: a release of an object that is gone, or a
/// count driven below zero. Tests assert that this stays 0.
int HostReferenceErrors();
/// True while `p` is a live host object (no dereference of `p`).
bool IsLiveHostObject(const TInterface* p);

/// Holds one reference to a host object and gives it back when it goes.
/// Adopt takes over the reference that a pointer carries (what a host
/// operation answers); Retain takes one more. A raw pointer taken from get()
/// is borrowed and must not be released.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(Ref&& other) noexcept : p_(other.Detach()) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(Ref<U>&& other) noexcept : p_(other.Detach()) {}
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      T* p = other.Detach();
      Reset();
      p_ = p;
    }
    return *this;
  }
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() { Reset(); }

  /// Takes over the reference that `p` carries; nullptr gives an empty holder.
  static Ref Adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  /// Takes one more reference on `p` (AddRef); nullptr gives an empty holder.
  static Ref Retain(T* p) {
    if (p) p->AddRef();
    return Adopt(p);
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  /// Hands the reference on; the holder becomes empty.
  T* Detach() { return std::exchange(p_, nullptr); }
  /// Releases what the holder has (nothing when empty).
  void Reset() {
    if (T* p = Detach()) TInterface::Free(p);
  }

 private:
  T* p_ = nullptr;
};
