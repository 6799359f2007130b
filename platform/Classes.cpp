/*
 * Keeps an owner's list in step with its components' lifetimes: constructing one adds it,
 * destroying it takes it out, whichever side begins.
 */
#include "platform/Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  // Owned components go first, while this list still exists for their Remove calls.
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  // Each owned component removes itself from the list as it goes.
  while (!components_.empty()) delete components_.back();
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  for (TComponent* c : components_)
    if (c->name_ == name) return c;
  return nullptr;
}

void TComponent::Remove(TComponent* component) {
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

bool TComponent::ReadProperty(const TStoredProperty&, TPropertyReader&) { return false; }
