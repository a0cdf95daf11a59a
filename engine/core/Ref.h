#pragma once
// Ref<T>: a weak reference to a scene object or component.
//
// It reads as absent (null) once its target has been destroyed, whatever happened to the
// memory, so a registry slot or a component field can be tested before use exactly like
// a reference that was never set. Copying a Ref is cheap (one non-atomic count).
#include <cstddef>
#include <functional>

#include "engine/core/Object.h"

namespace gorrim {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: implicit on purpose, like assigning a pointer
    if (p) {
      ptr_ = p;
      token_ = static_cast<const Object*>(p)->lifeToken();
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

  // The target, or null when it was never set or has been destroyed.
  T* get() const { return token_.alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT

  // True when the two refer to the same live target, or both read as absent.
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void reset() { *this = Ref(); }
  // The stored pointer even when dead; only for identity comparisons in remapping.
  T* raw() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  TokenPtr token_;
};

}  // namespace gorrim
