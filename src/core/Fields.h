#pragma once
// The one description of a type's fields.
//
// Every message, protocol record and config record lists its fields once, in declaration
// order, in a member template:
//
//     template <class V> void Fields(V& v) {
//         v("itemId", itemId);
//         v("growAttr", growAttr);
//         v("secret", secret, core::kFieldPrivate);
//     }
//
// A visitor is any callable taking (std::string_view name, T& value[, unsigned flags]).
// That single list drives the wire codec, the XML form, Clear, CopyTo/Clone and logging;
// no second copy of a field list is ever written. A derived type calls its base's
// Fields where its layout puts the base's fields.
//
// Value kinds a field can have, and how "absent" is told apart from "empty":
//   scalars, enums, std::string          plain values
//   std::optional<std::string>           a text that may be absent (null) as well as empty
//   std::vector<T>                       an array of scalars, texts or values
//   core::SmallVector<T>                 an array of plain values, the first few kept in place (config records)
//   std::optional<std::vector<T>>        an array that may be absent (null) as well as empty (or of SmallVector)
//   std::shared_ptr<R>                   a nested record; null = absent
//   std::vector<std::shared_ptr<R>>      an array of records
//   any described type held by value     a nested value record (struct)
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace core {

// Field flags.
inline constexpr unsigned kFieldNone = 0;
inline constexpr unsigned kFieldPrivate = 1u << 0;  // not public in the original model

struct NullFieldVisitor {
    template <class T>
    void operator()(std::string_view, T&, unsigned = kFieldNone) const {}
};

template <class T>
concept Described = requires(T& t, NullFieldVisitor& v) {
    t.Fields(v);
};

// Runs v over obj's fields; const objects are walked read-only by the same list.
template <Described T, class V>
void VisitFields(T& obj, V&& v) {
    obj.Fields(v);
}
template <Described T, class V>
void VisitFields(const T& obj, V&& v) {
    const_cast<T&>(obj).Fields(v);
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
inline constexpr bool kIsVector = IsVector<std::remove_cv_t<T>>::value;

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
inline constexpr bool kIsOptional = IsOptional<std::remove_cv_t<T>>::value;

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
inline constexpr bool kIsSharedPtr = IsSharedPtr<std::remove_cv_t<T>>::value;

}  // namespace core
