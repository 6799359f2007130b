#pragma once
// Design-time registration: a unit offers its component classes to a design
// environment's component palette. The design environment installs the hook
// that receives them; a program running on its own has none, and this program
// never registers anything: the image component offers its registration.

#include <functional>
#include <typeinfo>
#include <vector>

#include "platform/Classes.h"

// A component class as a value: its name, its identity, and a way to create
// an instance for an owner (as the layout reader does).
struct TComponentClass {
  const std::type_info* Type;
  AnsiString ClassName;
  std::function<TComponent*(TComponent* owner)> Create;

  bool operator==(const TComponentClass& other) const { return *Type == *other.Type; }
};

// The class record of C (C has a static ClassName() and an owner constructor).
template <class C>
TComponentClass ComponentClass() {
  return {&typeid(C), C::ClassName(), [](TComponent* owner) -> TComponent* { return new C(owner); }};
}

using TRegisterComponentsHook =
    std::function<void(const AnsiString& page, const std::vector<TComponentClass>& classes)>;

// Installs the design environment's hook (an empty one removes it) and returns
// the one it replaces.
TRegisterComponentsHook SetRegisterComponentsHook(TRegisterComponentsHook hook);

// Hands the classes for palette page `page` to the installed hook. Without one
// raises EComponentError("Invalid component registration").
void RegisterComponents(const AnsiString& page, const std::vector<TComponentClass>& classes);
