#pragma once
// Components: named objects owned by another component, with published
// properties stored in their owner's form.
//
// Ownership: an owner destroys the components it owns (the last one inserted
// first) when it is destroyed; a component deleted on its own leaves its
// owner first, and the owner's published field that held it is cleared.
// Components are destroyed with `delete`.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/Object.h"
#include "vcl/Sets.h"
#include "vcl/TypeInfo.h"

enum TComponentStateFlag { csLoading, csReading, csWriting, csDestroying, csDesigning };
WEX_ENUM_NAMES(TComponentStateFlag, "csLoading", "csReading", "csWriting", "csDestroying", "csDesigning");
using TComponentState = TSet<TComponentStateFlag, 5>;

class TFormReader;

/// Published: Name, Tag.
class TComponent : public TPersistent {
  WEX_CLASS(TComponent, TPersistent)

  /// Inserts itself into `owner` (may be nullptr) and takes csDesigning from a
  /// designing owner.
  explicit TComponent(TComponent* owner);
  /// Destroys the owned components, last inserted first, then leaves the owner.
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }

  const std::string& Name() const { return name_; }
  /// Renames the component. Raises EComponentError when `newName` is not a
  /// valid identifier (the empty name is allowed) or when another component
  /// of the same owner already has it (compared case-insensitively).
  virtual void SetName(const std::string& newName);

  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }

  TComponentState ComponentState() const { return state_; }
  /// Sets or clears csDesigning on this component and on what it owns.
  void SetDesigning(bool designing);

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  /// The owned component at `index`; raises EComponentError
  /// "List index out of bounds (%d)" outside 0 .. ComponentCount()-1.
  TComponent* Components(int index) const;
  /// The owned component named `name` (case-insensitive), or nullptr. "" finds none.
  TComponent* FindComponent(std::string_view name) const;

  /// Called once the whole stored form that created or changed this
  /// component has been read; clears csLoading. Overrides call the base.
  virtual void Loaded();

  /// Moves ownership: `component` leaves its owner and joins this one.
  void InsertComponent(TComponent* component);
  /// `component` leaves this owner; it is not destroyed.
  void RemoveComponent(TComponent* component);

 protected:
  /// Validates a name change; raises EComponentError on a rejected one.
  void ValidateRename(const TComponent* component, const std::string& currentName, const std::string& newName) const;

 private:
  friend class TFormReader;
  void SetStateFlag(TComponentStateFlag flag, bool on) {
    if (on)
      state_.Include(flag);
    else
      state_.Exclude(flag);
  }

  TComponent* owner_ = nullptr;
  std::string name_;
  int tag_ = 0;
  TComponentState state_;
  std::vector<TComponent*> components_;
};

/// True when `name` is a valid Object Pascal identifier: a letter or '_'
/// followed by letters, digits and '_'.
bool IsValidIdent(std::string_view name);

/// The second construction phase of an object just built with `new`: runs
/// AfterConstruction() and answers the object; when that raises, the object is
/// destroyed and the exception passes on.
template <class T>
T* FinishConstruction(T* object) {
  try {
    object->AfterConstruction();
  } catch (...) {
    delete object;
    throw;
  }
  return object;
}

/// Builds a T in both phases: new T(args...), then AfterConstruction(). When
/// either phase raises, nothing is left behind (a half-built component has
/// left its owner) and the exception passes on.
template <class T, class... A>
T* New(A&&... args) {
  return FinishConstruction(new T(std::forward<A>(args)...));
}
