#pragma once
// Class-library style properties: a member that reads and writes through the
// owner's getter and setter, so `Label1->Left = 40;` and `int w = Label1->Width;`
// read like the form code they come from.

#include <type_traits>

namespace property_detail {
template <class F>
struct MemberTraits;
template <class C, class R>
struct MemberTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
}  // namespace property_detail

template <auto Getter, auto Setter>
class Property {
  using Class = typename property_detail::MemberTraits<decltype(Getter)>::Class;
  using Value = typename property_detail::MemberTraits<decltype(Getter)>::Value;

 public:
  explicit Property(Class* owner) : owner_(owner) {}
  Property(const Property&) = delete;

  operator Value() const { return (owner_->*Getter)(); }
  Value operator()() const { return (owner_->*Getter)(); }

  Property& operator=(const Value& value) {
    (owner_->*Setter)(value);
    return *this;
  }
  Property& operator=(const Property& other) { return *this = Value(other); }

 private:
  Class* owner_;
};

// A property that can only be read.
template <auto Getter>
class ReadOnlyProperty {
  using Class = typename property_detail::MemberTraits<decltype(Getter)>::Class;
  using Value = typename property_detail::MemberTraits<decltype(Getter)>::Value;

 public:
  explicit ReadOnlyProperty(const Class* owner) : owner_(owner) {}
  ReadOnlyProperty(const ReadOnlyProperty&) = delete;
  ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

  operator Value() const { return (owner_->*Getter)(); }
  Value operator()() const { return (owner_->*Getter)(); }
  // Pointer-valued properties forward member access (Canvas->Draw(...)).
  Value operator->() const requires std::is_pointer_v<Value> { return (owner_->*Getter)(); }

 private:
  const Class* owner_;
};

// An indexed read-only property: ScanLine[row].
template <auto Getter>
class IndexedProperty {
  template <class F>
  struct Traits;
  template <class C, class R, class I>
  struct Traits<R (C::*)(I) const> {
    using Class = C;
    using Value = R;
    using Index = I;
  };
  using T = Traits<decltype(Getter)>;

 public:
  explicit IndexedProperty(const typename T::Class* owner) : owner_(owner) {}
  IndexedProperty(const IndexedProperty&) = delete;
  IndexedProperty& operator=(const IndexedProperty&) = delete;

  typename T::Value operator[](typename T::Index index) const { return (owner_->*Getter)(index); }

 private:
  const typename T::Class* owner_;
};
