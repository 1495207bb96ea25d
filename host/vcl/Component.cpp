/*
 * Keeps the tree of owners and owned components. InsertComponent and RemoveComponent change owner_
 * and the owner's components_ together, and the constructor and destructor go through them. Names
 * are checked among the components of one owner, both on a rename and on joining, before anything
 * is changed.
 */
#include "vcl/Component.h"

#include <algorithm>
#include <cctype>

#include "vcl/Consts.h"
#include "vcl/Format.h"
#include "vcl/SysUtils.h"

WEX_DEFINE_CLASS(TComponent, TPersistent) {
  cls.Property("Name", &TComponent::Name, &TComponent::SetName);
  cls.Property("Tag", &TComponent::Tag, &TComponent::SetTag);
}

// Declared with the class information, defined here where a component is
// complete: the tables describe components without building on them.
TComponent* TClassInfo::CreateInstance(TComponent* owner) const {
  if (Factory == nullptr) throw EComponentError(Format(SNoFactory, {Name}));
  return FinishConstruction(Factory(owner));
}

bool IsValidIdent(std::string_view name) {
  if (name.empty()) return false;
  // Takes unsigned char because std::isalpha is undefined for the negative values that a plain
  // char can hold.
  auto alpha = [](unsigned char c) { return std::isalpha(c) != 0 || c == '_'; };
  if (!alpha(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin() + 1, name.end(), [&](char c) {
    return alpha(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

TComponent::TComponent(TComponent* owner) {
  if (owner != nullptr) {
    // The name is still empty here, so joining cannot fail on a duplicate.
    owner->InsertComponent(this);
    if (owner->state_.Contains(csDesigning)) state_.Include(csDesigning);
  }
}

TComponent::~TComponent() {
  state_.Include(csDestroying);
  // Last inserted first; each leaves this list in its own destructor.
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Set before the delete, because destructors of derived classes run before the one above and
    // would otherwise not see the flag.
    last->state_.Include(csDestroying);
    delete last;
  }
  if (owner_ != nullptr) owner_->RemoveComponent(this);
}

void TComponent::ValidateRename(const TComponent* component, const std::string& currentName,
                                const std::string& newName) const {
  // A change of case only, such as "button1" to "Button1", passes here, and so does the empty
  // name, which several components may share.
  if (component == nullptr || SameIdent(currentName, newName) || newName.empty()) return;
  const TComponent* other = FindComponent(newName);
  if (other != nullptr && other != component) throw EComponentError(Format(SDuplicateName, {newName}));
}

void TComponent::SetName(const std::string& newName) {
  // An exact comparison, unlike the one in ValidateRename, so a change of case is still stored.
  if (newName == name_) return;
  if (!newName.empty() && !IsValidIdent(newName)) throw EComponentError(Format(SInvalidName, {newName}));
  // Raises before name_ is assigned, so a rejected rename leaves the old name.
  if (owner_ != nullptr) owner_->ValidateRename(this, name_, newName);
  name_ = newName;
}

void TComponent::SetDesigning(bool designing) {
  SetStateFlag(csDesigning, designing);
  for (TComponent* c : components_) c->SetDesigning(designing);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EComponentError(Format(SListIndexError, {std::to_string(index)}));
  return components_[static_cast<std::size_t>(index)];
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameIdent(c->name_, name)) return c;
  return nullptr;
}

void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::InsertComponent(TComponent* component) {
  if (component == nullptr || component->owner_ == this) return;
  // Checked before the component leaves its old owner, so a raise leaves it where it was. The
  // current name is given as "" because passing its own name would count as no change and skip the
  // search for a duplicate.
  ValidateRename(component, "", component->name_);
  if (component->owner_ != nullptr) component->owner_->RemoveComponent(component);
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::RemoveComponent(TComponent* component) {
  if (component == nullptr || component->owner_ != this) return;
  // std::remove keeps the order of the others, which the destructor relies on to delete the last
  // inserted first.
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
  component->owner_ = nullptr;
  // A field of this owner must not keep pointing at a component that left
  // it. While this owner is being destroyed its derived parts are gone, so
  // its fields are not touched then.
  if (!state_.Contains(csDestroying))
    for (TClass k = ClassType(); k != nullptr; k = k->Parent)
      for (const auto& f : k->Fields)
        if (f->Get(*this) == component) f->Set(*this, nullptr);
}
