#pragma once
// The argument of a named message: a typed pointer to the sender's value, never copied.
#include <type_traits>

namespace gorrim {

class Component;

template <class T>
const void* TypeKey() {
  static const char key = 0;
  return &key;
}

struct MessageArg {
  const void* ptr = nullptr;
  const void* type = nullptr;      // TypeKey<T>() of the value, null for no argument
  Component* component = nullptr;  // set when the argument is a component pointer

  static MessageArg None() { return {}; }
  template <class T>
  static MessageArg Of(const T& v) {
    MessageArg a;
    a.ptr = &v;
    a.type = TypeKey<std::remove_cv_t<T>>();
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<T>>>)
      a.component = const_cast<Component*>(static_cast<const Component*>(v));
    return a;
  }
};

}  // namespace gorrim
