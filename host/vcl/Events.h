#pragma once
// Event handlers: a handler bound to an object, like an Object Pascal method
// pointer. A handler bound to a published method knows that method's name, so
// a stored form can write it and read it back.
//
//   TNotifyEvent e(module, &TMyModule::ButtonClick);
//   if (e) e(sender);

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "vcl/Object.h"

/// The part of every event that does not depend on its arguments.
class TEventBase {
 public:
  bool Assigned() const { return assigned_; }
  explicit operator bool() const { return assigned_; }
  /// The object the handler is bound to (nullptr when unassigned).
  TObject* Object() const { return object_; }
  /// The handler's method name: known when it was bound by name, or looked up
  /// in the published methods of Object()'s class; "" when unknown.
  const std::string& MethodName() const;
  /// True when the handler is the member function whose pointer bytes are given.
  bool SameMethod(const void* pointerBytes, std::size_t size) const {
    return size == methodSize_ && size != 0 && std::memcmp(pointerBytes, method_, size) == 0;
  }

 protected:
  static constexpr std::size_t kMaxMethodSize = 2 * sizeof(void*) + sizeof(void*);
  template <class M>
  void SetMethod(const M& m) {
    static_assert(sizeof(M) <= kMaxMethodSize);
    std::memcpy(method_, &m, sizeof(M));
    methodSize_ = sizeof(M);
  }

  TObject* object_ = nullptr;
  bool assigned_ = false;
  mutable bool nameLooked_ = false;
  mutable std::string name_;
  unsigned char method_[kMaxMethodSize] = {};
  std::size_t methodSize_ = 0;
};

template <class... Args>
class TEvent : public TEventBase {
 public:
  TEvent() = default;
  /// Binds to `object`'s member function `method`.
  template <class C, class B>
    requires std::is_base_of_v<B, C>
  TEvent(C* object, void (B::*method)(Args...)) {
    Bind(static_cast<B*>(object), method);
  }
  /// Binds to `object`'s member function `method`, known by `methodName`.
  template <class C, class B>
    requires std::is_base_of_v<B, C>
  TEvent(C* object, void (B::*method)(Args...), std::string methodName) {
    Bind(static_cast<B*>(object), method);
    name_ = std::move(methodName);
    nameLooked_ = true;
  }
  /// A handler that runs `fn`, reported as bound to `object` (may be nullptr).
  static TEvent FromFunction(TObject* object, std::function<void(Args...)> fn, std::string methodName = {}) {
    TEvent e;
    e.object_ = object;
    e.fn_ = std::move(fn);
    e.assigned_ = static_cast<bool>(e.fn_);
    e.name_ = std::move(methodName);
    e.nameLooked_ = true;
    return e;
  }

  /// Calls the handler. Precondition: Assigned().
  void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }

  void Clear() { *this = TEvent(); }

 private:
  template <class C>
  void Bind(C* object, void (C::*method)(Args...)) {
    if (object == nullptr || method == nullptr) return;
    object_ = static_cast<TObject*>(object);
    fn_ = [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); };
    assigned_ = true;
    SetMethod(method);
  }

  std::function<void(Args...)> fn_;
};

/// A handler taking the sender only.
using TNotifyEvent = TEvent<TObject* /*Sender*/>;
