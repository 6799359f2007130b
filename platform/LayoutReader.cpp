#include "platform/LayoutReader.h"

#include <map>

#include "platform/Controls.h"
#include "platform/Forms.h"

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

void TLayoutReader::Fail(const TStoredValue& value, const AnsiString& what) const { RaiseLayoutError(value.line, what); }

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
    if (auto* control = dynamic_cast<TControl*>(component)) control->SetParent(&form_);
    if (auto* captioned = dynamic_cast<TCaptionControl*>(component)) captioned->ParentFontChanged(*form_.Font);
    Apply(*component, child);
  }
  for (auto& [field, component] : created_) component->EndLoading();
}

void TLayoutReader::Apply(TComponent& component, const TStoredObject& object) {
  for (const TStoredProperty& property : object.properties)
    if (!component.ReadProperty(property, *this))
      RaiseLayoutError(property.value.line, object.className + " has no property " + property.name);
}

void TLayoutReader::BindFields() {
  for (auto& [field, component] : created_) field->Bind(&form_, component);
  created_.clear();
}

int TLayoutReader::Integer(const TStoredValue& value) const {
  if (value.kind != TStoredValue::Integer) Fail(value, "expected a number");
  if (value.integer < INT32_MIN || value.integer > INT32_MAX) Fail(value, "number out of range");
  return static_cast<int>(value.integer);
}

AnsiString TLayoutReader::String(const TStoredValue& value) const {
  if (value.kind != TStoredValue::String) Fail(value, "expected a quoted string");
  return value.text;
}

AnsiString TLayoutReader::Identifier(const TStoredValue& value) const {
  if (value.kind != TStoredValue::Identifier) Fail(value, "expected an identifier");
  return value.text;
}

bool TLayoutReader::Boolean(const TStoredValue& value) const {
  AnsiString text = Identifier(value);
  if (text == "True") return true;
  if (text == "False") return false;
  Fail(value, "expected True or False");
}

std::vector<AnsiString> TLayoutReader::Set(const TStoredValue& value) const {
  if (value.kind != TStoredValue::Set) Fail(value, "expected a set");
  return value.items;
}

TNotifyEvent TLayoutReader::Event(const TStoredValue& value) const {
  AnsiString name = Identifier(value);
  const TFormClass::Method* method = class_.FindMethod(name);
  if (!method) Fail(value, class_.ClassName + " has no published method " + name);
  return method->Bind(&form_);
}

namespace {

const std::map<AnsiString, TColor>& ColorNames() {
  static const std::map<AnsiString, TColor> names = {
      {"clBlack", clBlack}, {"clWhite", clWhite}, {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}};
  return names;
}

const std::map<AnsiString, int>& CharsetNames() {
  static const std::map<AnsiString, int> names = {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}};
  return names;
}

const std::map<AnsiString, unsigned>& StyleNames() {
  static const std::map<AnsiString, unsigned> names = {
      {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
  return names;
}

}  // namespace

TColor ReadColor(const TLayoutReader& reader, const TStoredValue& value) {
  if (value.kind == TStoredValue::Integer) return reader.Integer(value);
  auto found = ColorNames().find(reader.Identifier(value));
  if (found == ColorNames().end()) reader.Fail(value, "unknown colour " + value.text);
  return found->second;
}

bool TLayoutReader::ReadFontProperty(TFont& font, const TStoredProperty& p) const {
  if (p.name == "Font.Name") {
    font.Name = String(p.value);
  } else if (p.name == "Font.Height") {
    font.Height = Integer(p.value);
  } else if (p.name == "Font.Color") {
    font.Color = ReadColor(*this, p.value);
  } else if (p.name == "Font.Charset") {
    if (p.value.kind == TStoredValue::Integer) {
      font.Charset = static_cast<TFontCharset>(Integer(p.value));
    } else {
      auto found = CharsetNames().find(Identifier(p.value));
      if (found == CharsetNames().end()) Fail(p.value, "unknown character set " + p.value.text);
      font.Charset = static_cast<TFontCharset>(found->second);
    }
  } else if (p.name == "Font.Style") {
    font.Style = 0;
    for (const AnsiString& item : Set(p.value)) {
      auto found = StyleNames().find(item);
      if (found == StyleNames().end()) Fail(p.value, "unknown font style " + item);
      font.Style |= found->second;
    }
  } else {
    return false;
  }
  return true;
}
