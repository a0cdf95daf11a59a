#pragma once
// A UI control's action bound by name in a scene file:
//   {"target": {"ref": "Menu"}, "method": "MainMenu.startGame", "argument": 1}
// calls the method registered as "startGame" (TypeBuilder::Method) on the first component
// of type MainMenu (or a type derived from it) on the target object. "argument" is
// optional: an int, float, string or bool. Without one, controls that carry a value (a
// toggle's state, a slider's value) pass it when the method takes that type.
//
// A scene file is refused when the type is not registered, has no such method, or the
// argument's type is not the method's (an int argument is accepted for a float parameter).
#include <string>

#include "engine/core/Field.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"

namespace gorrim {

class Component;
class GameObject;
class TypeDescriptor;
struct MethodInfo;

struct UiAction {
  Ref<GameObject> target;
  std::string method;  // "Type.method"
  Value argument;      // monostate: none given

  // Calls the method. `value` is the control's own value (may be null). Returns false, and
  // logs why, when the target is gone, has no such component, or no argument fits.
  bool Invoke(const Value* value = nullptr) const;

  // Splits "Type.method" and finds both (walking base types for the method).
  static bool Resolve(const std::string& method, const TypeDescriptor*& type, const MethodInfo*& info, std::string& error);
};

template <>
struct FieldCodec<UiAction> {
  static bool Read(UiAction& out, const Json& v, ReadContext& ctx, std::string& error);
  static void Remap(UiAction& a, const RemapTable& t) { FieldCodec<Ref<GameObject>>::Remap(a.target, t); }
  static Json Write(const UiAction& a);
  static std::string Name() { return "UI action"; }
};

}  // namespace gorrim
