#pragma once
// Objects, components and their ownership.

#include <functional>
#include <vector>

#include "platform/SysUtils.h"

class TPropertyReader;
struct TStoredProperty;

class TObject {
 public:
  virtual ~TObject() = default;
};

// An event handler bound to one object's method: OnClick, OnCreate.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A component is owned by another component (or by nobody); an owner destroys
// everything it owns, last created first, when it is destroyed itself.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return owner_; }
  const AnsiString& Name() const { return name_; }
  void SetName(const AnsiString& name) { name_ = name; }

  int ComponentCount() const { return static_cast<int>(components_.size()); }
  TComponent* Components(int index) const { return components_.at(index); }
  TComponent* FindComponent(const AnsiString& name) const;
  // Destroys every owned component, last created first.
  void DestroyComponents();

  // Applies one property of a stored layout; false when the class has no such
  // property (the reader then reports it with its line).
  virtual bool ReadProperty(const TStoredProperty& property, TPropertyReader& reader);

  // While a component's stored properties are read it is loading: work that
  // depends on several properties (fonts, sizes) waits for Loaded.
  bool Loading() const { return loading_; }
  void BeginLoading() { loading_ = true; }
  void EndLoading() {
    loading_ = false;
    Loaded();
  }

 private:
  void Insert(TComponent* component) { components_.push_back(component); }
  void Remove(TComponent* component);

  virtual void Loaded() {}

  TComponent* owner_;
  AnsiString name_;
  bool loading_ = false;
  std::vector<TComponent*> components_;
};
