/*
 * Turns a stored layout into live components in two stages. Read fills the form from the layout's
 * root, then creates the children one by one, checking each against the class's published fields
 * first and noting it with its field in created_. BindFields later takes that list to set the
 * form's members, so it does nothing useful before Read.
 */
#include "platform/LayoutReader.h"

#include "platform/Controls.h"

const TFormClass::Field* TFormClass::FindField(const AnsiString& name) const {
  for (const Field& f : Fields)
    if (f.Name == name) return &f;
  return nullptr;
}

const TFormClass::Method* TFormClass::FindMethod(const AnsiString& name) const {
  for (const Method& m : Methods)
    if (m.Name == name) return &m;
  return nullptr;
}

void TLayoutReader::Read() {
  TStoredObject root = ParseStoredLayout(class_.Layout);
  if (root.className != class_.ClassName)
    RaiseLayoutError(root.line, "the layout is of class " + root.className + ", not " + class_.ClassName);
  form_.SetName(root.name);
  Apply(form_, root);
  for (const TStoredObject& child : root.children) {
    const TFormClass::Field* field = class_.FindField(child.name);
    if (!field) RaiseLayoutError(child.line, class_.ClassName + " has no published field " + child.name);
    if (field->ClassName != child.className)
      RaiseLayoutError(child.line, child.name + " is declared as " + field->ClassName + ", not " + child.className);
    if (!child.children.empty()) RaiseLayoutError(child.children.front().line, child.name + " cannot hold components");
    TComponent* component = field->Create(&form_);
    component->SetName(child.name);
    component->BeginLoading();
    created_.emplace_back(field, component);
    // Parent and inherited font come before the stored properties, so that a font in the child's
    // own layout is applied on top of the form's.
    if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(&form_);
    if (auto* captioned = dynamic_cast<TCaptionControl*>(component)) captioned->ParentFontChanged(form_.ControlsFont());
    Apply(*component, child);
  }
  // Loading ends only when the last component has its properties, in creation order.
  for (auto& [field, component] : created_) component->EndLoading();
}

void TLayoutReader::Apply(TComponent& component, const TStoredObject& object) {
  for (const TStoredProperty& property : object.properties)
    if (!component.ReadProperty(property, *this))
      RaiseLayoutError(property.value.line, object.className + " has no property " + property.name);
}

// The noted fields point into class_.Fields, which must stay unchanged since Read. Emptying the
// list makes a second call harmless.
void TLayoutReader::BindFields() {
  for (auto& [field, component] : created_) field->Bind(&form_, component);
  created_.clear();
}

// A handler made by TPublished keeps the form's address, so it must not be called after the form
// is gone.
TNotifyEvent TLayoutReader::Event(const TStoredValue& value) const {
  AnsiString name = Identifier(value);
  const TFormClass::Method* method = class_.FindMethod(name);
  if (!method) Fail(value, class_.ClassName + " has no published method " + name);
  return method->Bind(&form_);
}
