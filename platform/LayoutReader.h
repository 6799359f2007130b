#pragma once
// Builds a form's components from its stored layout and applies their
// properties, binding events to the form's published methods by name.

#include <functional>
#include <vector>

#include "platform/ControlContainer.h"
#include "platform/PropertyReader.h"

// What a form class publishes: its stored layout, the fields that receive the
// components of the same name, and the methods that events are bound to.
struct TFormClass {
  struct Field {
    AnsiString Name;
    AnsiString ClassName;
    std::function<TComponent*(TComponent* owner)> Create;
    std::function<void(TControlContainer* form, TComponent* component)> Bind;
  };
  struct Method {
    AnsiString Name;
    std::function<TNotifyEvent(TControlContainer* form)> Bind;
  };
  AnsiString ClassName;
  const char* Layout = "";
  std::vector<Field> Fields;
  std::vector<Method> Methods;

  const Field* FindField(const AnsiString& name) const;
  const Method* FindMethod(const AnsiString& name) const;
};

// Declares a form class's published fields and methods:
//   TPublished<TForm1>("TForm1", layoutText).Field("Button1", &TForm1::Button1)
//                                           .Method("Button1Click", &TForm1::Button1Click)
template <class F>
class TPublished {
 public:
  TPublished(const char* className, const char* layout) {
    class_.ClassName = className;
    class_.Layout = layout;
  }
  template <class C>
  TPublished& Field(const char* name, C* F::*member) {
    class_.Fields.push_back(
        {name, C::ClassName(), [](TComponent* owner) -> TComponent* { return new C(owner); },
         [member](TControlContainer* form, TComponent* c) { static_cast<F*>(form)->*member = static_cast<C*>(c); }});
    return *this;
  }
  TPublished& Method(const char* name, void (F::*method)(TObject*)) {
    class_.Methods.push_back({name, [method](TControlContainer* form) -> TNotifyEvent {
                                return [form, method](TObject* sender) { (static_cast<F*>(form)->*method)(sender); };
                              }});
    return *this;
  }
  operator TFormClass() const { return class_; }

 private:
  TFormClass class_;
};

class TLayoutReader : public TPropertyReader {
 public:
  // form is the object of formClass under construction: the layout's root.
  TLayoutReader(TControlContainer& form, const TFormClass& formClass) : form_(form), class_(formClass) {}

  // Parses the layout, applies the form's own properties, creates the child
  // components in stored order and applies theirs. Field binding is left to
  // BindFields, once the form object is complete.
  void Read();
  void BindFields();

  TNotifyEvent Event(const TStoredValue& value) const override;

 private:
  void Apply(TComponent& component, const TStoredObject& object);

  TControlContainer& form_;
  const TFormClass& class_;
  std::vector<std::pair<const TFormClass::Field*, TComponent*>> created_;
};
